#pragma once
// TFRM_Opt, the optimizer ("最適化"): one row per backup item with its state,
// "最適化開始" after a confirmation, "復元ウィザード" for data found missing,
// and "終了". The work itself is Optimize.h's; the dialog walks the rows.
#include <functional>
#include <string>

#include "settings/AutoHide.h"
#include "Controls.h"
#include "Dialog.h"
#include "ImageList.h"
#include "Optimize.h"
#include "ReportView.h"
#include "SearchAnimation.h"

class TFRM_Opt : public Ui::Dialog {
 public:
  static constexpr UINT IDC_LV = 11;
  static constexpr UINT IDC_BTN_START = 12;
  static constexpr UINT IDC_BTN_RESTORE = 13;
  static constexpr UINT IDC_LBL = 14;
  static constexpr UINT IDC_SB = 15;
  // The rows' state images.
  enum RowImage { kWorking = 0, kDone = 1, kFailed = 2 };

  struct Host {
    std::function<void()> startRestoreWizard;
    // The work is over: the settings window shows it and starts its auto-hide timer.
    std::function<void()> finished;
  };

  // backupFolderConfirmed: D passes IsBackupFolder.
  TFRM_Opt(OptimizeSelection selection, bool backupFolderConfirmed, Host host);

  OptimizeDialogState State() const { return state_; }

 protected:
  void OnInit() override;
  void OnCommand(UINT id, UINT code, HWND control) override;
  void OnCancel() override;
  void OnDpiChanged(UINT dpi) override;

 private:
  void BTN_StartClick();
  void SetRow(int row, RowImage image, std::wstring_view status);

  OptimizeSelection selection_;
  bool confirmed_;
  Host host_;
  OptimizeDialogState state_ = OptimizeDialogState::Ready;
  Ui::Label LBL_Head;
  Ui::Label LBL;
  Ui::SearchAnimation ANI;
  Ui::ReportView LV;
  Ui::Button BTN_Restore;
  Ui::Button BTN_Start;
  Ui::Button BTN_End;
  Ui::StatusBar SB;
  Ui::ImageList images_;
};
