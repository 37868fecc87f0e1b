/*
 * Runs the optimizer row by row on the thread that owns the modal dialog. OnInit builds the
 * controls and leaves the start button disabled when the backup folder was not confirmed.
 * BTN_StartClick then takes state_ from Ready through Working to Finished, handing each row's kind
 * to OptimizeItem with one pruner shared by the whole run. Messages are pumped between the steps,
 * so OnCancel can be entered in the middle of the work and relies on state_ to refuse it.
 */
#include "OptimizeDialog.h"

#include "Application.h"
#include "KarumoaCommon.h"
#include "MessageBox.h"
#include "MonitorResources.h"

namespace {

constexpr wchar_t kIntro[] = L"バックアップ対象ファイルとバックアップファイルを整えます。";
constexpr wchar_t kPressStart[] = L"最適化を開始するには「最適化開始」ボタンを押してください。";
constexpr wchar_t kNoBackupFolder[] = L"バックアップフォルダを確認できません。";
constexpr wchar_t kStarting[] = L"最適化を開始しています。";
constexpr wchar_t kRowStarting[] = L"を最適化を開始しています。";
constexpr wchar_t kWorkingText[] = L"最適化しています。";
constexpr wchar_t kDoneText[] = L"完了";
constexpr wchar_t kFailedText[] = L"OSがファイル使用中でした。";
constexpr wchar_t kFinished[] = L"最適化を完了しました。";
constexpr wchar_t kConfirm[] =
    L"最適化を実行する前に、コンピュータのディスクのエラーをチェック（スキャンディスク）することをお勧めします。\r\n"
    L"詳細はWindowsのヘルプを参照してください。\r\n"
    L"ディスクにエラーがあり読み取りができない場合、最適化はファイルが存在しないと判断し、バックアップ先にあるデータを削除します。\r\n"
    L"エラーがあった場合は、スキャンディスクの指示に従って対処してください。\r\n"
    L"データが失われていた場合は、この画面を終了して「復元ウィザード」ボタンをクリックしてデータを回復してください。\r\n"
    L"\r\n最適化を開始しますか？";

// Each row is a protected kind's, by its backup code ("フォルダ": "DR", the
// area of My Documents and the drive folders).
struct Row {
  const wchar_t* caption;
  ProtectedKind kind;
};
// The position in this table is also the row number in the list: OnInit adds the rows in this
// order and BTN_StartClick uses one index for both the kind and SetRow.
constexpr Row kRows[] = {
    {L"アドレス帳", ProtectedKind::AddressBook},   {L"アカウント", ProtectedKind::Accounts},
    {L"ルール", ProtectedKind::Rules},             {L"OEのメッセージ", ProtectedKind::MailStore},
    {L"IEのお気に入り", ProtectedKind::Favorites}, {L"IEの履歴", ProtectedKind::History},
    {L"IEのクッキー", ProtectedKind::Cookies},     {L"フォルダ", ProtectedKind::MyDocuments},
    {L"指定ファイル", ProtectedKind::SpecifiedFiles},
};

enum : UINT { IDC_LBL_HEAD = 10, IDC_ANI = 16 };
constexpr int kWidth = 440;  // design pixels
constexpr int kHeight = 336;

}  // namespace

TFRM_Opt::TFRM_Opt(OptimizeSelection selection, bool backupFolderConfirmed, Host host)
    : Dialog(Options{L"TFRM_Opt", 0, nullptr, L"最適化", WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, 0, kWidth,
                     kHeight}),
      selection_(std::move(selection)),
      confirmed_(backupFolderConfirmed),
      host_(std::move(host)) {}

void TFRM_Opt::OnInit() {
  CenterOnScreen();
  LBL_Head.Create(hwnd_, IDC_LBL_HEAD, kIntro, {12, 12, kWidth - 24, 16});
  ANI.Create(hwnd_, IDC_ANI, {12, 34, 48, 36}, GetSysColor(COLOR_BTNFACE));
  LBL.Create(hwnd_, IDC_LBL, kPressStart, {68, 46, kWidth - 80, 16});
  LV.Create(hwnd_, IDC_LV, {12, 78, kWidth - 24, 186}, {{L"内容", 200}, {L"状態", 200}});
  images_.Create(LV.Px(16), 3);
  // The icons go in by RowImage value, since SetRow passes that value as the image index: 0
  // working, 1 done, 2 failed.
  for (UINT icon : {IDI_OPT_WORKING, IDI_OPT_DONE, IDI_OPT_FAILED})
    images_.AddIcon(Ui::LoadIconResource(icon, LV.Px(16)).Get());
  LV.SetImages(images_.Handle());
  for (const Row& row : kRows) LV.AddRow({row.caption, L" "});
  BTN_Restore.Create(hwnd_, IDC_BTN_RESTORE, L"復元ウィザード", {12, 274, 120, 26});
  BTN_Start.Create(hwnd_, IDC_BTN_START, L"最適化開始", {kWidth - 220, 274, 100, 26}, true);
  BTN_End.Create(hwnd_, IDCANCEL, L"終了", {kWidth - 112, 274, 100, 26});
  SB.Create(hwnd_, IDC_SB);
  if (!confirmed_) {
    BTN_Start.Enable(false);
    SB.SetText(kNoBackupFolder);
  }
}

void TFRM_Opt::OnDpiChanged(UINT /*dpi*/) { LV.ScaleColumns(); }

void TFRM_Opt::OnCommand(UINT id, UINT code, HWND control) {
  switch (id) {
    case IDC_BTN_START: BTN_StartClick(); break;
    case IDC_BTN_RESTORE:
      if (host_.startRestoreWizard) host_.startRestoreWizard();
      break;
    default: Dialog::OnCommand(id, code, control);
  }
}

// Deletions are not broken off halfway: the dialog closes once the rows are done.
void TFRM_Opt::OnCancel() {
  if (state_ != OptimizeDialogState::Working) Close(IDCANCEL);
}

void TFRM_Opt::BTN_StartClick() {
  // After a run the state is Finished, not Ready, so one dialog makes at most one run.
  if (state_ != OptimizeDialogState::Ready || !confirmed_) return;
  if (Ui::ShowMessage(hwnd_, kConfirm, Ui::MessageIcon::Warning, Ui::MessageButtons::YesNo) != Ui::MessageResult::Yes)
    return;
  // Has to come before the message pumping below: OnCancel would otherwise still see Ready and
  // close the dialog in mid-run.
  state_ = OptimizeDialogState::Working;
  ANI.Start();
  LBL.SetText(kStarting);
  BTN_Start.Enable(false);
  BTN_End.Enable(false);
  // The callback gives the pruner a way to let window messages run during its own work.
  BackupPruner pruner(SystemBackupFileSystem(), selection_.userFolder, [] { Ui::Application::ProcessMessages(); });
  if (selection_.keepVersions) pruner.KeepVersions(UtcNow());
  for (int row = 0; row < static_cast<int>(std::size(kRows)); ++row) {
    // Checked before each row, so a row under way is completed first. Leaving here keeps state_ at
    // Working and does not call host_.finished, as the application is ending.
    if (Ui::Application::Terminated()) return;
    SetRow(row, kWorking, kWorkingText);
    LBL.SetText(std::wstring(kRows[row].caption) + kRowStarting);
    Ui::Application::ProcessMessages();
    Ui::Application::Wait(500);
    // A false result marks this row alone; the loop goes on, so one item in use does not hold up
    // the rest.
    const bool done = OptimizeItem(kRows[row].kind, selection_, pruner, SystemBackupFileSystem());
    SetRow(row, done ? kDone : kFailed, done ? kDoneText : kFailedText);
  }
  ANI.Stop();
  LBL.SetText(kFinished);
  BTN_End.Enable(true);
  // Set before host_.finished, which starts the auto-hide timer in the settings window: its ticks
  // must find Finished to close this dialog too.
  state_ = OptimizeDialogState::Finished;
  if (host_.finished) host_.finished();
}

void TFRM_Opt::SetRow(int row, RowImage image, std::wstring_view status) {
  LV.SetImage(row, image);
  LV.SetCell(row, 1, status);
  LV.Repaint();
}
