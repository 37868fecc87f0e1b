/*
 * Keeps the notification-area icon in step with this object's fields. The setters for images,
 * animation, hint and visibility change a field and call UpdateShell, which adds, modifies or
 * deletes the icon through Notify; added_ remembers whether the shell has it. A hidden window
 * receives the shell's mouse messages, the animation and retry timers and the shell's restart
 * broadcast.
 */
#include "TrayIcon.h"

#include <shellapi.h>

#include "Messages.h"

namespace Ui {
namespace {
enum : UINT_PTR { kAnimationTimer = 1, kRetryTimer = 2 };
constexpr UINT kRetryIntervalMs = 1000;
}  // namespace

TrayIcon::TrayIcon() : taskbarCreated_(RegisterWindowMessageW(L"TaskbarCreated")) {
  // The window is top-level, though never shown here, because message-only windows do not receive
  // broadcasts such as TaskbarCreated.
  CreateHandle(ClassInfo{L"UiTrayIcon"}, L"", WS_POPUP, WS_EX_TOOLWINDOW, Bounds{}, nullptr);
}

TrayIcon::~TrayIcon() {
  // The shell knows the icon by window and id, so it is removed now, before the base destructor
  // destroys the window.
  if (added_) Notify(NIM_DELETE);
}

void TrayIcon::SetImages(std::vector<HICON> images) {
  images_ = std::move(images);
  UpdateShell();
}

void TrayIcon::SetImageIndex(int index) {
  imageIndex_ = index;
  UpdateShell();
}

void TrayIcon::SetAnimationImages(std::vector<HICON> frames) {
  frames_ = std::move(frames);
  frame_ = 0;
  UpdateShell();
}

void TrayIcon::SetAnimated(bool animated) {
  if (animated == animated_) return;
  animated_ = animated;
  frame_ = 0;
  if (animated_) SetTimer(hwnd_, kAnimationTimer, kAnimationIntervalMs, nullptr);
  else KillTimer(hwnd_, kAnimationTimer);
  UpdateShell();
}

void TrayIcon::SetHint(std::wstring_view hint) {
  hint_ = hint;
#ifdef KARUMOA_TEST_HOOKS
  // Tests and the demo read the hint from outside as the hidden window's title.
  SetText(hint_);
#endif
  UpdateShell();
}

void TrayIcon::SetVisible(bool visible) {
  visible_ = visible;
  UpdateShell();
}

HICON TrayIcon::CurrentIcon() const {
  // An animation without frames falls back to the still image; an index outside images_ gives no
  // icon.
  if (animated_ && !frames_.empty()) return frames_[frame_ % frames_.size()];
  if (imageIndex_ >= 0 && static_cast<size_t>(imageIndex_) < images_.size()) return images_[imageIndex_];
  return nullptr;
}

bool TrayIcon::Notify(DWORD action) {
  NOTIFYICONDATAW data{};
  data.cbSize = sizeof data;
  data.hWnd = hwnd_;
  data.uID = kIconId;
  // A deletion needs only the window and the id set above.
  if (action != NIM_DELETE) {
    data.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
    data.uCallbackMessage = WM_TRAYICON_NOTIFY;
    data.hIcon = CurrentIcon();
    lstrcpynW(data.szTip, hint_.c_str(), ARRAYSIZE(data.szTip));
  }
  return Shell_NotifyIconW(action, &data) != FALSE;
}

void TrayIcon::UpdateShell() {
  if (!hwnd_) return;
  if (!visible_) {
    if (added_) Notify(NIM_DELETE);
    added_ = false;
    KillTimer(hwnd_, kRetryTimer);
    return;
  }
  // A failed change is taken to mean that the shell no longer has the icon, so it is added afresh.
  if (added_ && Notify(NIM_MODIFY)) return;
  added_ = Notify(NIM_ADD);
  // At log-on the notification area may not exist yet: try again shortly.
  if (added_) KillTimer(hwnd_, kRetryTimer);
  else SetTimer(hwnd_, kRetryTimer, kRetryIntervalMs, nullptr);
}

void TrayIcon::OnTimer(UINT_PTR id) {
  if (id == kAnimationTimer && !frames_.empty()) {
    frame_ = (frame_ + 1) % frames_.size();
    UpdateShell();
  } else if (id == kRetryTimer) {
    UpdateShell();
  }
}

void TrayIcon::ShowPopupMenu() {
  if (!menu_) return;
  POINT cursor{};
  GetCursorPos(&cursor);
  // The menu closes on a click elsewhere only when its window is in the foreground.
  SetForegroundWindow(hwnd_);
  // TPM_RETURNCMD returns the chosen id, or 0 when the menu is dismissed, and no WM_COMMAND is
  // sent.
  const auto command = static_cast<UINT>(TrackPopupMenuEx(
      menu_, TPM_RETURNCMD | TPM_RIGHTBUTTON | TPM_NONOTIFY, cursor.x, cursor.y, hwnd_, nullptr));
  // A message after the menu lets a second right click open it again at once.
  PostMessageW(hwnd_, WM_NULL, 0, 0);
  if (command && OnMenuCommand) OnMenuCommand(command);
}

LRESULT TrayIcon::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_TRAYICON_NOTIFY) {
    if (!mouseEnabled_) return 0;
    switch (LOWORD(lParam)) {
      case WM_LBUTTONDBLCLK:
        if (OnDoubleClick) OnDoubleClick();
        break;
      case WM_RBUTTONUP:
        ShowPopupMenu();
        break;
      default:
        break;
    }
    return 0;
  }
  // A failed registration leaves 0, which equals WM_NULL, the message ShowPopupMenu posts; without
  // the second test that would pass for a shell restart.
  if (message == taskbarCreated_ && taskbarCreated_ != 0) {
    // The shell started again and lost every icon.
    added_ = false;
    UpdateShell();
    return 0;
  }
  return CustomWindow::HandleMessage(message, wParam, lParam);
}

}  // namespace Ui
