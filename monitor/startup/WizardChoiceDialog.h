#pragma once
// TFRM_WizChoice: at the first run, when a backup folder was found on the
// installation's drive, the user picks the restore wizard or the
// configuration wizard. A bold red line warns when the backup is another
// user's or another machine's.
#include "Controls.h"
#include "Dialog.h"

class TFRM_WizChoice : public Ui::Dialog {
 public:
  enum Choice { kRestoreWizard = 0, kSetupWizard = 1 };

  explicit TFRM_WizChoice(bool showWarning);

  // After OK: the option the user left selected.
  Choice Selected() const { return selected_; }

 protected:
  void OnInit() override;
  void OnOK() override;
  void OnDpiChanged(UINT dpi) override;

 private:
  bool showWarning_;
  Choice selected_ = kRestoreWizard;
  Ui::Label LBL_Message;
  Ui::Label LBL_Warning;
  Ui::GroupBox RG_WizChoice;
  Ui::RadioButton RB_Restore;
  Ui::RadioButton RB_Setup;
  Ui::Button BTN_OK;
  Ui::Button BTN_Cancel;
};
