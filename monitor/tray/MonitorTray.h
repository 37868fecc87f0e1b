#pragma once
// The monitor's icon in the notification area: its still images, the
// attention animation and its menu ("監視停止"/"監視開始", "今すぐ実行",
// "ファイルの復元", "設定", "終了"). What it shows is decided by MonitorStatus (TrayStatus.h).
#include <windows.h>

#include <functional>
#include <string_view>
#include <vector>

#include "PopupMenu.h"
#include "ScopedHandle.h"
#include "TrayIcon.h"
#include "TrayStatus.h"

class MonitorTray {
 public:
  enum : UINT { PMI_Stop = 1001, PMI_Now, PMI_Setting, PMI_Exit, PMI_Browse };

  MonitorTray();

  void SetHint(std::wstring_view hint) { trayIcon_.SetHint(hint); }
  void SetImage(TrayImage image) { trayIcon_.SetImageIndex(image); }
  void SetAnimated(bool animated) { trayIcon_.SetAnimated(animated); }
  void SetVisible(bool visible) { trayIcon_.SetVisible(visible); }
  // While the settings window is open the icon ignores the mouse.
  void SetMouseEnabled(bool enabled) { trayIcon_.SetMouseEnabled(enabled); }
  // The menu item "監視停止"/"監視開始" with its picture.
  void ShowStopItem(const TrayStatus& status);

  std::function<void(UINT command)>& OnMenuCommand() { return trayIcon_.OnMenuCommand; }
  std::function<void()>& OnDoubleClick() { return trayIcon_.OnDoubleClick; }

 private:
  // The tray icon goes first, before the icons and the menu it shows.
  std::vector<ScopedIcon> images_;
  std::vector<ScopedIcon> animation_;
  Ui::PopupMenu menu_;
  Ui::TrayIcon trayIcon_;
};
