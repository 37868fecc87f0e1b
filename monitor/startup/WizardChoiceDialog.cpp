/*
 * Asks which of the two wizards to start, with restore preselected, and keeps the answer on OK.
 * The constructor's flag decides only whether the warning line is visible; it doesn't change the
 * options.
 */
#include "WizardChoiceDialog.h"

#include "Application.h"
#include "UiFont.h"

namespace {
constexpr wchar_t kClassName[] = L"TFRM_WizChoice";
enum : UINT { IDC_MESSAGE = 10, IDC_WARNING, IDC_GROUP, IDC_RESTORE, IDC_SETUP };
constexpr COLORREF kWarningColor = RGB(255, 0, 0);
}  // namespace

TFRM_WizChoice::TFRM_WizChoice(bool showWarning)
    : Dialog(Options{kClassName, 0, nullptr, Ui::Application::Title(),
                     WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, WS_EX_APPWINDOW, 380, 246}),
      showWarning_(showWarning) {}

void TFRM_WizChoice::OnInit() {
  LBL_Message.Create(hwnd_, IDC_MESSAGE, L"バックアップ先を見つけました。\r\n\r\n処理を選択してください。", {16, 14, 348, 46});
  LBL_Warning.Create(hwnd_, IDC_WARNING, L"このユーザもしくは、パソコンでバックアップされたデータではありません。",
                     {16, 64, 348, 32});
  LBL_Warning.SetFont(Ui::UiFont(Dpi(), true));
  SetLabelColor(LBL_Warning.Handle(), kWarningColor);
  // The label is created in both cases and merely hidden, so the font calls here and in
  // OnDpiChanged need no test of showWarning_.
  LBL_Warning.Show(showWarning_ ? SW_SHOW : SW_HIDE);
  RG_WizChoice.Create(hwnd_, IDC_GROUP, L"選択してください", {16, 102, 348, 82});
  RB_Restore.Create(hwnd_, IDC_RESTORE, L"復元ウィザードを起動する", {32, 124, 316, 20}, true);
  RB_Setup.Create(hwnd_, IDC_SETUP, L"設定ウィザードを起動する", {32, 152, 316, 20}, false);
  // Agrees with the initial value of selected_.
  RB_Restore.SetChecked(true);
  BTN_OK.Create(hwnd_, IDOK, L"OK", {196, 204, 80, 26}, true);
  BTN_Cancel.Create(hwnd_, IDCANCEL, L"キャンセル", {284, 204, 80, 26});
  CenterOver(GetWindow(hwnd_, GW_OWNER));
  SetFocus(BTN_OK.Handle());
}

void TFRM_WizChoice::OnOK() {
  // Only a checked setup button gives the setup wizard; any other state counts as restore.
  selected_ = RB_Setup.Checked() ? kSetupWizard : kRestoreWizard;
  Close(IDOK);
}

// The bold font is made for one DPI and has to be replaced when that changes.
void TFRM_WizChoice::OnDpiChanged(UINT dpi) { LBL_Warning.SetFont(Ui::UiFont(dpi, true)); }

