/*
 * Shows the restore wizard as one window with two pages, all of whose controls exist from OnInit
 * on and are shown or hidden by ShowPage. OnInit finds the backup folder first, because the
 * version and the initial ticks are read from it. Next on page 0 asks for confirmation, runs the
 * restore tool for each ticked box and rewrites the identity file; on page 1 it offers a restart
 * and closes. Messages are still processed during a run, so running_ keeps Next, Cancel and Close
 * from acting until it is over.
 */
#include "RestoreWizardForm.h"

#include "Application.h"
#include "BackupLayout.h"
#include "FileSystem.h"
#include "IdentityFile.h"
#include "IniFile.h"
#include "KarumoaCommon.h"
#include "LookupNames.h"
#include "MessageBox.h"
#include "PathText.h"
#include "ProgramNames.h"
#include "RestoreRun.h"
#include "SupportLib.h"
#include "TreePaths.h"
#include "UiFont.h"
#include "UserDic.h"
#include "WindowsRestart.h"
#include "RestoreWizardResources.h"

namespace {

constexpr wchar_t kClassName[] = L"TFRM_Main";
constexpr wchar_t kCaption[] = L"カルモア ウィザード";
constexpr int kClientWidth = 667;  // design pixels
constexpr int kClientHeight = 456;
constexpr int kIconSize = 32;

constexpr const wchar_t* kPageTitles[] = {L"カルモア 復元ウィザードの開始/バックアップの復元をおこないます。",
                                          L"カルモア 復元ウィザード/　"};
constexpr wchar_t kWarning[] = L"異なるパソコンでバックアップした\r\nデータで復元はしないでください。";
constexpr wchar_t kStarting[] = L"復元を開始します。";
constexpr wchar_t kFinished[] = L"終了しました。";
constexpr wchar_t kBrowseCaption[] = L"ファイルの復元(&F)...";
constexpr wchar_t kLogBrowseNotStarted[] = L"Mendaro:ファイルの復元を起動できませんでした。";
constexpr wchar_t kConfirmStart[] =
    L"復元を開始します。\r\n復元中はパソコン操作を行わないでください。\r\n\r\n復元を開始してよろしいですか？";
constexpr wchar_t kOtherWindows[] =
    L"バックアップしたWindowsと復元するWindowsのバージョンが異なります。\r\nこのまま続けますか？";
constexpr wchar_t kRestartQuestion[] = L"再起動する必要があります。\r\n再起動しますか？";
constexpr wchar_t kLogNoDrive[] = L"Mendaro:バックアップフォルダが見つかりませんでした。C:20=";
constexpr wchar_t kLogNotSaved[] = L"Mendaro:バックアップフォルダが見つかりませんでした。C:10=";
constexpr wchar_t kLogNoIdentity[] = L"Mendaro:バックアップIDを作成できませんでした。";
constexpr COLORREF kWarningColor = RGB(255, 0, 0);

// The step pauses of a run, and how long a new backup identity is asked for.
constexpr DWORD kBeforeRunMs = 500;
constexpr DWORD kBeforeItemMs = 500;
constexpr DWORD kAfterItemMs = 200;
constexpr DWORD kIdentityRetryMs = 200;
// With 200 ms after each failed try, 25 tries wait about 5 seconds before giving up.
constexpr int kIdentityTries = 25;

// Result list pictures.
constexpr int kImageRunning = 0;
constexpr int kImageDone = 1;
constexpr int kImageFailed = 2;

// The frame's controls have ids below 110.
enum : UINT {
  IDC_WARNING = 110,
  IDC_INFO,
  IDC_ANIMATION,
  IDC_REPORT,
  IDC_BROWSE,
  // Bases to which an index is added. The four groups take 200 to 203 and their pictures 210 to
  // 213, so more than ten groups would run into the picture ids. The boxes add their item number
  // to 300.
  IDC_GROUP0 = 200,
  IDC_PICTURE0 = 210,
  IDC_BOX0 = 300,
};

struct GroupLayout {
  RestoreGroup group;
  const wchar_t* caption;
  UINT icon;
  Ui::Bounds bounds;  // in the pages' room
};
// An entry's index is also its index in groups_, groupIcons_ and groupPictures_. The columns start
// at 20 and 341 and are 306 wide, which leaves 15 between them.
constexpr GroupLayout kGroups[] = {
    {RestoreGroup::Mail, L"OEの設定", IDI_GRP_MAIL, {20, 10, 306, 156}},
    {RestoreGroup::Browser, L"IEの設定", IDI_GRP_BROWSER, {341, 10, 306, 156}},
    {RestoreGroup::FoldersAndFiles, L"フォルダ／ファイルの設定", IDI_GRP_FOLDERS, {20, 176, 306, 160}},
    {RestoreGroup::Network, L"ネットワークの設定", IDI_GRP_NETWORK, {341, 176, 306, 160}},
};

// A place in the pages' room, on the window.
Ui::Bounds In(const Ui::Bounds& area, const Ui::Bounds& bounds) {
  return {area.left + bounds.left, area.top + bounds.top, bounds.width, bounds.height};
}
constexpr int kBoxLeft = 64;  // inside a group
constexpr int kBoxTop = 26;
// Four boxes fill a group: row 3 starts at 26 + 3 * 28 = 110 and ends at 130, while a fifth would
// end at 158, below a group 156 high.
constexpr int kBoxPitch = 28;

}  // namespace

RestoreWizardForm::RestoreWizardForm(std::wstring argument, std::wstring programFolder)
    : Dialog(Ui::WizardFrame::WindowOptions(kClassName, IDI_MENDARO, kCaption, kClientWidth, kClientHeight)),
      argument_(std::move(argument)),
      programFolder_(std::move(programFolder)) {}

void RestoreWizardForm::OnInit() {
  CenterOnScreen();
  // Both pages are built into the same area and overlap until ShowPage hides one of them.
  frame_.Create(*this, IDI_MENDARO, kClientWidth, kClientHeight, [this](const Ui::Bounds& area) {
    CreateSelectionPage(area);
    CreateRunPage(area);
  });
  // One file or one version back, instead of whole items: left in the button row, as a way out of the wizard.
  const int buttonTop = kClientHeight - Ui::WizardFrame::kFooterHeight + (Ui::WizardFrame::kFooterHeight - 26) / 2;
  BTN_Browse.Create(hwnd_, IDC_BROWSE, kBrowseCaption, {20, buttonTop, 150, 26});
  frame_.Header().SetOnLogoDoubleClick([this] { OpenHomePage(hwnd_); });

  // The order matters: LoadIdentityFile needs backupFolder_ and iniName_, and SetPresenceChecks
  // needs userFolder_ as well as the boxes created above.
  FindUserBackupFolder();
  LoadIdentityFile();
  SetPresenceChecks();
  ShowPage(0);
}

void RestoreWizardForm::CreateSelectionPage(const Ui::Bounds& area) {
  for (size_t g = 0; g < std::size(kGroups); ++g) {
    const GroupLayout& layout = kGroups[g];
    const Ui::Bounds group = In(area, layout.bounds);
    groups_[g].Create(hwnd_, IDC_GROUP0 + static_cast<UINT>(g), layout.caption, group);
    groupIcons_[g] = Ui::LoadIconResource(layout.icon, Px(kIconSize));
    groupPictures_[g].Create(hwnd_, IDC_PICTURE0 + static_cast<UINT>(g),
                             {group.left + 16, group.top + kBoxTop, kIconSize, kIconSize});
    // The picture gets only the handle; groupIcons_ keeps the icon for as long as it is shown.
    groupPictures_[g].SetIcon(groupIcons_[g].Get());
    // The boxes of a group in the order of their item numbers.
    int row = 0;
    for (const ProtectedKindInfo& info : kProtectedKinds) {
      const RestoreBox& box = BoxOf(info.kind);
      if (box.group != layout.group) continue;
      // boxes_ is indexed by fixed position, not by item number or row on screen, so that ticks
      // can be matched with kRestoreBoxes and the main rule.
      const int position = FixedPosition(info.kind);
      boxes_[position].Create(hwnd_, IDC_BOX0 + static_cast<UINT>(info.restoreItem), box.caption,
                              {group.left + kBoxLeft, group.top + kBoxTop + row * kBoxPitch,
                               group.width - kBoxLeft - 12, 20});
      ++row;
    }
    if (layout.group == RestoreGroup::Network) {
      // Placed below the last box, so row must already be counted. Three boxes put it at 26 + 3 *
      // 28 + 6 = 116, and its height of 34 ends it at 150 of the group's 160.
      LBL_Warning.Create(hwnd_, IDC_WARNING, kWarning,
                         {group.left + kBoxLeft, group.top + kBoxTop + row * kBoxPitch + 6,
                          group.width - kBoxLeft - 12, 34});
      LBL_Warning.SetFont(Ui::UiFont(Dpi(), true));
      SetLabelColor(LBL_Warning.Handle(), kWarningColor);
    }
  }
}

void RestoreWizardForm::CreateRunPage(const Ui::Bounds& area) {
  LBL_Info.Create(hwnd_, IDC_INFO, kStarting, In(area, {20, 20, 540, 20}));
  ANI_Search.Create(hwnd_, IDC_ANIMATION, In(area, {595, 6, 48, 48}), GetSysColor(COLOR_BTNFACE));
  // The first column is wide enough for the longest caption with its picture.
  LV_Report.Create(hwnd_, IDC_REPORT, In(area, {20, 64, 627, 268}), {{L"項目", 200}, {L"結果", 300}});
  stateImages_.Create(Px(16), 3);
  // The order sets the picture indexes and must match kImageRunning, kImageDone and kImageFailed
  // (0, 1, 2).
  for (UINT icon : {IDI_ST_RUN, IDI_ST_DONE, IDI_ST_FAILED})
    stateImages_.AddIcon(Ui::LoadIconResource(icon, Px(16)).Get());
  LV_Report.SetImages(stateImages_.Handle());
}

void RestoreWizardForm::FindUserBackupFolder() {
  iniName_ = Support::GetINIFName();
  const std::wstring destination = FindBackupDestination(GetSettingsFileName(), programFolder_ + kInstallIni,
                                                         [](unsigned ms) { Ui::Application::Wait(ms); });
  if (destination.empty()) return;  // the presence tests then simply fail
  // Both folders are set together or not at all; the later steps test for an empty one before they
  // build a path from it.
  backupFolder_ = BackupFolderOf(destination);
  userFolder_ = UserBackupFolder(destination, iniName_);
}

void RestoreWizardForm::LoadIdentityFile() {
  // An empty version makes ConfirmStart skip its second question.
  if (!backupFolder_.empty()) backupVersion_ = ReadIdentityVersion(backupFolder_ + IdentityFileName(iniName_));
}

// PresenceOf names the place and this looks whether it is there. An unknown user folder is refused
// first, as the paths would otherwise start with nothing.
bool RestoreWizardForm::HasBackup(ProtectedKind item, const PresenceFacts& facts) const {
  if (userFolder_.empty()) return false;
  const Presence presence = PresenceOf(item, userFolder_, facts);
  switch (presence.kind) {
    case PresenceKind::File: return FileExists(presence.path);
    case PresenceKind::Folder: return DirectoryExists(presence.path);
    case PresenceKind::DriveFolders: return HasDriveFolders(presence.path);
    case PresenceKind::Never: break;
  }
  return false;
}

void RestoreWizardForm::SetPresenceChecks() {
  // Filled by position, so the order must follow the fields of PresenceFacts; two swapped texts
  // would still compile. Gathered once for all boxes.
  const PresenceFacts facts{GetOSVersionText(), ExtractFileName(Support::GetRegFolder(Lookup::kAddressBook)),
                            IsStandardIME(), GetCurrentIMEName(), ExtractFileName(GetUserDicPath())};
  std::array<bool, kRestoreBoxCount> ticked{};
  for (int i = 0; i < kRestoreBoxCount; ++i) ticked[i] = HasBackup(kRestoreBoxes[i].item, facts);
  // Applied after the presence tests, so a kept box without a backup stays unticked under "/MAIN"
  // too.
  if (IsMainArgument(argument_)) ApplyMainRule(ticked);
  for (int i = 0; i < kRestoreBoxCount; ++i) boxes_[i].SetChecked(ticked[i]);
}

void RestoreWizardForm::OnShow() {
  ShowPage(page_);
  SetButtons();
}

void RestoreWizardForm::ShowPage(int page) {
  page_ = page;
  const int selection = page == 0 ? SW_SHOW : SW_HIDE;
  const int run = page == 0 ? SW_HIDE : SW_SHOW;
  for (auto& group : groups_) group.Show(selection);
  for (auto& picture : groupPictures_) picture.Show(selection);
  for (auto& box : boxes_) box.Show(selection);
  LBL_Warning.Show(selection);
  BTN_Browse.Show(selection);
  LBL_Info.Show(run);
  ANI_Search.Show(run);
  LV_Report.Show(run);
  StringList titles;
  // A text that gives only one part leaves the second title empty.
  SplitPath(kPageTitles[page], titles);
  frame_.Header().SetTitles(titles[0], titles.size() > 1 ? titles[1] : L"");
}

void RestoreWizardForm::SetButtons() {
  BTN_Back.Enable(false);
  if (page_ == 0) {
    BTN_Next.SetText(Ui::WizardFrame::kNextCaption);
    BTN_Next.Enable(true);
    BTN_Cancel.Enable(true);
  } else {
    BTN_Next.SetText(Ui::WizardFrame::kFinishCaption);
    BTN_Next.Enable(!running_);
    BTN_Cancel.Enable(false);
  }
  // With TRUE the message takes a window handle and also updates the dialog's default button,
  // which SetFocus alone would not do. Left out during a run, when Next is disabled.
  if (!running_) SendMessageW(hwnd_, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(BTN_Next.Handle()), TRUE);
}

void RestoreWizardForm::OnCommand(UINT id, UINT code, HWND control) {
  if (id == Ui::WizardFrame::kNextId && code == BN_CLICKED) {
    // A click during a run is dropped here. It would otherwise reach the restart question and
    // could close the window while RunItems is still using it.
    if (!running_) BTN_NextClick();
    return;
  }
  if (id == IDC_BROWSE && code == BN_CLICKED) return BTN_BrowseClick();
  Dialog::OnCommand(id, code, control);
}

void RestoreWizardForm::OnCancel() {
  // On the result page cancelling has no effect; that page is left through Next or the title bar.
  if (page_ == 0 && !running_) Close(IDCANCEL);
}

// Closing from the title bar is cancelling on the first page and 完了, with
// its restart question, on the last; it is not possible while items run.
void RestoreWizardForm::OnClose() {
  if (running_) return;
  if (page_ == 0) Close(IDCANCEL);
  else BTN_NextClick();
}

void RestoreWizardForm::BTN_BrowseClick() {
  const std::wstring path = programFolder_ + kRestoreProgram;
  // Values up to 32 mean a failed start, as with ShellExecuteW. The failure is logged without a
  // message box, and the wizard does not wait for the started program.
  if (Support::ExecSHProg(hwnd_, path, kBrowseArgument) <= 32) WriteLogQuietly(kLogBrowseNotStarted + path);
}

void RestoreWizardForm::BTN_NextClick() {
  if (page_ == 0) {
    if (ConfirmStart()) {
      ShowPage(1);
      RunItems();
    }
    // Needed in both cases: after a refusal page_ is still 0 and the selection buttons stay, after
    // a run it is 1 and Next becomes the finish button.
    SetButtons();
    return;
  }
  if (Ui::ShowMessage(hwnd_, kRestartQuestion, Ui::MessageIcon::Warning, Ui::MessageButtons::YesNo) ==
      Ui::MessageResult::Yes) {
    std::wstring error;
    // A failed restart keeps the window open, so the user can try again or answer No, which closes
    // it without a restart.
    if (!RestartWindows(error)) {
      Ui::ShowMessage(hwnd_, error, Ui::MessageIcon::Error);
      SetButtons();
      return;
    }
  }
  Close(IDOK);
}

bool RestoreWizardForm::ConfirmStart() {
  if (Ui::ShowMessage(hwnd_, kConfirmStart, Ui::MessageIcon::Warning, Ui::MessageButtons::YesNo) !=
      Ui::MessageResult::Yes)
    return false;
  // The second question is asked only when the versions differ; equal or unknown versions make the
  // left side true and end the test.
  return !WindowsVersionDiffers(backupVersion_, GetOSVersionText()) ||
         Ui::ShowMessage(hwnd_, kOtherWindows, Ui::MessageIcon::Warning, Ui::MessageButtons::YesNo) ==
             Ui::MessageResult::Yes;
}

void RestoreWizardForm::RunItems() {
  // Set before the first wait, as messages may be handled from then on.
  running_ = true;
  BTN_Next.Enable(false);
  BTN_Cancel.Enable(false);
  LV_Report.Clear();
  runList_.clear();
  // The list and the rows grow together, so one index serves both in the loop below. With
  // Favorites and Accounts ticked, Accounts gets row 0 and Favorites row 1. The ticks are read
  // only here.
  for (ProtectedKind item : kRunOrder) {
    if (!boxes_[FixedPosition(item)].Checked()) continue;
    runList_.push_back(item);
    LV_Report.AddRow({BoxOf(item).caption, kRowPending});
  }
  ANI_Search.Start();
  Repaint();
  Ui::Application::Wait(kBeforeRunMs);

  // A failed item does not stop the others; only an ending application does.
  for (size_t row = 0; row < runList_.size() && !Ui::Application::Terminated(); ++row) {
    const int index = static_cast<int>(row);
    const ProtectedKind item = runList_[row];
    LV_Report.SetImage(index, kImageRunning);
    LV_Report.EnsureVisible(index);
    LBL_Info.SetText(BoxOf(item).caption);
    LV_Report.SetCell(index, 1, kRowRunning);
    Repaint();
    Ui::Application::Wait(kBeforeItemMs);
    const std::optional<unsigned long> exitCode = RunRestoreTool(programFolder_, item);
    // No exit code, from a tool that did not start or an ending application, counts as failed just
    // like the tool's own 16.
    const bool done = exitCode && *exitCode == 0;
    LV_Report.SetImage(index, done ? kImageDone : kImageFailed);
    LV_Report.SetCell(index, 1, done ? kRowDone : kRowFailed);
    LV_Report.Repaint();
    Ui::Application::Wait(kAfterItemMs);
  }

  // Done whatever the items' results were, and even when no box was ticked.
  WriteIdentityFile();
  LBL_Info.SetText(kFinished);
  // Must be cleared before BTN_NextClick calls SetButtons, which would otherwise disable Next
  // again.
  running_ = false;
  BTN_Next.Enable(true);
  ANI_Search.Stop();
  SetForegroundWindow(hwnd_);
}

// This machine now owns the backup: its identity and Windows version go into
// the identity file, so the monitor accepts the destination from now on.
void RestoreWizardForm::WriteIdentityFile() {
  std::wstring identity = Support::GetRegFolder(Lookup::kBackupIdentity);
  // Skipped when an identity is already stored. Otherwise a new one is asked for until one comes,
  // the tries run out or the application ends.
  for (int tries = 0; identity.empty() && tries < kIdentityTries && !Ui::Application::Terminated(); ++tries) {
    identity = Support::SetRegFolder(Lookup::kBackupIdentity);
    Ui::Application::ProcessMessages();
    if (identity.empty()) Ui::Application::Wait(kIdentityRetryMs);
  }
  if (identity.empty()) {
    WriteLogQuietly(kLogNoIdentity);
    return;
  }
  // The empty test must come first, because the drive letter is taken from the first character.
  if (backupFolder_.empty() || !IsDriveReady(static_cast<wchar_t>(towupper(backupFolder_[0])))) {
    WriteLogQuietly(kLogNoDrive + backupFolder_);
    return;
  }
  // A failure here is only logged; the results in the list stay as they are.
  if (!SaveIdentityFile(backupFolder_ + IdentityFileName(iniName_), identity, GetOSVersionText()))
    WriteLogQuietly(kLogNotSaved + backupFolder_);
}

// The warning's bold font was made for one DPI in CreateSelectionPage, so it has to be set anew
// for the new one.
void RestoreWizardForm::OnDpiChanged(UINT dpi) { LBL_Warning.SetFont(Ui::UiFont(dpi, true)); }

