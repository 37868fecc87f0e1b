#include "MonitorForm.h"

#include <algorithm>
#include <new>
#include <stdexcept>
#include <utility>

#include "AnsiText.h"
#include "Application.h"
#include "startup/BackupDriveDialog.h"
#include "ChannelMessages.h"
#include "DriveCombo.h"
#include "FileSystem.h"
#include "InstanceNames.h"
#include "KarumoaCommon.h"
#include "LookupNames.h"
#include "MachineLoad.h"
#include "MailTreeCommands.h"
#include "MainLog.h"
#include "MessageBox.h"
#include "settings/WaitWindow.h"
#include "runnow/RunNowDialog.h"
#include "OETVMakeup.h"
#include "ProgramNames.h"
#include "startup/BackupFolderChoiceDialog.h"
#include "SupportLib.h"
#include "Win32Error.h"
#include "startup/WizardChoiceDialog.h"
#include "spool/VerifySchedule.h"
#include "spool/WorkerGate.h"
#include "startup/StartupWindow.h"
#include "MonitorResources.h"
#include "ScopedHandle.h"

namespace {

constexpr int kClientWidth = 646;  // the settings window, design pixels
constexpr int kClientHeight = 514;
// How often a start held back while a worker runs looks for that worker to be gone.
constexpr UINT kDeferredStartLookMs = 100;
constexpr wchar_t kBackupFolderNotFound[] = L"バックアップフォルダが見つかりませんでした。";
constexpr wchar_t kSpoolFolderFailed[] = L"スプールフォルダを作成できませんでした。";
constexpr wchar_t kForeignBackup[] =
    L"このユーザもしくは、パソコンでバックアップされたデータではありません。\r\nこのまま続けますか?";
constexpr wchar_t kSettingsUnreadable[] = L"設定ファイルを読み込めませんでした。\r\nカルモアを終了します。\r\n\r\n";
constexpr wchar_t kSettingsUnreadableAdvice[] =
    L"\r\n\r\n他のプログラムがファイルを使用していないか\r\n確認してから、もう一度起動してください。";
constexpr wchar_t kStartupFailed[] = L"起動中にエラーが発生しました。\r\nカルモアを終了します。\r\n\r\n詳細: ";
constexpr wchar_t kOutOfMemory[] = L"メモリが不足しています。";
constexpr int kStartupFailedExitCode = 1;

// Start-up cannot go on; Text() tells the user why.
class StartupFailure : public std::runtime_error {
 public:
  explicit StartupFailure(std::wstring text) : std::runtime_error(ToAnsi(text)), text_(std::move(text)) {}
  const std::wstring& Text() const { return text_; }

 private:
  std::wstring text_;
};

}  // namespace

MonitorForm::MonitorForm(ArgumentList arguments)
    : Dialog(Options{kMonitorWindowClass, 0, LoadIconW(Ui::Application::Instance(), MAKEINTRESOURCEW(IDI_KARUMOA)),
                     L"", WS_POPUP | WS_CAPTION | DS_MODALFRAME | WS_CLIPCHILDREN, WS_EX_APPWINDOW, kClientWidth,
                     kClientHeight}),
      arguments_(std::move(arguments)),
      status_(static_cast<StatusView&>(*this), [this] { return DestinationConfirmed(); }) {}

MonitorForm::~MonitorForm() {
  Destroy();
  Ui::Application::SetIdleHandler(nullptr);
  Ui::Application::SetExceptionHandler(nullptr);
}

void MonitorForm::Create() { CreateModeless(nullptr); }

void MonitorForm::OnInit() {
  Ui::Application::SetMainWindow(hwnd_);
  // From here on a close request only ends the application: the controls are
  // made with messages answered between them.
  startupRunning_ = true;
  // Ready by the time the settings window first lists the drives.
  Ui::PrepareDriveIconsInBackground();
  CenterOnScreen();
  CreateSettingsControls();
  status_.ShowStarting();
  tray_.OnMenuCommand() = [this](UINT id) { TrayMenuCommand(id); };
  tray_.OnDoubleClick() = [this] { PMI_SettingClick(); };
  Ui::Application::SetIdleHandler([this] { ApplicationIdle(); });
  try {
    RunStartupSequence();
  } catch (const StartupFailure& failure) {
    EndStartup(failure.Text());
  } catch (const std::bad_alloc& error) {
    LogMain(error);
    EndStartup(std::wstring(kStartupFailed) + kOutOfMemory);
  } catch (const std::exception& error) {
    LogMain(error);
    EndStartup(kStartupFailed + FromAnsi(error.what()));
  }
  startupRunning_ = false;
}

// ---------------------------------------------------------------------------
// Start-up sequence

// Steps that let messages run stop the sequence when the application was
// ended meanwhile (a close request, the end of the session).
void MonitorForm::RunStartupSequence() {
  WaitAsRequested();
  if (StartupCancelled()) return;
  // The load meter measures from one reading to the next, so the first
  // reading only makes the later ones meaningful.
  processorLoad_ = std::make_unique<MachineLoad>();
  processorLoad_->Percent();
  // The window's pictures were prepared with its controls.

  shutdown_ = false;
  SetText(Ui::Application::Title());
  Ui::Application::SetExceptionHandler([this](const std::exception& error) { ApplicationException(error); });

  // A spool folder that cannot be made shows when the watch list is built.
  ForceDirectories(SpoolFolder());
  iniName_ = Support::GetINIFName();
  destination_ = std::make_unique<StartupDestination>(static_cast<StartupHost&>(*this), iniName_, InstallIniName(),
                                                      GetSettingsFileName());
  if (!FileExists(GetSettingsFileName())) {
    Proceed(destination_->FirstRun());
    return;
  }

  ShowStartupWindow();
  if (StartupCancelled()) return;
  SetStartupText(L"設定ファイルを読み込んでいます");
  OpenTransferChannel();
  if (StartupCancelled()) return;
  OpenSettingsFile();
  if (StartupCancelled()) return;
  LoadSettings();
  spooler_->SetTriggerIndex(settings_->Values().trig);
  if (!LetStartupMessagesRun()) return;

  SetStartupText(L"バックアップ先を確認しています");
  if (!Proceed(destination_->Confirm(*settings_))) return;
  if (!::WriteIdentityFile(settings_->Destination(), iniName_, destination_->Identity()))
    status_.EnterAttention(kBackupFolderNotFound);
  DeleteOldRegistrySnapshots(settings_->Destination(), iniName_);
  spooler_->WriteStartupEntries(controls_.MailSetup());

  Ui::Application::Wait(600);
  if (StartupCancelled()) return;
  // The spool entries just written are copied at once.
  StartWorkerDirectly();
  if (!LetStartupMessagesRun()) return;
  controls_.ShowDestination(settings_->Destination());
  if (!DFT.Register(controls_.panes.files.CLB_Files.Handle(),
                    [this](const std::vector<std::wstring>& paths) { DFTDrop(paths); }))
    LogMain(L"指定ファイルの一覧をドロップ先にできませんでした。");
  if (!LetStartupMessagesRun()) return;
  FinishStartup();
}

bool MonitorForm::Proceed(StartupOutcome outcome) {
  switch (outcome) {
    case StartupOutcome::Monitor: return true;
    case StartupOutcome::End: EndProcess(); break;
    case StartupOutcome::StartSetupWizard: StartProgramAndEnd(kSetupWizardProgram); break;
    case StartupOutcome::StartRestoreWizard: StartProgramAndEnd(kRestoreWizardProgram); break;
  }
  return false;
}

// "/W[:n]": give the rest of the system time to start first.
void MonitorForm::WaitAsRequested() {
  const int pauses = StartupPauseCount(arguments_);
  for (int i = 0; i < pauses && !Ui::Application::Terminated(); ++i) Ui::Application::Wait(1000);
}

std::wstring MonitorForm::InstallIniName() { return ProgramFolder() + kInstallIni; }

void MonitorForm::ShowStartupWindow() {
  logo_ = std::make_unique<TFRM_Logo>(LogoTag::Splash);
  logo_->CreateModeless(hwnd_);
  logo_->SetInformation(L"起動しています");
  if (IsSilentStart(arguments_)) return;
  // Making the process's first window took a while: its messages run before it shows.
  Ui::Application::ProcessMessages();
  logo_->Show(SW_SHOWNOACTIVATE);
  logo_->Repaint();
  Ui::Application::ProcessMessages();
  Ui::Application::Wait(2000);
}

void MonitorForm::SetStartupText(std::wstring_view text) {
  if (logo_) logo_->SetInformation(text);
}

void MonitorForm::CloseStartupWindow() { logo_.reset(); }

HWND MonitorForm::StartupOwner() const { return logo_ ? logo_->Handle() : hwnd_; }

// Without the channel the monitor still watches and spools and the worker
// still copies; only its reports go unseen.
void MonitorForm::OpenTransferChannel() {
  channelName_ = Support::GetRegFolder(Lookup::kChannelName);
  while (channelName_.empty() && !Ui::Application::Terminated()) {
    channelName_ = Support::SetRegFolder(Lookup::kChannelName);
    Ui::Application::Wait(200);
  }
  MME.SetMapName(channelName_);
  MME.SetOnUpdate([this](int slot) {
    try {
      MMEUpdate(slot);
    } catch (...) {
      Ui::Application::HandleCurrentException();
    }
  });
  if (!MME.Activate()) LogMain(L"転送チャネルを開けませんでした。" + channelName_);
}

void MonitorForm::MMEUpdate(int slot) {
  if (slot == MME.Slot()) return;
  const WorkerMessage message = ParseWorkerMessage(MME.Text());
  status_.OnWorkerMessage(message, MonitoringActive());
}

void MonitorForm::OpenSettingsFile() {
  try {
    UseSettingsFile(ReadSettingsFile());
  } catch (const Win32Error& error) {
    LogMain(error);
    throw StartupFailure(kSettingsUnreadable + GetSettingsFileName() + kSettingsUnreadableAdvice);
  }
}

std::unique_ptr<MonitorSettingsFile> MonitorForm::ReadSettingsFile() {
  return OpenMonitorSettingsFile(GetSettingsFileName(), InstallIniName(), [](unsigned milliseconds) {
    Ui::Application::Wait(milliseconds);
    return !Ui::Application::Terminated();
  });
}

void MonitorForm::UseSettingsFile(std::unique_ptr<MonitorSettingsFile> settings) {
  settings_ = std::move(settings);
  if (settings_) spooler_ = std::make_unique<Spooler>(static_cast<SpoolHost&>(*this), *settings_, iniName_);
}

void MonitorForm::FinishStartup() {
  status_.ShowPreparing();
  tray_.SetVisible(true);
  CloseStartupWindow();
  resumeRequest_ = true;
}

bool MonitorForm::LetStartupMessagesRun() {
  Ui::Application::ProcessMessages();
  return !StartupCancelled();
}

bool MonitorForm::StartupCancelled() {
  if (!Ui::Application::Terminated()) return false;
  CloseStartupWindow();
  return true;
}

void MonitorForm::EndProcess() {
  CloseStartupWindow();
  Ui::Application::Terminate();
}

// Without the tray icon nobody could reach this process, and it would keep
// the one-instance lock from every later start: the user is told, and the
// process ends without writing anything back.
void MonitorForm::EndStartup(std::wstring_view text) {
  spooler_.reset();
  settings_.reset();
  Ui::ShowMessage(StartupOwner(), text, Ui::MessageIcon::Error);
  CloseStartupWindow();
  Ui::Application::Terminate(kStartupFailedExitCode);
}

// Through the shell: the restore wizard asks an administrator for rights.
void MonitorForm::StartProgramAndEnd(std::wstring_view program) {
  const std::wstring path = ProgramFolder() + std::wstring(program);
  if (Support::ExecSHProg(hwnd_, path, L"") <= 32) LogMain(kNotStarted + path);
  Ui::Application::Wait(500);
  EndProcess();
}

// The start-up's dialogs ---------------------------------------------------

wchar_t MonitorForm::AskForBackupDrive() {
  TFRM_BKSelDrv dialog;
  return dialog.ShowModal(hwnd_) == IDOK ? dialog.SelectedLetter() : 0;
}

std::optional<WizardChoice> MonitorForm::AskWhichWizard(bool foreignBackup) {
  TFRM_WizChoice choice(foreignBackup);
  if (choice.ShowModal(hwnd_) != IDOK) return std::nullopt;
  return choice.Selected() == TFRM_WizChoice::kRestoreWizard ? WizardChoice::Restore : WizardChoice::Setup;
}

std::optional<std::wstring> MonitorForm::ChooseBackupFolder(const std::vector<std::wstring>& found) {
  TFRM_SelBKFolder dialog(found);
  if (dialog.ShowModal(StartupOwner()) != IDOK) return std::nullopt;
  return dialog.SelectedFolder();
}

bool MonitorForm::AcceptForeignBackup() {
  return Ui::ShowMessage(StartupOwner(), kForeignBackup, Ui::MessageIcon::Warning, Ui::MessageButtons::YesNo) ==
         Ui::MessageResult::Yes;
}

void MonitorForm::Wait(unsigned milliseconds) { Ui::Application::Wait(milliseconds); }

bool MonitorForm::Ended() { return Ui::Application::Terminated(); }

// ---------------------------------------------------------------------------
// Settings

// The check timer is left to the resume of monitoring: the settings window
// loads while monitoring is suspended.
void MonitorForm::LoadSettings() {
  const MonitorSettings& values = settings_->Values();
  options_ = OptionsOf(values);
  if (!settings_->LoadTrees(controls_.Trees(), mailFolders_)) ReportMailStoreBusy(hwnd_);
  controls_.ShowSettings(values, LoadSpecifiedFiles(settings_->Ini()));
}

void MonitorForm::SaveSettings() {
  ApplyOptions(options_, settings_->Values());
  controls_.ApplyTo(settings_->Values());
  settings_->Save(controls_.Trees(), controls_.SpecifiedFiles());
}

// The spooler goes first: it reads the settings object.
void MonitorForm::SaveStateAtExit() {
  if (!settings_) return;
  const int triggerIndex = spooler_->TriggerIndex();
  spooler_.reset();
  const RECT rect = WindowRect();
  settings_->SaveAtExit(rect.top, rect.left, triggerIndex);
  settings_.reset();
}

// ---------------------------------------------------------------------------
// Monitoring

bool MonitorForm::DestinationConfirmed() { return settings_ && IsBackupFolder(settings_->Destination()); }

// A busy machine is left alone; the next tick or change tries again.
void MonitorForm::RequestWorkerStart() {
  if (!settings_) return;  // the setup wizard has the settings file
  WorkerGateState state;
  state.workerRunning = WorkerRunning();
  state.shutdownPending = shutdown_;
  state.cpuOption = settings_->Values().cpu;
  if (WorkerStartAllowed(state, *processorLoad_)) StartWorkerDirectly();
  // The running worker may have passed the spool before this change was
  // written: the start is asked for again when that worker has gone.
  else if (state.workerRunning) DeferStart(PendingStart::Gated);
}

// Looked for from now on, not from the worker's end of pass: a worker that
// ends without reporting it (a crash) is found gone all the same.
void MonitorForm::DeferStart(PendingStart start) {
  pendingStart_ = std::max(pendingStart_, start);
  SetTimer(hwnd_, kDeferredStartTimerId, kDeferredStartLookMs, nullptr);
}

void MonitorForm::DeferredStartLook() {
  // A worker slow to go (a loaded machine) is waited for: giving up would
  // leave the change for some later one.
  if (WorkerRunning()) return;
  KillTimer(hwnd_, kDeferredStartTimerId);
  const PendingStart start = std::exchange(pendingStart_, PendingStart::None);
  if (start == PendingStart::Direct) StartWorkerDirectly();
  else if (start == PendingStart::Gated) RequestWorkerStart();
}

bool MonitorForm::WorkerRunning() {
  if (FindWindowW(kWorkerWindowClass, kWorkerWindowTitle)) return true;
  // Its window goes a moment before its process, which holds the lock until it has ended.
  const ScopedHandle lock(OpenMutexW(SYNCHRONIZE, FALSE, WorkerMutexName(channelName_).c_str()));
  return static_cast<bool>(lock);
}

void MonitorForm::StartWorkerDirectly() {
  // A cancel still being delivered would stop the new worker.
  StopCancelDelivery();
  status_.BeginTransfer();
  Support::ExecSHProg(hwnd_, ProgramFolder() + kTransferProgram, L"");
}

void MonitorForm::StartWorkerWhenFree() {
  if (WorkerRunning()) DeferStart(PendingStart::Direct);
  else StartWorkerDirectly();
}

void MonitorForm::LetMessagesRun() { Ui::Application::ProcessMessages(); }

void MonitorForm::ChangeSeen() {
  if (status_.LeaveIfDestinationBack()) resumeRequest_ = true;
}

bool MonitorForm::RefreshMailTree() {
  if (!controls_.AllMailFolders()) return false;
  RebuildMailTree(hwnd_, controls_.MailFolders(), mailFolders_, kMailFolderList, kMailFolderListCopy);
  LoadMailChecks(controls_.MailFolders(), settings_->Ini(), true);
  return true;
}

// A destination that is not there is reported by the locations' entries; the
// count goes on from the day kept until it is back.
void MonitorForm::CheckCycleCompleted() {
  if (!DestinationConfirmed()) return;
  const int today = TodayAsVerifyDay();
  const VerifyPlan plan = PlanVerify(settings_->Ini(), today);
  if (plan == VerifyPlan::NotDue) return;
  if (plan == VerifyPlan::Due) spooler_->SpoolVerify(kVerifyAll);
  KeepVerifyDay(settings_->Ini(), today);
  settings_->Write();
}

void MonitorForm::SpoolFolderUnavailable() { Ui::ShowMessage(hwnd_, kSpoolFolderFailed, Ui::MessageIcon::Error); }

// What goes wrong while a change is handled goes where every unexpected error goes.
void MonitorForm::ReportError(std::exception_ptr error) {
  try {
    std::rethrow_exception(error);
  } catch (...) {
    Ui::Application::HandleCurrentException();
  }
}

// Enabling a timer that runs with that interval already keeps its count:
// frequent resumes must not keep putting the next tick off.
void MonitorForm::SetCheckTimerEnabled(bool enabled) {
  SetCheckTimerInterval(enabled && settings_ ? settings_->Values().time : 0);
}

void MonitorForm::SetCheckTimerInterval(int time) {
  const UINT interval = time >= 1 ? static_cast<UINT>(time) : 0;
  if (interval == checkTimerInterval_) return;
  if (interval > 0) SetTimer(hwnd_, kCheckTimerId, interval, nullptr);
  else KillTimer(hwnd_, kCheckTimerId);
  checkTimerInterval_ = interval;
}

void MonitorForm::OnTimer(UINT_PTR id) {
  if (id == kCheckTimerId && spooler_) spooler_->CheckTimerTick();
  else if (id == kAutoHideTimerId) TM_AutoHideTimer();
  else if (id == kDeferredStartTimerId) DeferredStartLook();
  else if (id == kCancelDeliveryTimerId && !(cancelDelivery_ && cancelDelivery_->Round())) StopCancelDelivery();
}

void MonitorForm::ApplicationIdle() {
  if (!resumeRequest_ || !spooler_) return;
  Repaint();
  SetCheckTimerEnabled(true);
  resumeRequest_ = false;
  StringList storeFiles;
  for (const Toe5_FolderInfo& folder : mailFolders_) storeFiles.push_back(folder.fileName);
  spooler_->BuildWatchList(storeFiles);
  spooler_->SetWatching(true);
  status_.ShowResumed();
}

// Nothing is shown for an unexpected error: monitoring is rebuilt at the next idle moment.
void MonitorForm::ApplicationException(const std::exception& error) {
  resumeRequest_ = true;
  LogMain(error);
}

// ---------------------------------------------------------------------------
// Tray menu

void MonitorForm::TrayMenuCommand(UINT id) {
  switch (id) {
    case MonitorTray::PMI_Stop: PMI_StopClick(); break;
    case MonitorTray::PMI_Now: PMI_NowClick(); break;
    case MonitorTray::PMI_Browse: PMI_BrowseClick(); break;
    case MonitorTray::PMI_Setting: PMI_SettingClick(); break;
    case MonitorTray::PMI_Exit: PMI_ExitClick(); break;
    default: break;
  }
}

// Change notifications off and on. The check timer runs on either way: it
// still spools one location per tick and requests worker starts.
void MonitorForm::PMI_StopClick() {
  if (!spooler_) return;
  spooler_->SetWatching(!spooler_->Watching());
  status_.ShowMonitoring(spooler_->Watching());
}

// The file browser of the restore tool; it finds the backup itself.
void MonitorForm::PMI_BrowseClick() {
  const std::wstring path = ProgramFolder() + kRestoreProgram;
  if (Support::ExecSHProg(hwnd_, path, kBrowseArgument) <= 32) LogMain(kNotStarted + path);
}

void MonitorForm::PMI_SettingClick() { OpenSettingsWindow(); }

void MonitorForm::PMI_ExitClick() { OnClose(); }

// ---------------------------------------------------------------------------
// Shutdown and exit

// The window goes with the application. A request during start-up only ends
// the application; the sequence stops and the window goes when the loop ends.
void MonitorForm::OnClose() {
  if (startupRunning_) Ui::Application::Terminate();
  else Close(IDCANCEL);
}

// Enter and Esc in the settings window are the settings window's business, never an exit.
void MonitorForm::OnOK() {}
void MonitorForm::OnCancel() {}

void MonitorForm::QueryEndSession() {
  // Stops further worker starts.
  shutdown_ = true;
  Ui::Application::ProcessMessages();
}

INT_PTR MonitorForm::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case kSizesMeasured:
      SizesArrived();
      return TRUE;
    case kFoldersListed:
      FoldersListed();
      return TRUE;
    case kWindowShown:
      WindowShown();
      return TRUE;
    case WM_NOTIFY: {
      LRESULT result = 0;
      if (controls_.toolbar.HandleNotify(*reinterpret_cast<const NMHDR*>(lParam), result)) return SetResult(result);
      return Dialog::HandleMessage(message, wParam, lParam);
    }
    case WM_SYSCOMMAND:
      // Alt+F4 on the settings window is its ｷｬﾝｾﾙ, never the end of the monitor.
      if ((wParam & 0xFFF0) == SC_CLOSE) {
        if (IsVisible() && IsWindowEnabled(hwnd_)) BTN_CancelClick();
        return SetResult(0);
      }
      return Dialog::HandleMessage(message, wParam, lParam);
    case WM_QUERYENDSESSION:
      QueryEndSession();
      return SetResult(TRUE);
    case WM_ENDSESSION:
      // Windows ends the process after this answer: leave as at a normal exit.
      // A cancelled log-off lets the worker start again.
      if (wParam) OnClose();
      else shutdown_ = false;
      return SetResult(0);
    default:
      return Dialog::HandleMessage(message, wParam, lParam);
  }
}

void MonitorForm::OnDestroy() {
  DFT.Revoke();
  KillTimer(hwnd_, kAutoHideTimerId);
  KillTimer(hwnd_, kDeferredStartTimerId);
  StopCancelDelivery();
  if (settings_) SetCheckTimerEnabled(false);
  if (spooler_) spooler_->SetWatching(false);
  MME.Deactivate();
  SaveStateAtExit();
  tray_.SetVisible(false);
  Ui::Application::Terminate();
}
