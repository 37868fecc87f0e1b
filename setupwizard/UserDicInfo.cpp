/*
 * Hands CautionDialog its fixed look and text; no logic here.
 */
#include "UserDicInfo.h"

#include "WizardTexts.h"

TFRM_UserDicInfo::TFRM_UserDicInfo()
    : CautionDialog(Look{L"TFRM_UserDicInfo", 560, 178, 88, kUserDicText, nullptr}) {}
