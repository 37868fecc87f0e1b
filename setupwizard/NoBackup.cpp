/*
 * Asks a two-way question and closes with IDOK or IDABORT. The answer lives in choice_, which
 * outlasts the window and preselects the button at the next showing.
 */
#include "NoBackup.h"

#include "WizardTexts.h"

namespace {
enum : UINT { IDC_TEXT = 10, IDC_CHOICE };
}  // namespace

TFRM_NoBackup::TFRM_NoBackup()
    : Dialog(Options{L"TFRM_NoBackup", 0, nullptr, kNoBackupCaption, WS_POPUP | WS_CAPTION | DS_MODALFRAME, 0, 420,
                     172}) {}

void TFRM_NoBackup::OnInit() {
  LBL_Text.Create(hwnd_, IDC_TEXT, kNoBackupText, {16, 14, 388, 34});
  RG_Sel.Create(hwnd_, IDC_CHOICE, L"", {kNoBackupReview, kNoBackupTry}, {16, 54, 388, 66});
  RG_Sel.SetItemIndex(choice_);
  BTN_OK.Create(hwnd_, IDOK, L"OK", {204, 132, 88, 26}, true);
  BTN_Stop.Create(hwnd_, IDABORT, kNoBackupStop, {300, 132, 104, 26});
  CenterOver(GetWindow(hwnd_, GW_OWNER));
  SetFocus(BTN_OK.Handle());
}

void TFRM_NoBackup::OnCommand(UINT id, UINT code, HWND control) {
  // Stopping leaves choice_ as it was.
  if (id == IDABORT) return Close(IDABORT);
  Dialog::OnCommand(id, code, control);
}

// Closing the box in any other way takes the choice as it stands.
void TFRM_NoBackup::OnOK() {
  // An index other than kTry, even no selection, counts as kReview.
  choice_ = RG_Sel.ItemIndex() == kTry ? kTry : kReview;
  Close(IDOK);
}
