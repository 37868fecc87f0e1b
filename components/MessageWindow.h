#pragma once
// A message-only window on the thread that creates it: other threads post to
// it, and the handler runs on the creating thread between its other
// messages. Only messages from WM_APP on reach the handler, which must not
// throw (nothing may cross the window procedure).
#include <windows.h>

#include <functional>

class MessageWindow {
 public:
  using Handler = std::function<void(UINT message, WPARAM wParam, LPARAM lParam)>;

  // Throws Win32Error when the window cannot be made.
  explicit MessageWindow(Handler handler);
  ~MessageWindow();
  MessageWindow(const MessageWindow&) = delete;
  MessageWindow& operator=(const MessageWindow&) = delete;

  // From any thread; false when the message could not be queued.
  bool Post(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const {
    return PostMessageW(window_, message, wParam, lParam) != FALSE;
  }

 private:
  static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

  Handler handler_;
  HWND window_ = nullptr;
};
