#pragma once
// The settings window's controls: the toolbar (SettingsToolbar.h), the
// outlook bar and the four panes (SettingsPanes.h), and along the bottom the
// backup drive box CBX_DRV with the free-space label, OK and ｷｬﾝｾﾙ with their
// hints, and the status bar SB. What the settings file holds goes in and out
// here; the form handles the controls' events.
#include <windows.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "Controls.h"
#include "DriveCombo.h"
#include "SettingsFile.h"
#include "SettingsPanes.h"
#include "SettingsToolbar.h"
#include "SizeMeter.h"
#include "ToolTips.h"
#include "Window.h"

class SettingsControls {
 public:
  // Makes every control on the (hidden) form with the toolbar's pictures, in
  // steps with betweenSteps called after each (made at once, they held the
  // form's thread some 300 ms at start-up). The drive box stays hidden until
  // the start is over.
  void Create(const Ui::Window& form, SettingsToolbar::Pictures pictures, const std::function<void()>& betweenSteps);

  SettingsTrees Trees();
  const CheckTreeModel& MailSetup() const { return panes.mail.OESTV->Model(); }
  CheckTreeModel& MailFolders() { return panes.mail.OETV->Model(); }
  CheckTreeView& FolderTree() { return *panes.folders.DRTV; }

  // Shows what the settings file holds.
  void ShowSettings(const MonitorSettings& values, const std::vector<std::wstring>& specifiedFiles);
  // Takes what the user changed back into the values.
  void ApplyTo(MonitorSettings& values) const;
  // "常にすべてチェックする": every mail folder, also new ones.
  bool AllMailFolders() const { return panes.mail.CB_OETVAllCheck.Checked(); }
  void SetAllMailFolders(bool on) const { panes.mail.CB_OETVAllCheck.SetChecked(on); }

  std::vector<std::wstring> SpecifiedFiles() const;
  void AddSpecifiedFiles(const std::vector<std::wstring>& files) const;
  // Removes the selected file and selects the one above it; false when none is selected.
  bool RemoveSelectedFile() const;

  // From the end of start-up on the destination is chosen with the drive box.
  void ShowDestination(std::wstring_view destination);
  Ui::DriveCombo& DriveBox() { return CBX_DRV; }

  // A figure's label: its prefix and the size text (or that it is being measured).
  void ShowSize(SizeFigure figure, std::wstring_view sizeText) const;
  void ShowFreeSpace(std::wstring_view sizeText) const;

  void SetStatusText(std::wstring_view text) const { SB.SetText(text); }
  std::wstring StatusText() const { return SB.Text(); }
  const Ui::StatusBar& StatusBar() const { return SB; }

  SettingsToolbar toolbar;
  SettingsPanes panes;

 private:
  const Ui::Label* SizeLabel(SizeFigure figure) const;

  Ui::EtchedLine LBL_Rule;
  Ui::Label LBL_Drive;
  Ui::DriveCombo CBX_DRV;
  Ui::Label LBL_DrvFree;
  Ui::Label LBL_Versions;
  Ui::Button BTN_OK;
  Ui::Button BTN_Cancel;
  Ui::StatusBar SB;
  Ui::ToolTips hints_;
};

// "総データ: ", "選択データ: ", ...: what a figure's label says before its size.
std::wstring_view SizeLabelPrefix(SizeFigure figure);
