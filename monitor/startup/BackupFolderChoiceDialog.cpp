/*
 * Lists the folders handed to the constructor and ends with IDOK and a copied line, or with
 * IDABORT. The OK button and a double click share OnOK, so neither can close the dialog without a
 * selection; the close paths through OnCancel and the abort button leave selected_ empty.
 */
#include "BackupFolderChoiceDialog.h"

#include "Application.h"

namespace {
constexpr wchar_t kClassName[] = L"TFRM_SelBKFolder";
enum : UINT { IDC_MESSAGE = 10, IDC_FOLDERS, IDC_STATUS };
}  // namespace

TFRM_SelBKFolder::TFRM_SelBKFolder(std::vector<std::wstring> folders)
    : Dialog(Options{kClassName, 0, nullptr, Ui::Application::Title(),
                     WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, WS_EX_APPWINDOW, 400, 246}),
      folders_(std::move(folders)) {}

void TFRM_SelBKFolder::OnInit() {
  LBL_Message.Create(hwnd_, IDC_MESSAGE,
                     L"バックアップフォルダが複数検出されました\r\nバックアップ先として正しいフォルダを選択してください。",
                     {16, 12, 368, 34});
  LB_Folders.Create(hwnd_, IDC_FOLDERS, {16, 52, 368, 120});
  for (const std::wstring& folder : folders_) LB_Folders.Add(folder);
  BTN_OK.Create(hwnd_, IDOK, L"OK", {212, 182, 80, 26}, true);
  BTN_Abort.Create(hwnd_, IDABORT, L"実行を中止", {300, 182, 84, 26});
  SB.Create(hwnd_, IDC_STATUS);
  CenterOnScreen();
  SetFocus(LB_Folders.Handle());
}

void TFRM_SelBKFolder::OnOK() {
  const int index = LB_Folders.Selected();
  if (index < 0) {
    SB.SetText(L"リストを選択してください。");
    SetFocus(LB_Folders.Handle());
    return;
  }
  // Copied before closing, so SelectedFolder() doesn't depend on the list box afterwards.
  selected_ = LB_Folders.Item(index);
  Close(IDOK);
}

// Esc and the close box stop as "実行を中止" does: no folder was chosen.
void TFRM_SelBKFolder::OnCancel() { Close(IDABORT); }

// The abort button and the list's double click are dealt with here; other commands must go on to
// the base class.
void TFRM_SelBKFolder::OnCommand(UINT id, UINT code, HWND control) {
  if (id == IDABORT) Close(IDABORT);
  else if (id == IDC_FOLDERS && code == LBN_DBLCLK) OnOK();
  else Dialog::OnCommand(id, code, control);
}
