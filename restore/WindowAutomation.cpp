/*
 * Finds another program's windows by class and title and presses buttons through mouse messages,
 * either waiting a limited time for each message or only queueing it.
 */
#include "WindowAutomation.h"

#include <initializer_list>

namespace {
// A window that has not handled a click within this time is hung; the
// caller's own wait decides what follows.
constexpr UINT kSendLimitMs = 5000;
}  // namespace

HWND FindTopWindowOf(const wchar_t* cls, const wchar_t* title, DWORD processId) {
  for (HWND window = FindWindowExW(nullptr, nullptr, cls, title); window;
       window = FindWindowExW(nullptr, window, cls, title)) {
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (processId == 0 || owner == processId) return window;
  }
  return nullptr;
}

HWND FindChild(HWND parent, const wchar_t* cls, const wchar_t* caption) {
  return parent ? FindWindowExW(parent, nullptr, cls, caption) : nullptr;
}

std::optional<LRESULT> SendWithLimit(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  DWORD_PTR result = 0;
  // The return value only tells whether an answer came; the answer itself, which may be 0, is in
  // result.
  if (!SendMessageTimeoutW(window, message, wParam, lParam, SMTO_ABORTIFHUNG, kSendLimitMs, &result))
    return std::nullopt;
  return static_cast<LRESULT>(result);
}

void ClickSent(HWND window) {
  for (UINT message : {WM_LBUTTONDOWN, WM_LBUTTONUP}) SendWithLimit(window, message, 0, 0);
}

// Returns at once, which suits a button whose click opens a modal dialog that would hold a sent
// message.
void ClickPosted(HWND window) {
  PostMessageW(window, WM_LBUTTONDOWN, 0, 0);
  PostMessageW(window, WM_LBUTTONUP, 0, 0);
}
