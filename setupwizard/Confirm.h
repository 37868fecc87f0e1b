#pragma once
// TFRM_Confirm: shown on the way to the last page; asks the user to check in
// the settings window what will be backed up.
#include "CautionDialog.h"

class TFRM_Confirm : public CautionDialog {
 public:
  TFRM_Confirm();
};
