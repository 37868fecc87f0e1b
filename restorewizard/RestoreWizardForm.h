#pragma once
// RestoreWizardForm (window class TFRM_Main), the restore wizard's window, in
// the wizard frame: page 0 shows which items have a backup and lets the user
// tick the ones to bring back; page 1 runs the
// restore tool once per ticked item, in a fixed order, lists the outcomes,
// rewrites the backup identity file and offers to restart Windows.
#include <windows.h>

#include <array>
#include <string>
#include <vector>

#include "Controls.h"
#include "Dialog.h"
#include "ImageList.h"
#include "ReportView.h"
#include "RestoreChoice.h"
#include "SearchAnimation.h"
#include "WizardFrame.h"

class RestoreWizardForm : public Ui::Dialog {
 public:
  // argument: the first command-line argument ("/MAIN" or anything else);
  // programFolder (with its trailing backslash) holds Restore.exe and install.ini.
  RestoreWizardForm(std::wstring argument, std::wstring programFolder);

 protected:
  void OnInit() override;
  void OnShow() override;
  void OnCommand(UINT id, UINT code, HWND control) override;
  void OnOK() override {}
  void OnCancel() override;
  void OnClose() override;
  void OnDpiChanged(UINT dpi) override;

 private:
  void CreateSelectionPage(const Ui::Bounds& area);
  void CreateRunPage(const Ui::Bounds& area);
  void FindUserBackupFolder();
  void LoadIdentityFile();
  void SetPresenceChecks();
  bool HasBackup(ProtectedKind item, const PresenceFacts& facts) const;

  void BTN_NextClick();
  // "ファイルの復元": Restore.exe's window for single files and their versions.
  void BTN_BrowseClick();
  void ShowPage(int page);
  void SetButtons();
  bool ConfirmStart();
  void RunItems();
  void WriteIdentityFile();

  std::wstring argument_;
  std::wstring programFolder_;
  std::wstring iniName_;
  std::wstring backupFolder_;  // destination + "karumoa\"; empty when no destination is known
  std::wstring userFolder_;
  std::wstring backupVersion_;  // line 2 of the identity file, when it has one
  int page_ = 0;
  bool running_ = false;

  std::array<ScopedIcon, 4> groupIcons_;
  Ui::ImageList stateImages_;

  Ui::WizardFrame frame_;
  Ui::Button& BTN_Back = frame_.Back();
  Ui::Button& BTN_Next = frame_.Next();
  Ui::Button& BTN_Cancel = frame_.Cancel();
  // Page 0: the four groups and the boxes in the order of the fixed array.
  std::array<Ui::GroupBox, 4> groups_;
  std::array<Ui::Picture, 4> groupPictures_;
  std::array<Ui::CheckBox, kRestoreBoxCount> boxes_;
  Ui::Label LBL_Warning;
  Ui::Button BTN_Browse;
  // Page 1.
  Ui::Label LBL_Info;
  Ui::SearchAnimation ANI_Search;
  Ui::ReportView LV_Report;
  std::vector<ProtectedKind> runList_;  // the item of each result row
};
