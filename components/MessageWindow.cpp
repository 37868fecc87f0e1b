/*
 * Receives messages through a hidden window and passes them to a stored callback. The constructor
 * registers the window class, creates the window and then stores this in its user data, where
 * Procedure finds the object again. The window must be destroyed on its creating thread, because
 * DestroyWindow fails on any other.
 */
#include "MessageWindow.h"

#include "Win32Error.h"

namespace {

constexpr wchar_t kClassName[] = L"KarumoaMessageWindow";

void RegisterClassOnce(WNDPROC procedure) {
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = procedure;
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.lpszClassName = kClassName;
  // Each instance registers the same class name, so from the second one on "already exists" counts
  // as success.
  if (!RegisterClassExW(&wc) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS)
    ThrowLastError("cannot register the message window class");
}

}  // namespace

MessageWindow::MessageWindow(Handler handler) : handler_(std::move(handler)) {
  RegisterClassOnce(&MessageWindow::Procedure);
  window_ = CreateWindowExW(0, kClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, GetModuleHandleW(nullptr),
                            nullptr);
  if (!window_) ThrowLastError("cannot create a message window");
  // Set after creation: the creation messages need no handler.
  SetWindowLongPtrW(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
}

MessageWindow::~MessageWindow() {
  // Cleared first, so that messages arriving during DestroyWindow go to DefWindowProcW, not the
  // handler.
  SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
  DestroyWindow(window_);
}

LRESULT CALLBACK MessageWindow::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* self = reinterpret_cast<MessageWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (self && message >= WM_APP) {
    self->handler_(message, wParam, lParam);
    return 0;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}
