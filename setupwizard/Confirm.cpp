/*
 * Fills the shared notice with the confirmation's text, remark and sizes.
 */
#include "Confirm.h"

#include "WizardTexts.h"

TFRM_Confirm::TFRM_Confirm()
    : CautionDialog(Look{L"TFRM_Confirm", 624, 250, 136, kConfirmText, kConfirmRemark}) {}
