/*
 * Runs a folder picker whose acceptance test is left to the derived class through Refusal. OnInit
 * builds the controls, after which OnOK and CreateFolder both start from the tree's selected path
 * and report through the status bar. An accepted path is stored before the dialog closes, so the
 * caller can read it afterwards.
 */
#include "FolderSelectDialog.h"

#include "FileSystem.h"
#include "InputBox.h"
#include "PathText.h"

namespace {

enum : UINT { IDC_STV = 100, IDC_CREATE, IDC_SB };

}  // namespace

FolderSelectDialog::FolderSelectDialog(const Look& look)
    : Dialog(Options{look.className, 0, nullptr, look.caption, WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, 0,
                     look.clientWidth, look.clientHeight}),
      look_(look) {}

void FolderSelectDialog::OnInit() {
  // With a 400 by 400 client area, buttonTop is 345: the tree spans 8 to 337, the buttons 345 to
  // 370, and 8 pixels remain above the 22 kept for the status bar.
  const int width = look_.clientWidth;
  const int height = look_.clientHeight;
  // Tree above, buttons in a row below it, the status bar along the bottom.
  const int buttonTop = height - 22 - 8 - 25;
  STV.Create(hwnd_, IDC_STV, {8, 8, width - 16, buttonTop - 16}, look_.showHidden);
  BTN_Create.Create(hwnd_, IDC_CREATE, L"フォルダの作成", {8, buttonTop, 110, 25});
  BTN_OK.Create(hwnd_, IDOK, L"OK", {width - 176, buttonTop, 80, 25}, true);
  BTN_Cancel.Create(hwnd_, IDCANCEL, L"キャンセル", {width - 88, buttonTop, 80, 25});
  SB.Create(hwnd_, IDC_SB);
  CenterOnScreen();
}

void FolderSelectDialog::OnCommand(UINT id, UINT code, HWND control) {
  if (id == IDC_CREATE && code == BN_CLICKED) CreateFolder();
  else Dialog::OnCommand(id, code, control);
}

void FolderSelectDialog::OnOK() {
  ShowStatus(L"");
  const std::wstring path = STV.SelectedPath();
  if (const std::wstring refusal = Refusal(path); !refusal.empty()) {
    ShowStatus(refusal);
    return;
  }
  path_ = path;
  Close(IDOK);
}

void FolderSelectDialog::CreateFolder() {
  const std::wstring parent = STV.SelectedPath();
  // A virtual folder has an empty path and is turned away here, before a name is asked for.
  if (!DirectoryExists(parent)) {
    ShowStatus(kNoFolderText);
    return;
  }
  const auto name = Ui::InputBox(hwnd_, L"フォルダの作成", parent + L"の下に作成します。");
  if (!name || name->empty()) return;
  if (!ForceDirectories(IncludeTrailingBackslash(parent) + *name)) {
    ShowStatus(L"フォルダを作成できませんでした。");
    return;
  }
  // The tree does not watch the disk; show the new folder below the selection.
  STV.RefreshSelected();
  ShowStatus(L"作成しました。");
}
