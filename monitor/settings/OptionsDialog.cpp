/*
 * Edits a private copy of the options and, separately, the two mask lists. OnInit builds the pages
 * and then fills the controls, and OnOK reads them back into the copy, which the caller fetches
 * afterwards. The mask lists skip that copy: they are loaded from the settings file into list
 * boxes and written back when the window is destroyed. Button and edit messages arrive in
 * OnCommand, tab changes in HandleMessage.
 */
#include "OptionsDialog.h"

#include <algorithm>
#include <iterator>

#include "InputBox.h"
#include "SettingsFile.h"

namespace {

// Numbering starts at 10 to stay clear of IDOK (1) and IDCANCEL (2), which the two closing buttons
// use.
enum : UINT {
  IDC_PAGES = 10,
  IDC_BKNOW,
  IDC_CPU,
  IDC_BKTIME_LABEL,
  IDC_BKTIME,
  IDC_MINUTES,
  IDC_INFORMATION,
  IDC_TRANSFERINFO,
  IDC_KEEPVERSIONS,
  IDC_VERSIONDAYS_LABEL,
  IDC_VERSIONDAYS,
  IDC_DAYS,
  IDC_VERSIONS_NOTE,
  IDC_TAR_LABEL,
  IDC_TAR,
  IDC_TAR_ADD,
  IDC_TAR_DEL,
  IDC_NEG_LABEL,
  IDC_NEG,
  IDC_NEG_ADD,
  IDC_NEG_DEL,
  IDC_STATUS,
};

// What the page shown is for, in the status bar until something goes wrong.
constexpr const wchar_t* kPageHints[] = {L"バックアップの方法と巡回の間隔を設定します。",
                                         L"お知らせを表示する場合を設定します。",
                                         L"上書きや最適化で置き換わるファイルを残すかどうかを設定します。"};

constexpr wchar_t kVersionsNote[] =
    L"バックアップのファイルが上書きや最適化で置き換わるとき、元のファイルを以前の版として残します。\r\n"
    L"保存期間を過ぎた版と、容量が足りないときの古い版は自動で削除します。0日にすると、容量が足りなくなるまで"
    L"残します。";

}  // namespace

TFRM_Option::TFRM_Option(const MonitorOptions& options, MonitorSettingsFile& settings)
    : Dialog(Ui::Dialog::Options{L"TFRM_Option", 0, nullptr, L"オプション", WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, 0,
                     372, 262}),
      options_(options),
      settings_(settings) {}

// The order matters: the page control comes before its pages, the pages before their controls, and
// the values are set only once the controls exist.
void TFRM_Option::OnInit() {
  CenterOnScreen();
  PC.Create(hwnd_, IDC_PAGES, {8, 8, 356, 186});
  MakeBackupPage(PC.AddPage(L"バックアップ設定").Handle());
  MakeNoticePage(PC.AddPage(L"通知設定").Handle());
  MakeVersionsPage(PC.AddPage(L"以前の版").Handle());
  // Though this page stays hidden, its list boxes are needed: they hold the masks between loading
  // and saving. Added last, it leaves the indexes of the three visible pages in step with
  // kPageHints.
  MakeMaskPage(PC.AddPage(L"対象・対象外拡張子", false).Handle());
  PC.SelectTab(0);
  BTN_OK.Create(hwnd_, IDOK, L"OK", {186, 204, 86, 26}, true);
  BTN_Cancel.Create(hwnd_, IDCANCEL, L"キャンセル", {278, 204, 86, 26});
  SB.Create(hwnd_, IDC_STATUS);
  ShowPageHint();

  CB_BKNow.SetChecked(options_.now);
  CB_CPU.SetChecked(options_.cpu);
  SE_BKTime.SetValue(TimerMinutes(options_.time));
  CB_Information.SetChecked(options_.information);
  CB_TransferInfo.SetChecked(options_.transferInfo);
  CB_KeepVersions.SetChecked(options_.keepVersions);
  SE_VersionDays.SetValue(options_.versionDays);

  IniFile& ini = settings_.Ini();
  FillMaskList(CLB_Tar, LoadFileMasks(ini, Settings::kIncludeMasks, DefaultIncludeMasks()));
  FillMaskList(CLB_Neg, LoadFileMasks(ini, Settings::kExcludeMasks, DefaultExcludeMasks()));
  // Set only after both lists are filled. If the window went away earlier, saving would replace
  // the stored masks with empty lists.
  masksLoaded_ = true;
  settings_.Write();
}

void TFRM_Option::MakeBackupPage(HWND page) {
  CB_BKNow.Create(page, IDC_BKNOW, L"即時バックアップ", {16, 16, 320, 20});
  CB_CPU.Create(page, IDC_CPU, L"CPUがビジーのときバックアップしない", {16, 44, 320, 20});
  LBL_BKTime.Create(page, IDC_BKTIME_LABEL, L"バックアップ検知巡回タイマー", {16, 80, 180, 16});
  SE_BKTime.Create(page, IDC_BKTIME, {200, 76, 72, 22});
  LBL_Minutes.Create(page, IDC_MINUTES, L"分", {278, 80, 30, 16});
}

void TFRM_Option::MakeNoticePage(HWND page) {
  CB_Information.Create(page, IDC_INFORMATION, L"バックアップ先が規定を超えたら通知する", {16, 16, 320, 20});
  CB_TransferInfo.Create(page, IDC_TRANSFERINFO, L"コピー先ファイルが規定より小さい場合通知する", {16, 44, 320, 20});
}

void TFRM_Option::MakeVersionsPage(HWND page) {
  CB_KeepVersions.Create(page, IDC_KEEPVERSIONS, L"以前の版を残す", {16, 16, 320, 20});
  LBL_VersionDays.Create(page, IDC_VERSIONDAYS_LABEL, L"保存期間", {16, 52, 76, 16});
  SE_VersionDays.Create(page, IDC_VERSIONDAYS, {96, 48, 72, 22});
  LBL_Days.Create(page, IDC_DAYS, L"日", {174, 52, 30, 16});
  LBL_VersionsNote.Create(page, IDC_VERSIONS_NOTE, kVersionsNote, {16, 84, 324, 72});
}

void TFRM_Option::MakeMaskPage(HWND page) {
  LBL_Tar.Create(page, IDC_TAR_LABEL, L"指定フォルダ対象ファイル", {8, 8, 164, 16});
  CLB_Tar.Create(page, IDC_TAR, {8, 26, 164, 96});
  BTN_TarAdd.Create(page, IDC_TAR_ADD, L"追加", {8, 126, 78, 24});
  BTN_TarDel.Create(page, IDC_TAR_DEL, L"削除", {94, 126, 78, 24});
  LBL_Neg.Create(page, IDC_NEG_LABEL, L"指定フォルダ除外ファイル", {180, 8, 164, 16});
  CLB_Neg.Create(page, IDC_NEG, {180, 26, 164, 96});
  BTN_NegAdd.Create(page, IDC_NEG_ADD, L"追加", {180, 126, 78, 24});
  BTN_NegDel.Create(page, IDC_NEG_DEL, L"削除", {266, 126, 78, 24});
}

// Clearing first makes a second fill replace the rows instead of adding to them.
void TFRM_Option::FillMaskList(const Ui::CheckListBox& list, const FileMaskList& masks) const {
  list.Clear();
  for (const FileMask& mask : masks) list.Add(mask.mask, mask.checked);
}

// The list box is the only place where edited masks live, so they are read back row by row with
// their present check marks, in the order shown.
FileMaskList TFRM_Option::MaskList(const Ui::CheckListBox& list) const {
  FileMaskList masks;
  for (int i = 0; i < list.Count(); ++i) masks.push_back({list.Item(i), list.Checked(i)});
  return masks;
}

// Cancelling gives no answer and an empty text is dropped, so neither adds a row. A new mask
// starts unchecked and takes effect only after the user checks it.
void TFRM_Option::AddMask(const Ui::CheckListBox& list) {
  const auto answer = Ui::InputBox(hwnd_, L"対象ファイルの追加", L"ワイルドカード", L"");
  if (answer && !answer->empty()) list.Add(*answer, false);
}

void TFRM_Option::OnCommand(UINT id, UINT code, HWND control) {
  switch (id) {
    case IDC_TAR_ADD: AddMask(CLB_Tar); return;
    case IDC_NEG_ADD: AddMask(CLB_Neg); return;
    case IDC_TAR_DEL:
      // Without a selected row the index is below 0 and nothing is removed. The row leaves only
      // the list box here; the settings file follows when the dialog closes.
      if (CLB_Tar.Selected() >= 0) CLB_Tar.Remove(CLB_Tar.Selected());
      return;
    case IDC_NEG_DEL:
      if (CLB_Neg.Selected() >= 0) CLB_Neg.Remove(CLB_Neg.Selected());
      return;
    case IDC_BKTIME:
      // The timer counts up from 0 minutes only.
      if (code == EN_CHANGE && SE_BKTime.Value() < 0) SE_BKTime.SetValue(0);
      return;
    case IDC_VERSIONDAYS:
      // 0 is a valid number of days here, so it is the floor and not an error.
      if (code == EN_CHANGE && SE_VersionDays.Value() < 0) SE_VersionDays.SetValue(0);
      return;
    // Ids not handled above, IDOK and IDCANCEL among them, are left to the base class.
    default: Dialog::OnCommand(id, code, control);
  }
}

void TFRM_Option::ShowPageHint() {
  const int tab = PC.SelectedTab();
  // An index below 0 or past the hints, such as that of the mask page, gives an empty text instead
  // of reading outside the array.
  SB.SetText(tab >= 0 && tab < static_cast<int>(std::size(kPageHints)) ? kPageHints[tab] : L"");
}

// Putting the hint back first clears the message of an earlier failed try. The timer is checked
// before anything is assigned, so a refusal keeps the dialog open with options_ untouched.
void TFRM_Option::OnOK() {
  ShowPageHint();
  if (SE_BKTime.Value() < 0) {
    SB.SetText(L"マイナス指定は出来ません");
    return;
  }
  options_.now = CB_BKNow.Checked();
  options_.cpu = CB_CPU.Checked();
  options_.time = TimerMilliseconds(SE_BKTime.Value());
  options_.information = CB_Information.Checked();
  options_.transferInfo = CB_TransferInfo.Checked();
  options_.keepVersions = CB_KeepVersions.Checked();
  // Negative days are raised to 0 quietly, where a negative timer is refused with a message.
  options_.versionDays = std::max(SE_VersionDays.Value(), 0);
  Close(IDOK);
}

// The mask lists go back into the settings file however the dialog closes.
void TFRM_Option::OnDestroy() { SaveMaskLists(); }

// The masks are read out of the list boxes, so this has to run while those windows still exist.
void TFRM_Option::SaveMaskLists() {
  if (!masksLoaded_) return;
  IniFile& ini = settings_.Ini();
  SaveFileMasks(MaskList(CLB_Tar), ini, Settings::kIncludeMasks);
  SaveFileMasks(MaskList(CLB_Neg), ini, Settings::kExcludeMasks);
  settings_.Write();
  // A second call now does nothing, rather than reading list boxes that may be gone.
  masksLoaded_ = false;
}

INT_PTR TFRM_Option::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  // lParam points to an NMHDR only for WM_NOTIFY, so the message is tested before the cast. The
  // page control handles the notification first, so that ShowPageHint sees the tab it has changed
  // to.
  if (message == WM_NOTIFY && PC.HandleNotify(*reinterpret_cast<const NMHDR*>(lParam))) {
    ShowPageHint();
    return TRUE;
  }
  return Dialog::HandleMessage(message, wParam, lParam);
}
