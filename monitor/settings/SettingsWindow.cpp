// MonitorForm as the settings window (MonitorForm.h): opening it, its panes and
// their figures, the commit of OK and Cancel, the options dialog, the setup
// wizard run from the toolbar and the auto-hide timer.
#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <optional>
#include <string_view>
#include <utility>

#include "Application.h"
#include "BackgroundWork.h"
#include "DRTVMakeup.h"
#include "FileDropRules.h"
#include "FileSystem.h"
#include "FolderTreeCommands.h"
#include "KarumoaCommon.h"
#include "MailTreeCommands.h"
#include "MainLog.h"
#include "MessageBox.h"
#include "WaitWindow.h"
#include "OETVMakeup.h"
#include "OptionsDialog.h"
#include "optimize/OptimizeDialog.h"
#include "PathText.h"
#include "ProgramNames.h"
#include "SettingsSchema.h"
#include "SettingsWindowIds.h"
#include "StartAndWait.h"
#include "SupportLib.h"
#include "Win32Error.h"
#include "MonitorForm.h"

namespace {

constexpr wchar_t kSuspended[] = L"設定中のため監視を停止しています。";
constexpr wchar_t kBackupFolderNotFound[] = L"バックアップフォルダが見つかりませんでした。";
constexpr wchar_t kOverAllowance[] =
    L"バックアップ先の空き容量が規定値に足りません。\r\n設定内容を変更するか、ウィザードを起動してください。\r\n\r\n"
    L"設定画面に戻りますか？\r\n\r\nこの通知を希望しない場合はオプションで通知設定を変更してください。";
constexpr wchar_t kUseAsDestination[] = L"バックアップ先が存在しません。\r\nバックアップ先として使用しますか？";
constexpr wchar_t kMediaUnavailable[] = L"メディアを確認できません。";
constexpr wchar_t kCheckDriveSpace[] = L"ドライブ容量を確認してください。";
constexpr wchar_t kWizardNotStarted[] = L"設定ウィザードを起動できませんでした。";
constexpr wchar_t kWizardSettingsUnreadable[] =
    L"設定ファイルを読み込めませんでした。\r\n設定ウィザードを実行する前の設定で続けます。\r\n\r\n";
constexpr wchar_t kWizardSettingsAdvice[] = L"\r\n\r\n他のプログラムがファイルを使用していないか確認してください。";
constexpr wchar_t kMeasuring[] = L"サイズを計算しています: ";
constexpr wchar_t kListingFolders[] = L"フォルダの一覧を読み込んでいます。";

constexpr SizeFigure kSelections[] = {SizeFigure::MailSelection, SizeFigure::BrowserSelection,
                                      SizeFigure::FolderSelection, SizeFigure::FileSelection};

bool AnyMailFolderUnchecked(const CheckTreeModel& tree) {
  for (int index = 0; index < tree.Count(); ++index)
    if (tree.State(tree.NodeAt(index)) == CheckTreeModel::kUnchecked) return true;
  return false;
}

}  // namespace

void MonitorForm::CreateSettingsControls() {
  // The form answers its messages meanwhile: the start-up's first window is not held up.
  const auto sources = SettingsToolbar::PictureSourcesOf(*this);
  std::optional<SettingsToolbar::Pictures> pictures = Ui::ComputeInBackground<SettingsToolbar::Pictures>(
      [sources] { return SettingsToolbar::LoadPictures(sources); });
  // Without them the application is ending, and the window never shows.
  if (!pictures) pictures.emplace();
  controls_.Create(*this, std::move(*pictures), [] { Ui::Application::ProcessMessages(); });
  controls_.panes.Bar().OnButtonClick = [this](int index) { OBButtonClick(index); };
  controls_.toolbar.OnLogoDoubleClick = [this] { IMG_LogoDblClick(); };
  // Only the user's clicks count: loading and saving change states too.
  const auto onClick = [](auto handler) {
    return [handler](CheckTreeModel::NodeId, bool byUser) {
      if (byUser) handler();
    };
  };
  MailPane& mail = controls_.panes.mail;
  mail.OESTV->Model().SetOnChange(onClick([this] { MailTreesClick(); }));
  mail.OETV->Model().SetOnChange(onClick([this] { MailTreesClick(); }));
  controls_.panes.browser.IETV->Model().SetOnChange(onClick([this] { MeasureBrowserSelection(); }));
  controls_.panes.folders.DRTV->Model().SetOnChange(onClick([this] { MeasureFolderSelection(); }));
  // Posting is all the meter's thread may do, and a message to a window gone is simply lost.
  sizes_ = std::make_unique<SizeMeter>(LibraryTreeSize,
                                       [window = hwnd_] { PostMessageW(window, kSizesMeasured, 0, 0); });
}

// ---------------------------------------------------------------------------
// Opening

void MonitorForm::OpenSettingsWindow() {
  if (!settings_ || !spooler_ || openingSettings_) return;
  if (IsVisible()) {
    SetForegroundWindow(hwnd_);
    return;
  }
  openingSettings_ = true;
  // The tray keeps out of the way from the first step on: a second double click opens nothing more.
  tray_.SetMouseEnabled(false);
  if (controls_.StatusText().empty()) controls_.SetStatusText(kSuspended);
  SetCheckTimerEnabled(false);
  ShowWaitWindow();
  spooler_->SetWatching(false);
  // A resume still pending (the end of start-up with "/SETUP") waits for the window to close.
  resumeRequest_ = false;
  status_.ShowSuspended();
  const auto step = [this](auto&& work) {
    Ui::Application::ProcessMessages();
    if (Ui::Application::Terminated() || !settings_) return false;
    work();
    return true;
  };
  const auto loadSettingsAndDrives = [this] {
    // The drives are listed on a thread while the settings load: the shell's icons take a while.
    const std::optional<Ui::DriveListing> drives =
        Ui::ComputeInBackground<Ui::DriveListing>(Ui::ListLocalDrives, [this] { LoadSettings(); });
    if (drives) controls_.DriveBox().ShowDrives(*drives);
  };
  const bool shown = step(loadSettingsAndDrives) && step([this] {
                       ShowDestinationDrive();
                       sentBackToSettings_ = false;
                       Show(SW_SHOW);
                     });
  openingSettings_ = false;
  if (shown) {
    SetForegroundWindow(hwnd_);
    // Painted before the wait window goes, since taking a window down may
    // hold the thread (for 2 s under Wine without a window manager). The
    // controls paint one message at a time, the window answering between
    // them; painted at once they held it some 150 ms.
    Ui::Application::ProcessMessages();
    PaintNow();
    // The figures are asked for once the window is painted.
    PostMessageW(hwnd_, kWindowShown, 0, 0);
  } else {
    tray_.SetMouseEnabled(true);
  }
  CloseWaitWindow();
}

void MonitorForm::OpenSettingsWindowAfterSetup() {
  firstBackupDue_ = true;
  OpenSettingsWindow();
}

// A destination on a drive that is not there leaves the box empty and the destination as it is.
void MonitorForm::ShowDestinationDrive() {
  const std::wstring& destination = settings_->Destination();
  Ui::DriveCombo& drives = controls_.DriveBox();
  if (!destination.empty() && drives.SelectLetter(destination[0])) CBX_DRVChange();
  else drives.ClearSelection();
}

// The mail tree was just built with the settings; the folder tree is read
// on a thread.
void MonitorForm::OnShow() {
  if (!settings_ || startupRunning_) return;
  PlaceOnScreen();
  ReloadFolderTree();
  controls_.panes.BringToFront(kPaneMail);
}

void MonitorForm::WindowShown() {
  if (!settings_ || !IsVisible()) return;
  ShowTotals();
  RefreshSelections();
  const std::wstring& destination = settings_->Destination();
  if (IsBackupFolder(destination) && controls_.DriveBox().SelectLetter(destination[0])) CBX_DRVChange();
}

// Where the window was at the last exit, else in the middle of the screen;
// always on the desktop, even when the screens have changed since.
void MonitorForm::PlaceOnScreen() {
  const RECT rect = WindowRect();
  const int width = rect.right - rect.left;
  const int height = rect.bottom - rect.top;
  const IniFile& ini = settings_->Ini();
  int top = Settings::ReadStored(ini, Settings::kTop).value_or(GetSystemMetrics(SM_CYSCREEN) / 2 - height / 2 - 1);
  int left = Settings::ReadStored(ini, Settings::kLeft).value_or(GetSystemMetrics(SM_CXSCREEN) / 2 - width / 2 - 1);
  const int deskLeft = GetSystemMetrics(SM_XVIRTUALSCREEN);
  const int deskTop = GetSystemMetrics(SM_YVIRTUALSCREEN);
  const int deskRight = deskLeft + GetSystemMetrics(SM_CXVIRTUALSCREEN);
  const int deskBottom = deskTop + GetSystemMetrics(SM_CYVIRTUALSCREEN);
  left = std::clamp(left, deskLeft, std::max(deskLeft, deskRight - width));
  top = std::clamp(top, deskTop, std::max(deskTop, deskBottom - height));
  SetPosition(left, top);
}

void MonitorForm::ReloadFolderTree() {
  controls_.FolderTree().Model().Clear();
  const std::wstring myDocuments = Support::GetRegFolder(L"MyDoc");
  const StringList specified = StoredSpecifiedFolders(settings_->Ini());
  folderListing_.Start([myDocuments, specified] { return ListFolderTree(myDocuments, specified); },
                       [window = hwnd_] { PostMessageW(window, kFoldersListed, 0, 0); });
  ShowMeasuringProgress();
}

// A listing that comes after the window has gone is of no use: the next opening reads the folders again.
void MonitorForm::FoldersListed() {
  const std::optional<FolderTreeListing> listing = folderListing_.Take();
  if (!listing || !settings_ || !IsVisible()) return;
  CheckTreeModel& tree = controls_.FolderTree().Model();
  FillFolderTree(tree, *listing);
  LoadFolderChecks(tree, settings_->Ini());
  MeasureFolderTotal();
  MeasureFolderSelection();
  ShowMeasuringProgress();
}

bool MonitorForm::WaitForFolderTree() {
  if (FolderTreeReady()) return true;
  EnableWindow(hwnd_, FALSE);
  while (!FolderTreeReady() && !Ui::Application::Terminated()) Ui::Application::Wait(20);
  EnableWindow(hwnd_, TRUE);
  return !Ui::Application::Terminated();
}

void MonitorForm::ShowWaitWindow() {
  if (!waitWindow_) waitWindow_ = std::make_unique<TFRM_Msg>();
  waitWindow_->Open(hwnd_);
}

void MonitorForm::CloseWaitWindow() { waitWindow_.reset(); }

// ---------------------------------------------------------------------------
// Sizes

void MonitorForm::ShowTotals() {
  const SizeSources sources = ReadSizeSources();
  Measure(SizeFigure::MailTotal, MailTotal(sources));
  Measure(SizeFigure::BrowserTotal, BrowserTotal(sources));
  MeasureFolderTotal();
  ShowDestinationSpace();
}

// The destination's free space, and what the previous versions take of it.
void MonitorForm::ShowDestinationSpace() {
  controls_.ShowFreeSpace(Support::GetSizeFormat(GetDestinationFree()));
  Measure(SizeFigure::Versions, VersionsOnDestination(settings_->Destination(), iniName_));
}

// The folder figures are taken from the tree, so they wait for it.
void MonitorForm::MeasureFolderTotal() {
  if (!FolderTreeReady()) return;
  Measure(SizeFigure::FolderTotal,
          FolderTotal(ReadSizeSources(), controls_.FolderTree().Model(), ReadFolderMasks(settings_->Ini())));
}

void MonitorForm::RefreshSelections() {
  MeasureMailSelection();
  MeasureBrowserSelection();
  MeasureFolderSelection();
  MeasureFileSelection();
}

void MonitorForm::MeasureMailSelection() {
  Measure(SizeFigure::MailSelection, MailSelection(ReadSizeSources(), controls_.MailFolders(),
                                                   controls_.MailSetup(), StoreFiles()));
}

void MonitorForm::MeasureBrowserSelection() {
  Measure(SizeFigure::BrowserSelection, BrowserSelection(ReadSizeSources(), controls_.Trees().browser));
}

void MonitorForm::MeasureFolderSelection() {
  if (!FolderTreeReady()) return;
  Measure(SizeFigure::FolderSelection,
          FolderSelection(controls_.FolderTree().Model(), ReadFolderMasks(settings_->Ini())));
}

void MonitorForm::MeasureFileSelection() {
  Measure(SizeFigure::FileSelection, FileSelection(controls_.SpecifiedFiles()));
}

void MonitorForm::Measure(SizeFigure figure, SizeQuery query) {
  sizes_->Request(figure, std::move(query));
  ShowMeasuringProgress();
}

StringList MonitorForm::StoreFiles() const {
  StringList files;
  for (const Toe5_FolderInfo& folder : mailFolders_) files.push_back(folder.fileName);
  return files;
}

void MonitorForm::SizesArrived() {
  for (const SizeMeter::Result& result : sizes_->TakeResults()) {
    figures_[result.figure] = result.bytes;
    controls_.ShowSize(result.figure, Support::GetSizeFormat(result.bytes));
  }
  ShowMeasuringProgress();
}

void MonitorForm::ShowMeasuringProgress() {
  const Ui::StatusBar& bar = controls_.StatusBar();
  if (!FolderTreeReady()) {
    bar.ShowPassingText(kListingFolders);
    return;
  }
  if (!sizes_->Busy()) {
    bar.EndPassingText();
    return;
  }
  const auto progress = sizes_->CurrentProgress();
  if (progress) bar.ShowPassingText(kMeasuring + IncludeTrailingBackslash(progress->item.folder) + progress->item.fileName);
  else if (!bar.ShowsPassingText()) bar.ShowPassingText(kMeasuring);
}

bool MonitorForm::WaitForSizes() {
  while (sizes_->Busy() && !Ui::Application::Terminated()) {
    Ui::Application::Wait(20);
    SizesArrived();
  }
  return !Ui::Application::Terminated();
}

long long MonitorForm::GetDestinationFree() {
  const DestinationFree free = ::GetDestinationFree(settings_->Destination(), IsDriveReady,
                                                    [](wchar_t letter) { return QueryDriveSpace(letter).free; });
  if (!free.status.empty()) controls_.SetStatusText(free.status);
  return free.bytes;
}

// ---------------------------------------------------------------------------
// The panes

void MonitorForm::OBButtonClick(int index) { controls_.panes.BringToFront(index); }

void MonitorForm::MailTreesClick() {
  if (controls_.AllMailFolders() && AnyMailFolderUnchecked(controls_.MailFolders()))
    controls_.SetAllMailFolders(false);
  MeasureMailSelection();
}

void MonitorForm::CB_OETVAllCheckClick() {
  if (!controls_.AllMailFolders()) return;
  CheckAllMailFolders(controls_.MailFolders());
  MeasureMailSelection();
}

void MonitorForm::BTN_ShowClick() {
  CheckTreeModel& tree = controls_.MailFolders();
  RebuildMailTree(hwnd_, tree, mailFolders_, kMailFolderList, kMailFolderListCopy);
  try {
    LoadMailChecks(tree, settings_->Ini(), controls_.AllMailFolders());
  } catch (const Win32Error& error) {
    // The marks are in the settings object; the next save writes them.
    LogMain(error);
  }
  MeasureMailSelection();
}

void MonitorForm::BTN_FolderAddClick() {
  if (!WaitForFolderTree() || !AddSpecifiedFolder(controls_.FolderTree(), settings_->Destination())) return;
  ShowTotals();
  RefreshSelections();
}

void MonitorForm::BTN_FolderDelClick() {
  if (!WaitForFolderTree() || !RemoveSpecifiedFolder(controls_.FolderTree())) return;
  ShowTotals();
  RefreshSelections();
}

void MonitorForm::BTN_FileDelClick() {
  controls_.RemoveSelectedFile();
  MeasureFileSelection();
}

void MonitorForm::DFTDrop(const std::vector<std::wstring>& paths) {
  const FileDropDecision decision =
      DecideFileDrop(controls_.SpecifiedFiles(), paths, [](const std::wstring& path) { return FileExists(path); });
  if (decision.refusal != DropRefusal::None) {
    Ui::ShowMessage(hwnd_, DropRefusalText(decision.refusal),
                    decision.refusal == DropRefusal::TooMany ? Ui::MessageIcon::Information
                                                             : Ui::MessageIcon::Warning);
    return;
  }
  controls_.AddSpecifiedFiles(decision.added);
  MeasureFileSelection();
}

// Without a destination at all the box changes nothing.
void MonitorForm::CBX_DRVChange() {
  if (!settings_ || settings_->Destination().empty()) return;
  const wchar_t letter = controls_.DriveBox().SelectedLetter();
  if (!letter) return;
  settings_->SetDestination(std::wstring{letter, L':', L'\\'});
  ShowDestinationSpace();
}

void MonitorForm::OnCommand(UINT id, UINT code, HWND control) {
  switch (id) {
    case IDC_BTN_OK: BTN_OKClick(); break;
    case IDC_BTN_CANCEL: BTN_CancelClick(); break;
    case IDC_CB_OETVALLCHECK:
      if (code == BN_CLICKED) CB_OETVAllCheckClick();
      break;
    case IDC_BTN_SHOW: BTN_ShowClick(); break;
    case IDC_BTN_FOLDERADD: BTN_FolderAddClick(); break;
    case IDC_BTN_FOLDERDEL: BTN_FolderDelClick(); break;
    case IDC_BTN_FILEDEL: BTN_FileDelClick(); break;
    case IDC_CBX_DRV:
      if (code == CBN_SELCHANGE) CBX_DRVChange();
      break;
    case TB_Now: TB_NowClick(); break;
    case TB_Option: TB_OptionClick(); break;
    case TB_Wiz: TB_WizClick(); break;
    case TB_Opt: TB_OptClick(); break;
    case PMI_Help:
    case PMI_Verup: PMI_HelpClick(id); break;
    case PMI_HomePage: PMI_HomePageClick(); break;
    case PMI_Version: PMI_VersionClick(); break;
    case PMI_Verify: PMI_VerifyClick(); break;
    default: Dialog::OnCommand(id, code, control);
  }
}

// ---------------------------------------------------------------------------
// Commit

CommitOutcome MonitorForm::Commit(CommitCaller caller) {
  if (!settings_ || !IsWindowEnabled(hwnd_)) return CommitOutcome::Stays;
  // What is saved and measured includes the folder tree; Cancel needs none of it.
  if (caller != CommitCaller::CancelButton && !WaitForFolderTree()) return CommitOutcome::Stays;
  const CommitOutcome outcome = CommitSettings(*this, caller);
  if (outcome == CommitOutcome::SentBack) sentBackToSettings_ = true;
  // What the setup wizard planned, as the user confirmed it, is backed up now
  // rather than location by location at the check timer's ticks.
  if (outcome == CommitOutcome::Saved && firstBackupDue_) BackUpEverything({});
  // The window stays open for the user: the tray keeps out of the way again.
  if (outcome == CommitOutcome::SentBack || outcome == CommitOutcome::Stays) tray_.SetMouseEnabled(false);
  return outcome;
}

void MonitorForm::BeginCommit() {
  SetCheckTimerEnabled(false);
  StopAutoHide();
  tray_.SetMouseEnabled(true);
  status_.LeaveAttention();
}

bool MonitorForm::DestinationDriveReady() {
  const std::wstring& destination = settings_->Destination();
  return !destination.empty() && IsDriveReady(static_cast<wchar_t>(towupper(destination[0])));
}

// The selection is measured afresh. The window takes no input meanwhile but keeps painting.
DestinationSpace MonitorForm::MeasureSpace() {
  const std::wstring& destination = settings_->Destination();
  const wchar_t letter = static_cast<wchar_t>(towupper(destination[0]));
  DestinationSpace space;
  space.possible = Support::GetBackupPossibleSize(letter);
  const DriveSpace drive = QueryDriveSpace(letter);
  space.used = drive.total - drive.free;
  RefreshSelections();
  Measure(SizeFigure::ExistingBackup, ExistingBackup(destination));
  EnableWindow(hwnd_, FALSE);
  WaitForSizes();
  EnableWindow(hwnd_, TRUE);
  space.backup = figures_[SizeFigure::ExistingBackup];
  for (SizeFigure figure : kSelections) space.selected += figures_[figure];
  return space;
}

void MonitorForm::RestoreStoredDestination() { settings_->RestoreDestination(); }

bool MonitorForm::Ask(CommitQuestion question) {
  const wchar_t* text = question == CommitQuestion::ReturnToSettings ? kOverAllowance : kUseAsDestination;
  return Ui::ShowMessage(hwnd_, text, Ui::MessageIcon::Warning, Ui::MessageButtons::YesNo) == Ui::MessageResult::Yes;
}

void MonitorForm::Tell(CommitMessage message) {
  Ui::ShowMessage(hwnd_, message == CommitMessage::MediaUnavailable ? kMediaUnavailable : kCheckDriveSpace,
                  Ui::MessageIcon::Warning);
}

void MonitorForm::HideWindow() { Hide(); }

bool MonitorForm::CreateBackupFolder() {
  return ForceDirectories(IncludeTrailingBackslash(settings_->Destination()) + L"karumoa");
}

void MonitorForm::WriteIdentityFile() {
  if (!::WriteIdentityFile(settings_->Destination(), iniName_, destination_->Identity()))
    status_.EnterAttention(kBackupFolderNotFound);
}

void MonitorForm::StartSetupWizard() { Support::ExecSHProg(hwnd_, ProgramFolder() + kSetupWizardProgram, L""); }

// The normal way out, which also writes the window's place at exit.
void MonitorForm::EndMonitor() { PostMessageW(hwnd_, WM_CLOSE, 0, 0); }

// ---------------------------------------------------------------------------
// Toolbar and help menu

void MonitorForm::TB_OptionClick() {
  SetCheckTimerEnabled(false);
  TFRM_Option dialog(options_, *settings_);
  if (dialog.ShowModal(hwnd_) != IDCANCEL) options_ = dialog.Options();
  SetCheckTimerInterval(options_.time);
}

// The wizard rewrites the settings file: the monitor lets go of it until the
// wizard ends. A file it cannot read then is reported, and the window and
// monitoring go on with the settings from before.
void MonitorForm::TB_WizClick() {
  if (!settings_) return;
  controls_.toolbar.EnableRunButtons(false);
  SaveSettings();
  const int triggerIndex = spooler_->TriggerIndex();
  spooler_.reset();
  std::unique_ptr<MonitorSettingsFile> before = std::move(settings_);
  Ui::Application::Wait(500);
  const bool ran = RunSetupWizard();
  if (Ui::Application::Terminated()) return;
  Ui::Application::Wait(500);
  std::unique_ptr<MonitorSettingsFile> after;
  bool readable = true;
  try {
    after = ReadSettingsFile();
  } catch (const Win32Error& error) {
    LogMain(error);
    readable = false;
  }
  if (Ui::Application::Terminated()) return;
  UseSettingsFile(readable ? std::move(after) : std::move(before));
  spooler_->SetTriggerIndex(triggerIndex);
  LoadSettings();
  ReloadFolderTree();
  ShowTotals();
  RefreshSelections();
  const std::wstring& destination = settings_->Destination();
  if (IsBackupFolder(destination) && controls_.DriveBox().SelectLetter(destination[0])) CBX_DRVChange();
  controls_.SetStatusText(L"");
  status_.LeaveAttention();
  controls_.toolbar.EnableRunButtons(true);
  if (!ran) Ui::ShowMessage(hwnd_, kWizardNotStarted, Ui::MessageIcon::Warning);
  if (!readable)
    Ui::ShowMessage(hwnd_, kWizardSettingsUnreadable + GetSettingsFileName() + kWizardSettingsAdvice,
                    Ui::MessageIcon::Warning);
}

// While the wizard runs the window paints and answers but takes no input:
// the settings it shows are the wizard's to change.
bool MonitorForm::RunSetupWizard() {
  const std::wstring folder = ProgramFolder();
  const ScopedHandle process = StartProgram(folder + kSetupWizardProgram, L"/MAIN", folder);
  if (!process) {
    LogMain(L"設定ウィザードを起動できませんでした。" + folder + kSetupWizardProgram);
    return false;
  }
  EnableWindow(hwnd_, FALSE);
  WaitForExit(process.Get(), [] {
    Ui::Application::Wait(100);
    return !Ui::Application::Terminated();
  });
  EnableWindow(hwnd_, TRUE);
  return true;
}

void MonitorForm::IMG_LogoDblClick() { PMI_HomePageClick(); }

// ---------------------------------------------------------------------------
// Auto-hide

void MonitorForm::StartAutoHide() {
  autoHide_.Restart();
  SetTimer(hwnd_, kAutoHideTimerId, AutoHideSampler::kIntervalMs, nullptr);
  TM_AutoHideTimer();  // the first sample
}

void MonitorForm::StopAutoHide() { KillTimer(hwnd_, kAutoHideTimerId); }

// A window of the monitor's own besides the settings window and the
// optimizer: a dialog, a question, the wait window, the tray menu. The
// window disabled without the optimizer is the setup wizard at work.
bool MonitorForm::OtherDialogOpen() const {
  const HWND optimizer = optDlg_ ? optDlg_->Handle() : nullptr;
  if (!optimizer && !IsWindowEnabled(hwnd_)) return true;
  struct Search {
    HWND main, optimizer;
    bool found;
  } search{hwnd_, optimizer, false};
  EnumThreadWindows(
      GetCurrentThreadId(),
      [](HWND window, LPARAM param) -> BOOL {
        auto& s = *reinterpret_cast<Search*>(param);
        wchar_t cls[32] = {};
        GetClassNameW(window, cls, 32);
        if (window == s.main || window == s.optimizer || !IsWindowVisible(window) ||
            std::wstring_view(cls) == TOOLTIPS_CLASSW)
          return TRUE;
        s.found = true;
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

void MonitorForm::TM_AutoHideTimer() {
  POINT mouse{};
  GetCursorPos(&mouse);
  const AutoHideAction action = autoHide_.Tick({mouse.x, mouse.y}, OptimizeState(), OtherDialogOpen());
  if (action == AutoHideAction::None) return;
  if (action == AutoHideAction::CloseOptimizeThenHide) CloseOptimizeDialog();
  controls_.toolbar.EnableRunButtons(true);
  Hide();
  resumeRequest_ = true;
  StopAutoHide();
  tray_.SetMouseEnabled(true);
}
