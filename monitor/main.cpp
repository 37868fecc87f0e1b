#include "main.h"

#include <shellapi.h>

#include <algorithm>

#include "AnsiText.h"
#include "Application.h"
#include "BackupLayout.h"
#include "BackupSearch.h"
#include "ChannelMessages.h"
#include "BKSelDrv.h"
#include "CpuLoad.h"
#include "DRTVMakeup.h"
#include "Environment.h"
#include "FileSystem.h"
#include "IdentityFile.h"
#include "InstanceNames.h"
#include "KarumoaCommon.h"
#include "logo.h"
#include "MessageBox.h"
#include "OETVMakeup.h"
#include "ProgramNames.h"
#include "PathText.h"
#include "RegisteredProgram.h"
#include "resource.h"
#include "SelBKFolder.h"
#include "SpoolEntry.h"
#include "SupportLib.h"
#include "Text.h"
#include "UiFont.h"
#include "UserDic.h"
#include "Win32Error.h"
#include "WizChoice.h"
#include "WorkerGate.h"

namespace {

constexpr int kClientWidth = 646;  // the settings window, design pixels
constexpr int kClientHeight = 514;
constexpr int kToolbarImageSize = 32;

// Toolbar images 0-9 as the settings window uses them; the registered
// browser and mail programs' icons follow as 10 and 11.
constexpr UINT kToolbarIcons[] = {IDI_TB_NOW,   IDI_TB_OPTION, IDI_TB_WIZARD,  IDI_TB_OPTIMIZE, IDI_TB_HELP,
                                  IDI_PN_FILES, IDI_PN_DRIVE,  IDI_PN_FOLDERS, IDI_PN_BROWSER,  IDI_PN_MAIL};
// Pane pictures: specified files, folders, Internet Explorer, Outlook Express.
constexpr int kPanelPictureIndexes[] = {5, 7, 8, 9};

enum : UINT {
  IDC_OESTV = 100,
  IDC_IETV,
  IDC_OETV,
  IDC_DRTV,
  IDC_OETVALLCHECK,
  IDC_FILES,
  IDC_DRIVELABEL,
  IDC_DRIVES,
  IDC_BKFOLDER,
  IDC_BKFOLDERBUTTON,
  IDC_STATUS,
};

constexpr wchar_t kBackupFolderNotFound[] = L"バックアップフォルダが見つかりませんでした。";
constexpr wchar_t kBackupFolderMissing[] = L"バックアップフォルダが存在していません。";
constexpr wchar_t kSpecifiedFileMissing[] = L"指定ファイルに存在しないファイルがあります。";
constexpr wchar_t kSpoolFolderFailed[] = L"スプールフォルダを作成できませんでした。";
constexpr wchar_t kForeignBackup[] =
    L"このユーザもしくは、パソコンでバックアップされたデータではありません。\r\nこのまま続けますか?";

constexpr UINT_PTR kCheckTimerId = 1;
// Nodes of the Outlook Express setup tree whose registry keys are snapshotted.
constexpr int kAccountNode = 2;
constexpr int kRulesNode = 3;
constexpr unsigned kLocationChanges = WatchFilter::FileName | WatchFilter::DirectoryName | WatchFilter::LastWrite;

// Logging must never add a failure of its own to the one being logged.
void LogQuietly(std::wstring_view text) noexcept {
  try {
    WriteLog(text);
  } catch (...) {
  }
}

// The first icon of a program file; the system's application icon when the
// file has none (or there is no such program), so the list keeps its order.
ScopedIcon ProgramIcon(const std::wstring& file) {
  HICON large = nullptr;
  if (!file.empty() && ExtractIconExW(file.c_str(), 0, &large, nullptr, 1) > 0 && large) return ScopedIcon(large);
  return ScopedIcon(CopyIcon(LoadIconW(nullptr, IDI_APPLICATION)));
}

}  // namespace

TFRM_Main::TFRM_Main(ArgumentList arguments)
    : Dialog(Options{kMonitorWindowClass, 0, LoadIconW(Ui::Application::Instance(), MAKEINTRESOURCEW(IDI_KARUMOA)), L"",
                  WS_POPUP | WS_CAPTION | DS_MODALFRAME | WS_CLIPCHILDREN, WS_EX_APPWINDOW, kClientWidth,
                  kClientHeight}),
      arguments_(std::move(arguments)) {}

TFRM_Main::~TFRM_Main() {
  Destroy();
  Ui::Application::SetIdleHandler(nullptr);
  Ui::Application::SetExceptionHandler(nullptr);
}

void TFRM_Main::Create() { CreateModeless(nullptr); }

void TFRM_Main::OnInit() {
  Ui::Application::SetMainWindow(hwnd_);
  CenterOnScreen();
  CreateSettingsControls();
  SetUpTrayIcon();
  SetUpWatcher();
  startupRunning_ = true;
  RunStartupSequence();
  startupRunning_ = false;
}

// ---------------------------------------------------------------------------
// Start-up sequence

// Steps that let messages run stop the sequence when the application was
// ended meanwhile (a close request, the end of the session).
void TFRM_Main::RunStartupSequence() {
  WaitAsRequested();
  if (StartupCancelled()) return;
  TakeFirstCpuReading();
  PrepareToolbarImages();

  shutdown_ = false;
  SetText(Ui::Application::Title());
  InstallErrorHandler();

  PrepareSpoolAndNames();
  if (!SettingsFileExists()) {
    FirstRunStart();
    return;
  }

  ShowStartupWindow();
  if (StartupCancelled()) return;

  errorSeen_ = false;
  oeChanged_ = false;
  afterRunNow_ = false;
  resumeRequest_ = false;
  mailFolderListName_ = L"folders.dbx";
  mailFolderListCopyName_ = L"karumoa.___";

  SetStartupText(L"設定ファイルを読み込んでいます");
  OpenTransferChannel();
  if (StartupCancelled()) return;
  OpenSettingsFile();
  LoadSettings();

  SetStartupText(L"バックアップ先を確認しています");
  if (!CheckDestinationAtStart()) return;
  WriteIdentityFile();
  DeleteOldRegistrySnapshots();
  WriteStartupSpoolEntries();

  Ui::Application::Wait(600);
  if (StartupCancelled()) return;
  StartTransfer();
  PrepareMonitorMode();
  FinishStartup();
}

// "/W[:n]": give the rest of the system time to start first.
void TFRM_Main::WaitAsRequested() {
  const int pauses = StartupPauseCount(arguments_);
  for (int i = 0; i < pauses && !Ui::Application::Terminated(); ++i) Ui::Application::Wait(1000);
}

// The load meter measures from one reading to the next, so the first reading
// only makes the later ones meaningful.
void TFRM_Main::TakeFirstCpuReading() {
  processorLoad_ = std::make_unique<MonitorCpuLoad>();
  processorLoad_->Percent();
}

void TFRM_Main::PrepareToolbarImages() {
  const int size = Px(kToolbarImageSize);
  toolbarImages_.Create(size, 12);
  toolbarShadowImages_.Create(size, 12);
  toolbarImages_.SetBackgroundColor(GetSysColor(COLOR_BTNFACE));
  toolbarShadowImages_.SetBackgroundColor(GetSysColor(COLOR_BTNSHADOW));
  for (UINT id : kToolbarIcons) {
    const ScopedIcon icon = Ui::LoadIconResource(id, size);
    toolbarImages_.AddIcon(icon.Get());
    toolbarShadowImages_.AddIcon(icon.Get());
  }
  for (const wchar_t* name : {L"IEExec", L"OutlookExec"}) {
    const ScopedIcon icon = ProgramIcon(RegisteredProgramFile(Support::GetRegFolder(name), EnvironmentValue));
    toolbarImages_.AddIcon(icon.Get());
    toolbarShadowImages_.AddIcon(icon.Get());
  }
  for (size_t i = 0; i < panelPictures_.size(); ++i)
    panelPictures_[i] = toolbarImages_.GetIcon(kPanelPictureIndexes[i]);
}

void TFRM_Main::InstallErrorHandler() {
  Ui::Application::SetExceptionHandler([this](const std::exception& error) { ApplicationException(error); });
}

void TFRM_Main::PrepareSpoolAndNames() {
  // A failure shows when the watch list is built.
  ForceDirectories(SpoolFolder());
  mailFolderList_.clear();
  mailFileList_.clear();
  iniName_ = Support::GetINIFName();
}

std::wstring TFRM_Main::SettingsFileName() const { return GetSettingsFileName(); }

std::wstring TFRM_Main::InstallIniName() { return ProgramFolder() + kInstallIni; }

bool TFRM_Main::SettingsFileExists() const { return FileExists(SettingsFileName()); }

// No settings file: the installation's backup drive decides which wizard
// runs. The process always ends here.
void TFRM_Main::FirstRunStart() {
  backupDestination_ = ReadInstallBackupFolder(InstallIniName());
  if (backupDestination_.empty()) return ChooseFirstBackupDrive();

  backupDestination_ = IncludeTrailingBackslash(backupDestination_);
  const std::wstring identityFile = IdentityFileOf(backupDestination_, iniName_);
  if (!IsDriveReady(backupDestination_[0]) || !FileExists(identityFile)) return StartProgramAndEnd(kSetupWizardProgram);

  bool foreign = false;
  backupIdentity_ = Support::GetRegFolder(L"BackID");
  if (!backupIdentity_.empty()) {
    const auto line = ReadIdentityLine(identityFile);
    if (!line) return StartProgramAndEnd(kSetupWizardProgram);
    foreign = !IdentityMatches(*line, backupIdentity_);
  }
  TFRM_WizChoice choice(foreign);
  if (choice.ShowModal(hwnd_) == IDOK) {
    const wchar_t* wizard = choice.Selected() == TFRM_WizChoice::kRestoreWizard ? kRestoreWizardProgram : kSetupWizardProgram;
    Support::ExecSHProg(hwnd_, ProgramFolder() + wizard, L"");
    Ui::Application::Wait(500);
  }
  EndProcess();
}

// Asks until a drive is chosen with OK, keeps it as the destination and lets
// the configuration wizard take over.
void TFRM_Main::ChooseFirstBackupDrive() {
  wchar_t letter = 0;
  while (!letter && !Ui::Application::Terminated()) {
    TFRM_BKSelDrv dialog;
    if (dialog.ShowModal(hwnd_) == IDOK) letter = dialog.SelectedLetter();
  }
  if (!letter) return EndProcess();
  backupDestination_ = std::wstring{letter, L':', L'\\'};
  EDT_BKFolder.SetText(backupDestination_);
  StoreFirstBackupDrive();
  Ui::Application::ProcessMessages();
  StartProgramAndEnd(kSetupWizardProgram);
}

// install.ini and a new settings file with just "BackupFolder". A program
// folder the user may not write to only loses install.ini's copy: the
// settings file holds the choice for the wizard.
void TFRM_Main::StoreFirstBackupDrive() {
  for (const std::wstring& file : {InstallIniName(), SettingsFileName()}) {
    try {
      ForceDirectories(ExtractFilePath(file));
      IniFile ini(file);
      ini.WriteString(L"Main", L"BackupFolder", backupDestination_);
      ini.UpdateFile();
    } catch (const std::exception& error) {
      LogQuietly(L"Main:" + FromAnsi(error.what()));
    }
  }
}

void TFRM_Main::ShowStartupWindow() {
  logo_ = std::make_unique<TFRM_Logo>(LogoTag::Splash);
  logo_->CreateModeless(hwnd_);
  logo_->SetInformation(L"起動しています");
  silentStart_ = IsSilentStart(arguments_);
  if (silentStart_) return;
  logo_->Show(SW_SHOWNOACTIVATE);
  logo_->Repaint();
  Ui::Application::ProcessMessages();
  Ui::Application::Wait(2000);
}

void TFRM_Main::SetStartupText(std::wstring_view text) {
  if (logo_) logo_->SetInformation(text);
}

void TFRM_Main::CloseStartupWindow() { logo_.reset(); }

void TFRM_Main::OpenTransferChannel() {
  channelName_ = Support::GetRegFolder(L"WMID");
  while (channelName_.empty() && !Ui::Application::Terminated()) {
    channelName_ = Support::SetRegFolder(L"WMID");
    Ui::Application::Wait(200);
  }
  ActivateTransferChannel();
}

// Without the channel the monitor still watches and spools and the worker
// still copies; only its reports go unseen.
void TFRM_Main::ActivateTransferChannel() {
  MME.SetMapName(channelName_);
  MME.SetOnUpdate([this](int slot) {
    try {
      MMEUpdate(slot);
    } catch (...) {
      Ui::Application::HandleCurrentException();
    }
  });
  if (!MME.Activate()) LogQuietly(L"Main:転送チャネルを開けませんでした。" + channelName_);
}

// The channel keeps only the latest text, so the text read here may be a
// later message than the one that caused the update.
void TFRM_Main::MMEUpdate(int slot) {
  if (slot == MME.Slot()) return;
  const WorkerMessage message = ParseWorkerMessage(MME.Text());
  switch (message.kind) {
    case WorkerMessage::Kind::Progress:
      lastProgressText_ = message.payload;
      trayIcon_.SetImageIndex(kTrayCopying);
      SetStatusHint(CopyingHint(message.payload));
      break;
    case WorkerMessage::Kind::Error:
      errorSeen_ = true;
      transferDone_ = true;
      EnterAttentionState(message.payload);
      if (!IsBackupFolder(backupDestination_)) trayIcon_.SetHint(kHintDestinationRemoved);
      break;
    case WorkerMessage::Kind::Terminate: {
      lastProgressText_.clear();
      transferDone_ = true;
      const TrayStatus status = MonitoringStatus(MonitoringActive());
      trayIcon_.SetImageIndex(status.image);
      SetStatusHint(status.hint);
      break;
    }
    case WorkerMessage::Kind::Ignored:
      break;
  }
}

void TFRM_Main::OpenSettingsFile() { settings_ = std::make_unique<IniFile>(SettingsFileName()); }

// Checks the backup destination and its identity; false when the process
// ends instead.
bool TFRM_Main::CheckDestinationAtStart() {
  backupIdentity_ = Support::GetRegFolder(L"BackID");
  if (!backupIdentity_.empty()) {
    SetStartupText(L"バックアップ先IDを確認しています");
    if (!AcceptsForeignBackup()) {
      EndProcess();
      return false;
    }
    return true;
  }

  // The first start for this user on this installation of Windows: a backup
  // made before may be waiting to be restored.
  backupIdentity_ = CreateBackupIdentity();
  if (StartupCancelled()) return false;
  if (IsBackupFolder(backupDestination_) && FileExists(IdentityFileOf(backupDestination_, iniName_))) {
    StartProgramAndEnd(kRestoreWizardProgram);
    return false;
  }
  return SearchForBackup();
}

// The identity file of a destination below a drive root can name someone
// else while the root's names this user; the user decides.
bool TFRM_Main::AcceptsForeignBackup() {
  if (!IsBackupFolder(backupDestination_)) return true;
  const auto line = ReadIdentityLine(IdentityFileOf(backupDestination_, iniName_));
  if (!line || IdentityMatches(*line, backupIdentity_)) return true;
  return Ui::ShowMessage(StartupOwner(), kForeignBackup, Ui::MessageIcon::Warning, Ui::MessageButtons::YesNo) ==
         Ui::MessageResult::Yes;
}

std::wstring TFRM_Main::CreateBackupIdentity() {
  std::wstring identity = Support::SetRegFolder(L"BackID");
  while (identity.empty() && !Ui::Application::Terminated()) {
    Ui::Application::Wait(200);
    identity = Support::SetRegFolder(L"BackID");
  }
  return identity;
}

// False when a backup was found (or the user stopped): the process ends.
bool TFRM_Main::SearchForBackup() {
  SetStartupText(L"バックアップ先を探索しています");
  const std::vector<std::wstring> found = SearchBackupFolders(iniName_);
  if (found.empty()) return true;
  std::wstring folder = found.front();
  if (found.size() > 1) {
    TFRM_SelBKFolder dialog(found);
    if (dialog.ShowModal(StartupOwner()) != IDOK) {
      EndProcess();
      return false;
    }
    folder = dialog.SelectedFolder();
  }
  UseFoundBackup(folder);
  StartProgramAndEnd(kRestoreWizardProgram);
  return false;
}

// The destination is the drive root that holds the found "karumoa" folder, so
// that the restore wizard finds the backup in the destination's "karumoa".
void TFRM_Main::UseFoundBackup(const std::wstring& folder) {
  backupDestination_ = ExtractFilePath(ExcludeTrailingBackslash(folder));
  EDT_BKFolder.SetText(backupDestination_);
  SaveSettings();
}

void TFRM_Main::WriteIdentityFile() {
  if (backupDestination_.empty() || !IsDriveReady(backupDestination_[0]) ||
      !SaveIdentityFile(IdentityFileOf(backupDestination_, iniName_), backupIdentity_, GetOSVersionText()))
    EnterAttentionState(kBackupFolderNotFound);
}

HWND TFRM_Main::StartupOwner() const { return logo_ ? logo_->Handle() : hwnd_; }

// The registry exports of an earlier run of this Windows version are made
// again by this run; only a folder that carries this user's identity is touched.
void TFRM_Main::DeleteOldRegistrySnapshots() {
  if (backupDestination_.empty()) return;
  const std::wstring folder = RegistryFolder(UserBackupFolder(backupDestination_, iniName_), GetOSVersionText());
  if (DirectoryExists(folder)) DeleteRegFiles(folder);
}

// The account, rules, files, user dictionary and registry entries of every
// start. An entry that cannot be written is logged; the start goes on, and
// the next change or timer tick writes to the spool again.
void TFRM_Main::WriteStartupSpoolEntries() {
  const auto attempt = [](auto&& write) {
    try {
      write();
    } catch (const std::exception& error) {
      LogQuietly(L"Main:" + FromAnsi(error.what()));
    }
  };
  attempt([this] { SpoolMailRegistry(); });
  attempt([this] { SpoolFiles(); });
  attempt([this] { SpoolUserDictionary(); });
  for (const wchar_t* item : kSystemRegistryItems) attempt([this, item] { SpoolRegistry(item); });
}

// The spool entries just written are copied at once.
void TFRM_Main::StartTransfer() { StartWorkerDirectly(); }

// From now on the destination is chosen with the drive box only.
// TODO(settings window): make the specified-files list the drop target.
void TFRM_Main::PrepareMonitorMode() {
  EDT_BKFolder.SetText(backupDestination_);
  EDT_BKFolder.Hide();
  BTN_BKFolder.Hide();
  if (!backupDestination_.empty()) CBX_DRV.SelectLetter(backupDestination_[0]);
  CBX_DRV.Show();
}

void TFRM_Main::FinishStartup() {
  trayIcon_.SetHint(kHintPreparing);
  trayIcon_.SetVisible(true);
  CloseStartupWindow();
  resumeRequest_ = true;
}

bool TFRM_Main::StartupCancelled() {
  if (!Ui::Application::Terminated()) return false;
  CloseStartupWindow();
  return true;
}

void TFRM_Main::EndProcess() {
  CloseStartupWindow();
  Ui::Application::Terminate();
}

void TFRM_Main::StartProgramAndEnd(std::wstring_view program) {
  Support::ExecSHProg(hwnd_, ProgramFolder() + std::wstring(program), L"");
  Ui::Application::Wait(500);
  EndProcess();
}

// ---------------------------------------------------------------------------
// Settings

void TFRM_Main::LoadSettings() {
  monitorSettings_.Load(*settings_, InstallIniName());
  CB_OETVAllCheck.SetChecked(monitorSettings_.oetvAllCheck);
  SetCheckTimerEnabled(true);
  triggerIndex_ = monitorSettings_.trig;
  backupDestination_ = monitorSettings_.backupFolder;

  BuildMailTree(OETV->Model(), mailFolders_, mailFolderListName_, mailFolderListCopyName_);
  try {
    LoadMailChecks(OETV->Model(), *settings_, monitorSettings_.oetvAllCheck);
  } catch (const Win32Error& error) {
    // Its new selection is in the settings object and reaches the disk with the next save.
    LogQuietly(L"Main:" + FromAnsi(error.what()));
  }

  LoadFixedTreeChecks(OESTV->Model(), *settings_, L"OESTV");
  LoadFixedTreeChecks(IETV->Model(), *settings_, L"IETV");
  CLB_Files.Clear();
  for (const std::wstring& file : LoadSpecifiedFiles(*settings_)) CLB_Files.Add(file);
  OESTV->Model().ExpandAll();
  IETV->Model().ExpandAll();
}

void TFRM_Main::SaveSettings() {
  monitorSettings_.backupFolder = Trim(EDT_BKFolder.Text());
  backupDestination_ = monitorSettings_.backupFolder;
  monitorSettings_.oetvAllCheck = CB_OETVAllCheck.Checked();
  monitorSettings_.Save(*settings_);
  // The two tree routines also write the file; a failure there is reported
  // by the write at the end, which carries everything.
  try {
    SaveMailChecks(OETV->Model(), *settings_);
  } catch (const Win32Error&) {
  }
  SaveFixedTreeChecks(OESTV->Model(), *settings_, L"OESTV");
  SaveFixedTreeChecks(IETV->Model(), *settings_, L"IETV");
  // A folder tree not built yet (it is built when the window opens) leaves "DRTVL1" and "DRTV" as they are.
  try {
    SaveFolderChecks(DRTV->Model(), *settings_);
  } catch (const Win32Error&) {
  }
  SaveSpecifiedFiles(SpecifiedFiles(), *settings_);
  WriteSettingsFile();
}

// The file on disk is replaced whole or not at all: when the disk is full the
// old file stays and the settings object keeps everything for the next save.
bool TFRM_Main::WriteSettingsFile() {
  try {
    settings_->UpdateFile();
    return true;
  } catch (const Win32Error& error) {
    LogQuietly(L"Main:" + FromAnsi(error.what()));
    return false;
  }
}

std::vector<std::wstring> TFRM_Main::SpecifiedFiles() const {
  std::vector<std::wstring> files;
  for (int i = 0; i < CLB_Files.Count(); ++i) files.push_back(CLB_Files.Item(i));
  return files;
}

// Provisional layout: the controls the settings file fills, until the
// settings window with its panes, toolbar and outlook bar is built.
void TFRM_Main::CreateSettingsControls() {
  const auto bounds = [this](int left, int top, int width, int height) {
    return RECT{Px(left), Px(top), Px(left + width), Px(top + height)};
  };
  const auto font = reinterpret_cast<WPARAM>(Ui::UiFont(Dpi()));

  OESTV = std::make_unique<CheckTreeView>(hwnd_, IDC_OESTV, bounds(8, 8, 200, 96));
  IETV = std::make_unique<CheckTreeView>(hwnd_, IDC_IETV, bounds(216, 8, 200, 96));
  OETV = std::make_unique<CheckTreeView>(hwnd_, IDC_OETV, bounds(8, 136, 310, 196));
  DRTV = std::make_unique<CheckTreeView>(hwnd_, IDC_DRTV, bounds(328, 136, 310, 196), true);
  for (const CheckTreeView* tree : {OESTV.get(), IETV.get(), OETV.get(), DRTV.get()})
    SendMessageW(tree->Handle(), WM_SETFONT, font, FALSE);

  const auto fill = [](CheckTreeModel& tree, const wchar_t* root, std::initializer_list<const wchar_t*> children) {
    const auto top = tree.AddChild(CheckTreeModel::kNoNode, root, CheckTreeModel::kNoBox);
    for (const wchar_t* child : children) tree.AddChild(top, child, CheckTreeModel::kUnchecked);
  };
  fill(OESTV->Model(), L"Outlook Express Setup", {L"アドレス帳", L"アカウント", L"ルール"});
  fill(IETV->Model(), L"Internet Explorer", {L"お気に入り", L"履歴", L"クッキー"});

  CB_OETVAllCheck.Create(hwnd_, IDC_OETVALLCHECK, L"常にすべてチェックする", {8, 112, 200, 20});
  CLB_Files.Create(hwnd_, IDC_FILES, {8, 340, 630, 100});
  LBL_Drive.Create(hwnd_, IDC_DRIVELABEL, L"バックアップドライブ", {8, 456, 112, 18});
  CBX_DRV.Create(hwnd_, IDC_DRIVES, {120, 452, 120, 200});
  EDT_BKFolder.Create(hwnd_, IDC_BKFOLDER, L"", {250, 452, 340, 22});
  BTN_BKFolder.Create(hwnd_, IDC_BKFOLDERBUTTON, L"...", {594, 452, 44, 22});
  // Until the start is over the destination is shown in the folder field.
  CBX_DRV.Hide();
  SB.Create(hwnd_, IDC_STATUS);
}

// ---------------------------------------------------------------------------
// Running

void TFRM_Main::SetUpTrayIcon() {
  const int size = GetSystemMetrics(SM_CXSMICON);
  std::vector<HICON> still;
  for (UINT id : {IDI_TRAY_WATCH, IDI_TRAY_STOP, IDI_TRAY_COPY}) {
    trayImages_.push_back(Ui::LoadIconResource(id, size));
    still.push_back(trayImages_.back().Get());
  }
  std::vector<HICON> frames;
  for (UINT id : {IDI_TRAY_ALERT1, IDI_TRAY_ALERT2}) {
    trayAnimation_.push_back(Ui::LoadIconResource(id, size));
    frames.push_back(trayAnimation_.back().Get());
  }
  trayIcon_.SetImages(std::move(still));
  trayIcon_.SetAnimationImages(std::move(frames));
  // Until monitoring runs the icon says it is not watching yet.
  trayIcon_.SetImageIndex(kTrayStopped);

  trayMenu_.AddItem(PMI_Stop, L"監視停止");
  ShowStopItem(MonitoringStatus(true));
  trayMenu_.AddItem(PMI_Now, L"今すぐ実行");
  trayMenu_.AddItem(PMI_Setting, L"設定");
  trayMenu_.AddSeparator();
  trayMenu_.AddItem(PMI_Exit, L"終了");
  trayIcon_.SetPopupMenu(trayMenu_.Handle());
  trayIcon_.OnMenuCommand = [this](UINT id) { TrayMenuCommand(id); };
  trayIcon_.OnDoubleClick = [this] { TrayDoubleClick(); };

  Ui::Application::SetIdleHandler([this] { ApplicationIdle(); });
}

// ---------------------------------------------------------------------------
// Worker starts

// A busy machine is left alone; the next tick or change tries again.
void TFRM_Main::RequestWorkerStart() {
  WorkerGateState state;
  state.workerRunning = FindWindowW(kWorkerWindowClass, kWorkerWindowTitle) != nullptr;
  state.shutdownPending = shutdown_;
  state.cpuOption = monitorSettings_.cpu;
  if (WorkerStartAllowed(state, *processorLoad_)) StartWorkerDirectly();
}

void TFRM_Main::StartWorkerDirectly() { Support::ExecSHProg(hwnd_, ProgramFolder() + kTransferProgram, L""); }

// ---------------------------------------------------------------------------
// Attention state

void TFRM_Main::EnterAttentionState(std::wstring_view text) {
  SB.SetText(text);
  trayIcon_.SetAnimated(true);
  trayIcon_.SetHint(kHintAttention);
}

// The hint and the still image come back with the resume that follows.
void TFRM_Main::LeaveAttentionState() { trayIcon_.SetAnimated(false); }

// While the user is asked to look at the settings, the worker's progress
// and the end of its pass leave the hint alone: "監視中" would hide the
// problem, and an error's hint would last only until the pass ends.
void TFRM_Main::SetStatusHint(std::wstring_view hint) {
  if (!InAttentionState()) trayIcon_.SetHint(hint);
}

bool TFRM_Main::MonitoringActive() const { return watcher_ && watcher_->Active(); }

void TFRM_Main::ShowMonitoringStatus(bool active) {
  const TrayStatus status = MonitoringStatus(active);
  ShowStopItem(status);
  trayIcon_.SetHint(status.hint);
  trayIcon_.SetImageIndex(status.image);
}

void TFRM_Main::ShowStopItem(const TrayStatus& status) {
  trayMenu_.SetCaption(PMI_Stop, status.menuCaption);
  trayMenu_.SetItemIcon(PMI_Stop, trayImages_[status.menuImage].Get());
}

// Rebuilds the watch list and resumes monitoring when resumeRequest_ is set.
void TFRM_Main::ApplicationIdle() {
  if (!resumeRequest_) return;
  Repaint();
  SetCheckTimerEnabled(true);
  resumeRequest_ = false;
  BuildWatchList();
  watcher_->SetActive(true);
  const TrayStatus watching = MonitoringStatus(true);
  ShowStopItem(watching);
  if (IsBackupFolder(backupDestination_)) {
    trayIcon_.SetHint(watching.hint);
    trayIcon_.SetImageIndex(watching.image);
  } else {
    trayIcon_.SetHint(kHintDestinationUnconfirmed);
    trayIcon_.SetImageIndex(kTrayStopped);
  }
}

// Nothing is shown for an unexpected error: monitoring is rebuilt at the next idle moment.
void TFRM_Main::ApplicationException(const std::exception& error) {
  resumeRequest_ = true;
  LogQuietly(L"Main:" + FromAnsi(error.what()));
}

void TFRM_Main::TrayMenuCommand(UINT id) {
  switch (id) {
    case PMI_Stop:
      PMI_StopClick();
      break;
    case PMI_Now:
      PMI_NowClick();
      break;
    case PMI_Setting:
      PMI_SettingClick();
      break;
    case PMI_Exit:
      PMI_ExitClick();
      break;
    default:
      break;
  }
}

// Change notifications off and on. The check timer runs on either way: it
// still spools one location per tick and requests worker starts.
void TFRM_Main::PMI_StopClick() {
  if (!watcher_) return;
  watcher_->SetActive(!watcher_->Active());
  ShowMonitoringStatus(watcher_->Active());
}

// Run now. Empty until run-now is built.
void TFRM_Main::PMI_NowClick() {}

// Opens the settings window. Empty until the settings window is built.
void TFRM_Main::PMI_SettingClick() {}

void TFRM_Main::PMI_ExitClick() { OnClose(); }

void TFRM_Main::TrayDoubleClick() { PMI_SettingClick(); }

// Until the settings window is built this only shows the (empty) window.
void TFRM_Main::OpenSettingsWindow() {
  Show(SW_SHOW);
  SetForegroundWindow(hwnd_);
}

// ---------------------------------------------------------------------------
// Change monitoring and the spool

// What goes wrong while a change is handled goes where every unexpected error goes.
void TFRM_Main::SetUpWatcher() {
  watcher_ = std::make_unique<DirectoryWatcher>(
      [this](const std::wstring& directory, int) { WatcherChange(directory); },
      [](std::exception_ptr error) {
        try {
          std::rethrow_exception(error);
        } catch (...) {
          Ui::Application::HandleCurrentException();
        }
      });
}

// Leaves the watcher inactive; the idle handler activates it.
void TFRM_Main::BuildWatchList() {
  if (watcher_->Count() > 0) watcher_->Clear();
  watchList_.clear();
  const std::wstring spool = SpoolFolder();
  if (ForceDirectories(spool)) watchList_.push_back({spool, kSpoolFolderKind, false, WatchFilter::LastWrite});
  else Ui::ShowMessage(hwnd_, kSpoolFolderFailed, Ui::MessageIcon::Error);

  StringList storeFiles;
  for (const Toe5_FolderInfo& folder : mailFolders_) storeFiles.push_back(folder.fileName);
  std::vector<WatchLocation> locations = CollectWatchLocations(*settings_, storeFiles, mailFileList_);
  DropMissingLocations(locations);
  for (const WatchLocation& location : locations)
    watchList_.push_back({location.directory, location.kind, true, kLocationChanges});
  AddWatchListToWatcher();
}

// The watcher takes at most 64 entries. Refusing the whole list would leave
// nothing watched and the rebuild failing again at every idle moment; the
// entries beyond stay in the watch list, where the check timer and run-now
// reach them.
void TFRM_Main::AddWatchListToWatcher() {
  for (const WatchEntry& entry : watchList_) {
    try {
      watcher_->Add(entry);
    } catch (const WatchListError& error) {
      if (watcher_->Count() < DirectoryWatcher::kMaxEntries) throw;
      LogQuietly(L"Main:" + error.Message());
      return;
    }
  }
}

void TFRM_Main::WatcherChange(const std::wstring& directory) {
  if (InAttentionState() && IsBackupFolder(backupDestination_)) {
    resumeRequest_ = true;
    errorSeen_ = false;
    LeaveAttentionState();
  }
  if (SameText(directory, SpoolFolder())) {
    Ui::Application::ProcessMessages();
    if (monitorSettings_.now) RequestWorkerStart();
    return;
  }
  const auto entry = std::find_if(watchList_.begin(), watchList_.end(),
                                  [&](const WatchEntry& e) { return SameText(e.directory, directory); });
  if (entry == watchList_.end()) return;
  const int kind = entry->kind;
  SpoolLocation(entry->directory, kind);
  if (kind == kMailStoreKind) oeChanged_ = true;
}

// An entry still waiting for the worker already says everything: a burst of
// changes costs one entry.
void TFRM_Main::SpoolLocation(const std::wstring& directory, int kind) {
  if (kind == kSpoolFolderKind) return;  // not a protected location
  if (!IsBackupFolder(backupDestination_)) {
    EnterAttentionState(kBackupFolderMissing);
    return;
  }
  const std::wstring name = LocationEntryName(kind, directory, iniName_);
  if (!FileExists(SpoolFolder() + name))
    WriteSpoolEntry(name, LocationEntryLines(kind, directory, mailFileList_), EntryWrite::KeepExisting);
  if (monitorSettings_.now) RequestWorkerStart();
}

// A file on a drive that is not ready (a removable disk taken out) is passed
// over silently; one missing from a drive that is there is reported.
void TFRM_Main::SpoolFiles() {
  StringList taken;
  for (const std::wstring& file : LoadSpecifiedFiles(*settings_)) {
    if (file.empty() || !IsDriveReady(UpperCase(file.substr(0, 1))[0])) continue;
    if (FileExists(file)) taken.push_back(file);
    else EnterAttentionState(kSpecifiedFileMissing + ExtractFileName(file));
  }
  WriteSpoolEntry(EntryName(SpoolKind::SpecifiedFiles, iniName_), taken, EntryWrite::Replace);
}

// Only the standard IMEs' dictionaries are known; no path means no dictionary.
void TFRM_Main::SpoolUserDictionary() {
  if (!IsStandardIME()) return;
  const std::wstring dictionary = GetUserDicPath();
  if (dictionary.empty()) return;
  WriteSpoolEntry(EntryName(SpoolKind::UserDictionary, iniName_), {dictionary, GetCurrentIMEName()}, EntryWrite::Replace);
}

void TFRM_Main::SpoolRegistry(std::wstring_view item) {
  WriteSpoolEntry(EntryName(SpoolKind::Registry, item, iniName_), RegistryEntryLines(item), EntryWrite::Replace);
}

void TFRM_Main::SpoolMailRegistry() {
  if (SetupItemChecked(kAccountNode)) SpoolRegistry(L"Account");
  if (SetupItemChecked(kRulesNode)) SpoolRegistry(L"Rules");
}

void TFRM_Main::WriteSpoolEntry(std::wstring_view name, const StringList& lines, EntryWrite mode) {
  const std::wstring folder = SpoolFolder();
  ForceDirectories(folder);
  WriteEntry(folder, name, lines, mode);
}

bool TFRM_Main::SetupItemChecked(int node) const {
  const CheckTreeModel& tree = OESTV->Model();
  return node < tree.Count() && tree.State(tree.NodeAt(node)) == CheckTreeModel::kChecked;
}

// Runs with the interval "Time" when that is 1 ms or more. Enabling a timer
// that runs with that interval already keeps its count: frequent resumes must
// not keep putting the next tick off.
void TFRM_Main::SetCheckTimerEnabled(bool enabled) {
  const UINT interval = enabled && monitorSettings_.CheckTimerEnabled() ? static_cast<UINT>(monitorSettings_.time) : 0;
  if (interval == checkTimerInterval_) return;
  if (interval > 0) SetTimer(hwnd_, kCheckTimerId, interval, nullptr);
  else KillTimer(hwnd_, kCheckTimerId);
  checkTimerInterval_ = interval;
}

void TFRM_Main::OnTimer(UINT_PTR id) {
  if (id == kCheckTimerId) CheckTimerTimer();
}

// One location per tick, the specified files and the user dictionary once
// per cycle, so changes the watcher missed reach the backup all the same.
void TFRM_Main::CheckTimerTimer() {
  ++triggerIndex_;
  if (triggerIndex_ >= static_cast<int>(watchList_.size())) {
    triggerIndex_ = 1;
    SpoolFiles();
    SpoolUserDictionary();
  }
  if (triggerIndex_ >= 0 && triggerIndex_ < static_cast<int>(watchList_.size())) {
    const WatchEntry entry = watchList_[static_cast<size_t>(triggerIndex_)];
    SpoolLocation(entry.directory, entry.kind);
  }
  if (CB_OETVAllCheck.Checked() && oeChanged_) {
    BuildMailTree(OETV->Model(), mailFolders_, mailFolderListName_, mailFolderListCopyName_);
    LoadMailChecks(OETV->Model(), *settings_, true);
    oeChanged_ = false;
  }
  Sleep(200);
  RequestWorkerStart();
}

// ---------------------------------------------------------------------------
// Shutdown and exit

// The window goes with the application. A request during start-up only ends
// the application; the sequence stops and the window goes when the loop ends.
void TFRM_Main::OnClose() {
  if (startupRunning_) Ui::Application::Terminate();
  else Close(IDCANCEL);
}

// Enter and Esc in the settings window are the settings window's business, never an exit.
void TFRM_Main::OnOK() {}
void TFRM_Main::OnCancel() {}

void TFRM_Main::QueryEndSession() {
  // Stops further worker starts.
  shutdown_ = true;
  Ui::Application::ProcessMessages();
}

INT_PTR TFRM_Main::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_QUERYENDSESSION:
      QueryEndSession();
      return SetResult(TRUE);
    case WM_ENDSESSION:
      // Windows ends the process after this answer: leave as at a normal exit.
      if (wParam) OnClose();
      return SetResult(0);
    default:
      return Dialog::HandleMessage(message, wParam, lParam);
  }
}

void TFRM_Main::OnDestroy() {
  SetCheckTimerEnabled(false);
  if (watcher_) watcher_->SetActive(false);
  MME.Deactivate();
  SaveStateAtExit();
  trayIcon_.SetVisible(false);
  mailFolderList_.clear();
  mailFileList_.clear();
  Ui::Application::Terminate();
}

void TFRM_Main::SaveStateAtExit() {
  if (!settings_) return;
  const RECT rect = WindowRect();
  settings_->WriteInteger(L"Main", L"Top", rect.top);
  settings_->WriteInteger(L"Main", L"Left", rect.left);
  settings_->WriteInteger(L"Main", L"Trig", triggerIndex_);
  WriteSettingsFile();
  settings_.reset();
}
