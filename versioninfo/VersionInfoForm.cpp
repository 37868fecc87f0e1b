/*
 * Shows two lists, system facts above and program files below, with buttons to refresh and close.
 * OnInit creates the empty controls, and FillLists loads the data both when the window is shown
 * and on the refresh command. All reading happens synchronously inside FillLists.
 */
#include "VersionInfoForm.h"

#include "KarumoaCommon.h"
#include "ProgramFiles.h"
#include "SystemFacts.h"
#include "SystemRows.h"

namespace {
constexpr wchar_t kClassName[] = L"TFRM_Main";
constexpr wchar_t kCaption[] = L"Version Information";
enum : UINT { IDC_SYSTEM = 10, IDC_FILES, IDC_REFRESH };
}  // namespace

VersionInfoForm::VersionInfoForm(std::wstring folder)
    : Dialog(Options{kClassName, 0, nullptr, kCaption, WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME,
                     WS_EX_APPWINDOW | WS_EX_TOPMOST, 601, 378}),
      folder_(std::move(folder)) {}

void VersionInfoForm::OnInit() {
  // The lists span the window's width, so the columns fit beside a scroll bar.
  LV_System.Create(hwnd_, IDC_SYSTEM, {0, 0, 601, 196}, {{L"項目", 150}, {L"内容", 429}}, true);
  // These five columns must stay in the order in which FillLists passes its cells. Their widths
  // add up to 500 of the 601 available.
  LV_Files.Create(hwnd_, IDC_FILES, {0, 198, 601, 146},
                  {{L"ファイル名", 100}, {L"日付", 120}, {L"サイズ", 80, true}, {L"プロダクト", 100}, {L"バージョン", 100}});
  BTN_Refresh.Create(hwnd_, IDC_REFRESH, L"最新に更新", {405, 348, 90, 26});
  // Using IDCANCEL sends this button's command through OnCommand to the base Dialog, with no case
  // of its own here.
  BTN_Close.Create(hwnd_, IDCANCEL, L"閉じる", {503, 348, 90, 26}, true);
  CenterOnScreen();
}

void VersionInfoForm::OnShow() { FillLists(); }

void VersionInfoForm::OnCommand(UINT id, UINT code, HWND control) {
  if (id == IDC_REFRESH) FillLists();
  else Dialog::OnCommand(id, code, control);
}

void VersionInfoForm::OnDpiChanged(UINT) {
  LV_System.ScaleColumns();
  LV_Files.ScaleColumns();
}

// Clears each list before adding to it, so a refresh replaces the rows instead of appending
// duplicates. The wait cursor covers the whole run, and the previous one is restored at the end.
void VersionInfoForm::FillLists() {
  const HCURSOR previous = SetCursor(LoadCursorW(nullptr, IDC_WAIT));
  LV_System.Clear();
  for (const SystemRow& row : SystemInfoRows(ReadSystemFacts(), GetOSVersionText())) LV_System.AddRow({row.key, row.value});
  LV_Files.Clear();
  for (const ProgramFileRow& row : ListProgramFiles(folder_))
    LV_Files.AddRow({row.name, row.date, row.size, row.productVersion, row.fileVersion});
  SetCursor(previous);
}
