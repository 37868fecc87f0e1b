#pragma once
// Base of every form and dialog: a dialog built from code. The dialog manager
// gives it keyboard navigation, a default button and Esc; the controls are
// made in OnInit with the helpers of Controls.h, in design pixels. The same
// object can run modally (ShowModal) or modeless (CreateModeless), as a form
// is used.
//
// A form with its own window class name (so other programs can find it by
// class, as "TFRM_Main") gives it in Options::className; the layer registers
// it as a dialog class.
#include <windows.h>

#include <string>
#include <utility>
#include <vector>

#include "Window.h"

namespace Ui {

class Dialog : public Window {
 public:
  struct Options {
    const wchar_t* className = nullptr;  // nullptr: the system dialog class
    UINT classStyle = 0;                 // only with a class name, e.g. CS_DROPSHADOW
    HICON icon = nullptr;                // only with a class name
    std::wstring caption;
    DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
    DWORD exStyle = 0;
    int clientWidth = 0;   // design pixels
    int clientHeight = 0;
  };

  explicit Dialog(Options options);
  ~Dialog() override;

  // Runs the dialog modally over owner until Close; returns the result given to Close.
  INT_PTR ShowModal(HWND owner);
  // Makes the dialog without showing it (unless the style holds WS_VISIBLE);
  // throws Win32Error when that fails.
  void CreateModeless(HWND owner);
  // Ends a modal run with result, or destroys a modeless dialog.
  void Close(INT_PTR result);
  void Destroy();
  bool IsModal() const { return modal_; }

  void CenterOnScreen() const;
  void CenterOver(HWND other) const;

 protected:

  // Handlers; OnInit makes the controls. WM_CLOSE calls OnClose, whose default
  // is OnCancel; IDOK and IDCANCEL call OnOK and OnCancel, which close with
  // that result.
  virtual void OnInit() {}
  virtual void OnCommand(UINT id, UINT code, HWND control);
  virtual void OnOK() { Close(IDOK); }
  virtual void OnCancel() { Close(IDCANCEL); }
  virtual void OnClose() { OnCancel(); }
  virtual void OnDestroy() {}
  virtual void OnTimer(UINT_PTR /*id*/) {}
  // The dialog becomes visible.
  virtual void OnShow() {}
  // After the dialog and its controls were rescaled for a new DPI: give
  // controls with fonts of their own their new fonts here.
  virtual void OnDpiChanged(UINT /*dpi*/) {}

  // Dialog procedure: return TRUE when the message was handled. The default
  // sends the common messages to the handlers above. Results of messages
  // other than the WM_CTLCOLOR family go through SetResult.
  virtual INT_PTR HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);
  INT_PTR SetResult(LRESULT result) const;
  // Draws the text of a label made in OnInit in a colour of its own on the
  // dialog's face, as a warning in red.
  void SetLabelColor(HWND label, COLORREF color);

 private:
  static INT_PTR CALLBACK StaticProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  void RegisterClassName() const;
  std::vector<WORD> BuildTemplate() const;
  void InitDialog(HWND window);
  void RescaleForDpi(UINT dpi, const RECT& suggested);
  void Detach();
  INT_PTR LabelColors(HDC dc, HWND label) const;

  Options options_;
  bool modal_ = false;
  UINT dpi_ = 96;
  std::vector<std::pair<HWND, COLORREF>> labelColors_;
};

}  // namespace Ui
