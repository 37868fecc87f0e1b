#pragma once
// The controls of the settings window whose state the settings file holds,
// and the window's pictures. Their layout is provisional until the settings
// window with its panes, toolbar and outlook bar is built on them.
#include <windows.h>

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "CheckTreeView.h"
#include "Controls.h"
#include "DriveCombo.h"
#include "ImageList.h"
#include "ScopedHandle.h"
#include "SettingsFile.h"
#include "Window.h"

class SettingsControls {
 public:
  // Makes the controls on the (hidden) form; the destination's drive box
  // stays hidden until the start is over.
  void Create(const Ui::Window& form);
  // The toolbar image lists and the four pane pictures; the registered
  // browser's and mail program's icons follow the window's own as 10 and 11.
  void PrepareImages(const Ui::Window& form);

  SettingsTrees Trees();
  const CheckTreeModel& MailSetup() const { return OESTV->Model(); }
  CheckTreeModel& MailFolders() { return OETV->Model(); }

  // Shows what the settings file holds.
  void ShowSettings(const MonitorSettings& values, const std::vector<std::wstring>& specifiedFiles);
  // Takes what the user changed back into the values.
  void ApplyTo(MonitorSettings& values) const;
  // "常にすべてチェックする": every mail folder, also new ones.
  bool AllMailFolders() const { return CB_OETVAllCheck.Checked(); }
  std::vector<std::wstring> SpecifiedFiles() const;
  // From the end of start-up on the destination is chosen with the drive box.
  void ShowDestination(std::wstring_view destination);
  void SetStatusText(std::wstring_view text) const { SB.SetText(text); }

 private:
  std::unique_ptr<CheckTreeView> OESTV;  // Outlook Express setup items
  std::unique_ptr<CheckTreeView> IETV;   // Internet Explorer items
  std::unique_ptr<CheckTreeView> OETV;   // mail folders
  std::unique_ptr<CheckTreeView> DRTV;   // folders
  Ui::CheckBox CB_OETVAllCheck;
  Ui::ListBox CLB_Files;
  Ui::Label LBL_Drive;
  Ui::DriveCombo CBX_DRV;
  Ui::StatusBar SB;

  // The toolbar lists and the pane pictures: specified files, folders,
  // Internet Explorer, Outlook Express.
  Ui::ImageList toolbarImages_;
  Ui::ImageList toolbarShadowImages_;
  std::array<ScopedIcon, 4> panelPictures_;
};
