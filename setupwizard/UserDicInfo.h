#pragma once
// TFRM_UserDicInfo: shown on the way to the last page when the input method
// is not a standard Microsoft IME, whose user dictionary the suite cannot
// find by itself.
#include "CautionDialog.h"

class TFRM_UserDicInfo : public CautionDialog {
 public:
  TFRM_UserDicInfo();
};
