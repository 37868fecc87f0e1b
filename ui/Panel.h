#pragma once
// A panel: a plain container for controls, optionally with a title band (a
// picture and a bold title over an etched line). Controls made on it are
// placed in design pixels relative to the panel. What they notify
// (WM_COMMAND, WM_NOTIFY, owner drawing) is passed on to the panel's notify
// target, the parent unless another window is given, so a form handles the
// controls of its panels as its own. Several panels in one place make pages:
// the owner brings one to the front and hides the others, so the keyboard
// never reaches a control behind the page shown. A wizard's page is a panel
// without a band whose window text names it.
#include <windows.h>

#include <string>
#include <string_view>

#include "Window.h"

namespace Ui {

class Panel : public CustomWindow {
 public:
  // Height of the title band in design pixels.
  static constexpr int kTitleHeight = 44;

  // title empty: no band. The picture is not owned and must outlive the panel.
  void Create(HWND parent, UINT id, const Bounds& bounds, std::wstring_view title = L"", HICON picture = nullptr,
              HWND notifyTarget = nullptr);
  // A page named by its window text, without a band, hidden until shown.
  void CreatePage(HWND parent, UINT id, std::wstring_view name, const Bounds& bounds);
  void SetPicture(HICON picture);
  // Where the controls may start below the band, in design pixels.
  int ContentTop() const { return title_.empty() ? 0 : kTitleHeight + 4; }
  // Shows the panel above its siblings.
  void BringToFront() const;

 protected:
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
  void OnPaint(HDC dc, const RECT& client) override;

 private:
  std::wstring title_;
  HICON picture_ = nullptr;
  HWND notifyTarget_ = nullptr;
};

}  // namespace Ui
