#pragma once
// An icon in the notification area with a hint, a popup menu on the right
// button, a double-click event, still images and an animated image list (one
// frame per second). The icon is shown again when the shell restarts, and an
// icon made visible before the shell's notification area exists appears as
// soon as the area does.
//
// The icons are not owned: load them shared from resources, or keep them
// alive as long as the tray icon. The menu is not owned either.
#include <windows.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "Window.h"

namespace Ui {

class TrayIcon : private CustomWindow {
 public:
  static constexpr UINT kIconId = 1;
  static constexpr UINT kAnimationIntervalMs = 1000;

  // Throws Win32Error when its window cannot be made.
  TrayIcon();
  ~TrayIcon() override;

  void SetImages(std::vector<HICON> images);
  void SetImageIndex(int index);
  int ImageIndex() const { return imageIndex_; }

  void SetAnimationImages(std::vector<HICON> frames);
  void SetAnimated(bool animated);
  bool Animated() const { return animated_; }

  void SetHint(std::wstring_view hint);
  const std::wstring& Hint() const { return hint_; }

  void SetVisible(bool visible);
  bool Visible() const { return visible_; }

  void SetPopupMenu(HMENU menu) { menu_ = menu; }
  // While disabled, clicks on the icon do nothing.
  void SetMouseEnabled(bool enabled) { mouseEnabled_ = enabled; }
  bool MouseEnabled() const { return mouseEnabled_; }

  // The window that receives the shell's notifications (class "UiTrayIcon");
  // in test builds its title is the hint (KARUMOA_TEST_HOOKS, see README.md).
  HWND NotifyWindow() const { return Handle(); }

  std::function<void(UINT command)> OnMenuCommand;
  std::function<void()> OnDoubleClick;

 protected:
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
  void OnTimer(UINT_PTR id) override;

 private:
  HICON CurrentIcon() const;
  void UpdateShell();
  bool Notify(DWORD action);
  void ShowPopupMenu();

  std::vector<HICON> images_;
  std::vector<HICON> frames_;
  int imageIndex_ = 0;
  size_t frame_ = 0;
  bool animated_ = false;
  std::wstring hint_;
  bool visible_ = false;
  bool added_ = false;
  bool mouseEnabled_ = true;
  HMENU menu_ = nullptr;
  UINT taskbarCreated_ = 0;
};

}  // namespace Ui
