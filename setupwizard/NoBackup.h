#pragma once
// TFRM_NoBackup: the destination does not even leave the room the suite
// asks for. The user reviews the destination and starts again, or has the
// choice forced through, or stops the wizard. Made once and shown as often
// as needed; it keeps the last choice.
#include "Controls.h"
#include "Dialog.h"
#include "RadioGroup.h"

class TFRM_NoBackup : public Ui::Dialog {
 public:
  enum Choice { kReview = 0, kTry = 1 };

  TFRM_NoBackup();

  // After OK: the choice the user left selected.
  Choice Selected() const { return choice_; }

 protected:
  void OnInit() override;
  void OnCommand(UINT id, UINT code, HWND control) override;
  void OnOK() override;
  void OnCancel() override { OnOK(); }

 private:
  Choice choice_ = kReview;
  Ui::Label LBL_Text;
  Ui::RadioGroup RG_Sel;
  Ui::Button BTN_OK;
  Ui::Button BTN_Stop;
};
