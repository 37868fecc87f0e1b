#pragma once
// The visual layer of the suite: a thin layer over Win32 that every window of
// every program uses. Conventions:
//
// - One object per window, holding one HWND. Window is the handle with small
//   helpers and owns nothing; CustomWindow (a registered class, here) and
//   Dialog (Dialog.h) own their window: one static procedure per kind finds
//   the object through the window and forwards to virtual handlers (OnCreate,
//   OnCommand, OnTimer, ...). Handlers are methods; no procedure keeps static
//   state.
// - Every exception that leaves a handler is caught at that procedure boundary
//   and given to Application::HandleCurrentException (Application.h), the
//   program's one place for unexpected errors.
// - An owning object destroys its window when it goes. Its handlers are no
//   longer called then, so a class that must react to WM_DESTROY calls
//   Destroy() in its own destructor. Controls die with their parent window.
// - Sizes and positions are given in design pixels at 96 DPI and scaled to the
//   window's DPI (Bounds, Px). Programs declare per-monitor DPI awareness in
//   their manifest; dialogs rescale themselves on WM_DPICHANGED.
// - Every control and form uses the Japanese UI font (UiFont.h); the control
//   helpers (Controls.h) set it when they create a control.
// - Private messages are the typed constants of Messages.h; message boxes and
//   the input box (MessageBox.h, InputBox.h) take the application title as
//   caption.
#include <windows.h>

#include <string>
#include <string_view>

namespace Ui {

// A rectangle in design pixels: left, top, width, height.
struct Bounds {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
};

class Window {
 public:
  Window() = default;
  explicit Window(HWND handle) : hwnd_(handle) {}
  virtual ~Window() = default;
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  HWND Handle() const { return hwnd_; }
  bool Exists() const { return hwnd_ && IsWindow(hwnd_); }

  void Show(int command = SW_SHOW) const;
  void Hide() const { Show(SW_HIDE); }
  bool IsVisible() const;
  void Enable(bool enabled) const;
  void SetText(std::wstring_view text) const;
  std::wstring Text() const;
  // Invalidates the window and paints it at once, without waiting for the loop.
  void Repaint() const;
  // Paints at once what waits to be painted, of the window and its controls:
  // before work that holds the thread, so nothing shows black meanwhile.
  void PaintNow() const;
  void SetFont(HFONT font) const;

  UINT Dpi() const;
  // Design pixels in pixels at the window's DPI.
  int Px(int designPixels) const;
  // Places the window (outer rectangle) in screen pixels.
  void SetPosition(int left, int top) const;
  RECT WindowRect() const;

 protected:
  void Attach(HWND handle) { hwnd_ = handle; }
  HWND hwnd_ = nullptr;
};

// A window of a class registered by this layer, created from code.
class CustomWindow : public Window {
 public:
  CustomWindow() = default;
  ~CustomWindow() override;

  void Destroy();

 protected:
  struct ClassInfo {
    const wchar_t* name = nullptr;
    UINT style = 0;
    HBRUSH background = nullptr;  // nullptr: the window paints its background itself
    HICON icon = nullptr;
    HCURSOR cursor = nullptr;     // nullptr: the arrow
  };
  // Registers the class (once per process and name) and creates the window;
  // bounds are in design pixels, for child windows relative to the parent.
  // Throws Win32Error when the window cannot be made.
  void CreateHandle(const ClassInfo& cls, std::wstring_view title, DWORD style, DWORD exStyle, const Bounds& bounds,
                    HWND parent, UINT id = 0);

  // The default sends the common messages to the handlers below and the rest
  // to DefWindowProc. Override to handle more, and call it for the rest.
  virtual LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT DefaultProc(UINT message, WPARAM wParam, LPARAM lParam) const;

  virtual bool OnCreate() { return true; }  // false refuses the creation
  virtual void OnDestroy() {}
  virtual void OnTimer(UINT_PTR /*id*/) {}
  virtual void OnCommand(UINT /*id*/, UINT /*code*/, HWND /*control*/) {}
  virtual void OnPaint(HDC /*dc*/, const RECT& /*client*/) {}

 private:
  static LRESULT CALLBACK StaticProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  void Detach();
};

}  // namespace Ui
