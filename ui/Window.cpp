/*
 * Implements the handle helpers and ties CustomWindow objects to their windows. CreateHandle
 * passes the object to CreateWindowExW; StaticProc stores it in the window at WM_NCCREATE, finds
 * it there for later messages and hands them to HandleMessage, which calls the virtual handlers.
 * The link has two ends, the window's user data and hwnd_, and Detach clears both, either at
 * WM_NCDESTROY or from the destructor.
 */
#include "Window.h"

#include "Application.h"
#include "UiFont.h"
#include "Win32Error.h"

namespace Ui {

void Window::Show(int command) const {
  if (hwnd_) ShowWindow(hwnd_, command);
}

bool Window::IsVisible() const { return hwnd_ && IsWindowVisible(hwnd_); }

void Window::Enable(bool enabled) const {
  if (hwnd_) EnableWindow(hwnd_, enabled);
}

void Window::SetText(std::wstring_view text) const {
  if (hwnd_) SetWindowTextW(hwnd_, std::wstring(text).c_str());
}

std::wstring Window::Text() const {
  if (!hwnd_) return {};
  // One character more for the terminator. The reported length can exceed the real one, so the
  // string is then cut to what was copied.
  std::wstring text(static_cast<size_t>(GetWindowTextLengthW(hwnd_)) + 1, L'\0');
  text.resize(static_cast<size_t>(GetWindowTextW(hwnd_, text.data(), static_cast<int>(text.size()))));
  return text;
}

void Window::Repaint() const {
  if (!hwnd_) return;
  InvalidateRect(hwnd_, nullptr, TRUE);
  UpdateWindow(hwnd_);
}

void Window::PaintNow() const {
  // Nothing is invalidated here, so only areas already waiting are painted, unlike in Repaint.
  if (hwnd_) RedrawWindow(hwnd_, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
}

void Window::SetFont(HFONT font) const {
  if (hwnd_) SendMessageW(hwnd_, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
}

// Without a window this is the system DPI.
UINT Window::Dpi() const { return WindowDpi(hwnd_); }

int Window::Px(int designPixels) const { return ScaleForDpi(designPixels, Dpi()); }

void Window::SetPosition(int left, int top) const {
  if (hwnd_) SetWindowPos(hwnd_, nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

RECT Window::WindowRect() const {
  RECT rect{};
  if (hwnd_) GetWindowRect(hwnd_, &rect);
  return rect;
}

CustomWindow::~CustomWindow() {
  // The object is going: detach first so the window's last messages never
  // reach a half-destroyed object.
  if (hwnd_) {
    HWND window = hwnd_;
    Detach();
    DestroyWindow(window);
  }
}

void CustomWindow::Destroy() {
  // The object is still attached here, so OnDestroy runs; WM_NCDESTROY then clears hwnd_, and a
  // second call does nothing.
  if (hwnd_) DestroyWindow(hwnd_);
}

void CustomWindow::CreateHandle(const ClassInfo& cls, std::wstring_view title, DWORD style, DWORD exStyle,
                                const Bounds& bounds, HWND parent, UINT id) {
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  // A name already registered is used as it stands: the style, icon, cursor and background of the
  // first registration hold for later windows too.
  if (!GetClassInfoExW(Application::Instance(), cls.name, &wc)) {
    wc = WNDCLASSEXW{};
    wc.cbSize = sizeof wc;
    wc.style = cls.style;
    wc.lpfnWndProc = StaticProc;
    wc.hInstance = Application::Instance();
    wc.hIcon = cls.icon;
    wc.hCursor = cls.cursor ? cls.cursor : LoadCursorW(nullptr, IDC_ARROW);
    wc.hbrBackground = cls.background;
    wc.lpszClassName = cls.name;
    if (!RegisterClassExW(&wc)) ThrowLastError("RegisterClassEx");
  }
  // The new window has no DPI to ask for yet, so the parent's scales the bounds.
  const UINT dpi = parent ? WindowDpi(parent) : SystemDpi();
  const bool child = (style & WS_CHILD) != 0;
  // For a child window this parameter carries the control id instead of a menu.
  const HMENU menu = child ? reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)) : nullptr;
  const HWND window = CreateWindowExW(exStyle, cls.name, std::wstring(title).c_str(), style,
                                      ScaleForDpi(bounds.left, dpi), ScaleForDpi(bounds.top, dpi),
                                      ScaleForDpi(bounds.width, dpi), ScaleForDpi(bounds.height, dpi), parent, menu,
                                      Application::Instance(), this);
  if (!window) ThrowLastError("CreateWindowEx");
}

LRESULT CustomWindow::DefaultProc(UINT message, WPARAM wParam, LPARAM lParam) const {
  return DefWindowProcW(hwnd_, message, wParam, lParam);
}

LRESULT CustomWindow::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE:
      // -1 makes CreateWindowExW return null, and CreateHandle then throws.
      return OnCreate() ? 0 : -1;
    case WM_DESTROY:
      OnDestroy();
      return 0;
    case WM_TIMER:
      OnTimer(wParam);
      return 0;
    case WM_COMMAND:
      OnCommand(LOWORD(wParam), HIWORD(wParam), reinterpret_cast<HWND>(lParam));
      return 0;
    case WM_PAINT: {
      PAINTSTRUCT paint;
      HDC dc = BeginPaint(hwnd_, &paint);
      RECT client;
      GetClientRect(hwnd_, &client);
      OnPaint(dc, client);
      EndPaint(hwnd_, &paint);
      return 0;
    }
    default:
      return DefaultProc(message, wParam, lParam);
  }
}

void CustomWindow::Detach() {
  SetWindowLongPtrW(hwnd_, GWLP_USERDATA, 0);
  hwnd_ = nullptr;
}

LRESULT CALLBACK CustomWindow::StaticProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  CustomWindow* self = nullptr;
  if (message == WM_NCCREATE) {
    self = static_cast<CustomWindow*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
    // Set here because messages reach the handlers before CreateWindowExW returns, and they need
    // hwnd_.
    self->hwnd_ = window;
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
  } else {
    self = reinterpret_cast<CustomWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  }
  // Covers messages that come before WM_NCCREATE, such as WM_GETMINMAXINFO, and those after
  // Detach.
  if (!self) return DefWindowProcW(window, message, wParam, lParam);
  // The last message a window gets. It does not reach HandleMessage; afterwards the object holds
  // no handle.
  if (message == WM_NCDESTROY) {
    self->Detach();
    return DefWindowProcW(window, message, wParam, lParam);
  }
  try {
    return self->HandleMessage(message, wParam, lParam);
  } catch (...) {
    Application::HandleCurrentException();
    // A 0 would let the creation go on after a failed WM_CREATE, so that message is answered with
    // -1.
    return message == WM_CREATE ? -1 : 0;
  }
}

}  // namespace Ui
