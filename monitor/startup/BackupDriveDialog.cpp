/*
 * Offers the drives in a combo box, preselects the one PreferredBackupDrive names and keeps the
 * letter on OK. OnInit creates the combo first, since its own letters are that function's input.
 */
#include "BackupDriveDialog.h"

#include "Application.h"
#include "UserDic.h"

namespace {
constexpr wchar_t kClassName[] = L"TFRM_BKSelDrv";
enum : UINT { IDC_MESSAGE = 10, IDC_DRIVES, IDC_STATUS };
}  // namespace

wchar_t PreferredBackupDrive(const std::wstring& letters) {
  const std::wstring windows = GetWindowsFolder();
  const wchar_t system = windows.empty() ? 0 : windows[0];
  for (wchar_t letter : letters) {
    const wchar_t root[] = {letter, L':', L'\\', L'\0'};
    // With letters "CDE", Windows on C, a DVD drive at D and a fixed disk at E, D fails the type
    // test and E is returned.
    if (letter != system && GetDriveTypeW(root) == DRIVE_FIXED) return letter;
  }
  return letters.empty() ? 0 : letters[0];
}

TFRM_BKSelDrv::TFRM_BKSelDrv()
    : Dialog(Options{kClassName, 0, nullptr, Ui::Application::Title(),
                     WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, WS_EX_APPWINDOW, 340, 130}) {}

void TFRM_BKSelDrv::OnInit() {
  LBL_Message.Create(hwnd_, IDC_MESSAGE, L"バックアップドライブが指定されていません。\r\nドライブを選択してください。",
                     {16, 12, 308, 34});
  CBX_DRV.Create(hwnd_, IDC_DRIVES, {16, 58, 200, 240});
  CBX_DRV.SelectLetter(PreferredBackupDrive(CBX_DRV.Letters()));
  BTN_OK.Create(hwnd_, IDOK, L"OK", {244, 56, 80, 26}, true);
  SB.Create(hwnd_, IDC_STATUS);
  CenterOnScreen();
  SetFocus(CBX_DRV.Handle());
}

void TFRM_BKSelDrv::OnOK() {
  letter_ = CBX_DRV.SelectedLetter();
  // 0 means nothing is selected: the dialog stays open, so IDOK implies a letter.
  if (!letter_) {
    SetFocus(CBX_DRV.Handle());
    return;
  }
  Close(IDOK);
}
