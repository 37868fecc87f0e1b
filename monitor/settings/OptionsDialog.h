#pragma once
// TFRM_Option ("オプション"), behind the settings window's tool button: the
// five monitor options on the pages "バックアップ設定" and "通知設定", the
// previous versions on the page "以前の版", and on a
// third page that is never shown the two mask lists of the specified
// folders, which are still read when the dialog opens and written back
// whenever it closes, with OK or Cancel alike.
#include <string>

#include "CheckListBox.h"
#include "Controls.h"
#include "Dialog.h"
#include "OptionSettings.h"
#include "PageControl.h"
#include "SpinEdit.h"

class MonitorSettingsFile;

class TFRM_Option : public Ui::Dialog {
 public:
  // The settings file receives the mask lists; it must outlive the dialog.
  TFRM_Option(const MonitorOptions& options, MonitorSettingsFile& settings);

  // The options as the dialog was left with OK.
  const MonitorOptions& Options() const { return options_; }

 protected:
  void OnInit() override;
  void OnCommand(UINT id, UINT code, HWND control) override;
  void OnOK() override;
  void OnDestroy() override;
  INT_PTR HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  void MakeBackupPage(HWND page);
  void MakeNoticePage(HWND page);
  void MakeVersionsPage(HWND page);
  void MakeMaskPage(HWND page);
  void FillMaskList(const Ui::CheckListBox& list, const FileMaskList& masks) const;
  FileMaskList MaskList(const Ui::CheckListBox& list) const;
  void AddMask(const Ui::CheckListBox& list);
  void SaveMaskLists();
  void ShowPageHint();

  MonitorOptions options_;
  MonitorSettingsFile& settings_;
  bool masksLoaded_ = false;

  Ui::PageControl PC;
  Ui::CheckBox CB_BKNow;
  Ui::CheckBox CB_CPU;
  Ui::Label LBL_BKTime;
  Ui::SpinEdit SE_BKTime;
  Ui::Label LBL_Minutes;
  Ui::CheckBox CB_Information;
  Ui::CheckBox CB_TransferInfo;
  Ui::CheckBox CB_KeepVersions;
  Ui::Label LBL_VersionDays;
  Ui::SpinEdit SE_VersionDays;
  Ui::Label LBL_Days;
  Ui::Label LBL_VersionsNote;
  Ui::Label LBL_Tar;
  Ui::CheckListBox CLB_Tar;
  Ui::Button BTN_TarAdd;
  Ui::Button BTN_TarDel;
  Ui::Label LBL_Neg;
  Ui::CheckListBox CLB_Neg;
  Ui::Button BTN_NegAdd;
  Ui::Button BTN_NegDel;
  Ui::Button BTN_OK;
  Ui::Button BTN_Cancel;
  Ui::StatusBar SB;
};
