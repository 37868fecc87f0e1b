/*
 * Loads the tray icons, hands them to the tray icon together with the menu, and updates the stop
 * item on request. The vectors own the icons; the tray icon and the menu get plain handles.
 */
#include "MonitorTray.h"

#include "ImageList.h"
#include "MonitorResources.h"

MonitorTray::MonitorTray() {
  const int size = GetSystemMetrics(SM_CXSMICON);
  std::vector<HICON> still;
  // ShowStopItem indexes images_ with status.menuImage, so this order must match the image numbers
  // of TrayStatus.h.
  for (UINT id : {IDI_TRAY_WATCH, IDI_TRAY_STOP, IDI_TRAY_COPY}) {
    images_.push_back(Ui::LoadIconResource(id, size));
    still.push_back(images_.back().Get());
  }
  std::vector<HICON> frames;
  for (UINT id : {IDI_TRAY_ALERT1, IDI_TRAY_ALERT2}) {
    animation_.push_back(Ui::LoadIconResource(id, size));
    frames.push_back(animation_.back().Get());
  }
  trayIcon_.SetImages(std::move(still));
  trayIcon_.SetAnimationImages(std::move(frames));

  menu_.AddItem(PMI_Stop, L"監視停止");
  menu_.AddItem(PMI_Now, L"今すぐ実行");
  menu_.AddItem(PMI_Browse, L"ファイルの復元");
  menu_.AddItem(PMI_Setting, L"設定");
  menu_.AddSeparator();
  menu_.AddItem(PMI_Exit, L"終了");
  trayIcon_.SetPopupMenu(menu_.Handle());
}

void MonitorTray::ShowStopItem(const TrayStatus& status) {
  menu_.SetCaption(PMI_Stop, status.menuCaption);
  menu_.SetItemIcon(PMI_Stop, images_[status.menuImage].Get());
}
