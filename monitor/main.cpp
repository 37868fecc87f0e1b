#include "main.h"

#include <shellapi.h>

#include "AnsiText.h"
#include "Application.h"
#include "FileSystem.h"
#include "KarumoaCommon.h"
#include "RegisteredProgram.h"
#include "SupportLib.h"
#include "logo.h"
#include "resource.h"

namespace {

constexpr wchar_t kMainClassName[] = L"TFRM_Main";
constexpr int kClientWidth = 646;  // the settings window, design pixels
constexpr int kClientHeight = 514;
constexpr int kToolbarImageSize = 32;

// Toolbar images 0-9 as the settings window uses them; the registered
// browser and mail programs' icons follow as 10 and 11.
constexpr UINT kToolbarIcons[] = {IDI_TB_NOW,   IDI_TB_OPTION, IDI_TB_WIZARD,  IDI_TB_OPTIMIZE, IDI_TB_HELP,
                                  IDI_PN_FILES, IDI_PN_DRIVE,  IDI_PN_FOLDERS, IDI_PN_BROWSER,  IDI_PN_MAIL};
// Pane pictures: specified files, folders, Internet Explorer, Outlook Express.
constexpr int kPanelPictureIndexes[] = {5, 7, 8, 9};

// Logging must never add a failure of its own to the one being logged.
void LogQuietly(std::wstring_view text) noexcept {
  try {
    WriteLog(text);
  } catch (...) {
  }
}

// The first icon of a program file; the system's application icon when the
// file has none (or there is no such program), so the list keeps its order.
Ui::UniqueIcon ProgramIcon(const std::wstring& file) {
  HICON large = nullptr;
  if (!file.empty() && ExtractIconExW(file.c_str(), 0, &large, nullptr, 1) > 0 && large) return Ui::UniqueIcon(large);
  return Ui::UniqueIcon(CopyIcon(LoadIconW(nullptr, IDI_APPLICATION)));
}

}  // namespace

TFRM_Main::TFRM_Main(ArgumentList arguments)
    : Dialog(Options{kMainClassName, 0, LoadIconW(Ui::Application::Instance(), MAKEINTRESOURCEW(IDI_KARUMOA)), L"",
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
  SetUpTrayIcon();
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
// only makes the later ones meaningful. Empty until the meter component lands.
void TFRM_Main::TakeFirstCpuReading() {}

void TFRM_Main::PrepareToolbarImages() {
  const int size = Px(kToolbarImageSize);
  toolbarImages_.Create(size, 12);
  toolbarShadowImages_.Create(size, 12);
  toolbarImages_.SetBackgroundColor(GetSysColor(COLOR_BTNFACE));
  toolbarShadowImages_.SetBackgroundColor(GetSysColor(COLOR_BTNSHADOW));
  for (UINT id : kToolbarIcons) {
    const Ui::UniqueIcon icon = Ui::LoadIconResource(id, size);
    toolbarImages_.AddIcon(icon.Get());
    toolbarShadowImages_.AddIcon(icon.Get());
  }
  for (const wchar_t* name : {L"IEExec", L"OutlookExec"}) {
    const Ui::UniqueIcon icon = ProgramIcon(RegisteredProgramFile(Support::GetRegFolder(name), EnvironmentValue));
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
  ForceDirectories(GetDataFolder() + L"spool\\");
  mailFolderList_.clear();
  mailFileList_.clear();
  iniName_ = Support::GetINIFName();
  identityFileName_ = iniName_ + L".BID";
}

std::wstring TFRM_Main::SettingsFileName() const { return GetDataFolder() + iniName_ + L".ini"; }

bool TFRM_Main::SettingsFileExists() const { return FileExists(SettingsFileName()); }

// The first run without a settings file hands over to the wizards; until that
// branch is built the monitor only notes it and ends.
void TFRM_Main::FirstRunStart() {
  LogQuietly(L"Main:設定ファイルがありません。終了します。");
  EndProcess();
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

// Opens the shared-memory channel under channelName_. Empty until the channel component lands.
void TFRM_Main::ActivateTransferChannel() {}

void TFRM_Main::OpenSettingsFile() { settings_ = std::make_unique<IniFile>(SettingsFileName()); }

// Fills the monitor's settings and the settings window from settings_. Empty
// until the settings are built.
void TFRM_Main::LoadSettings() {}

// Checks the backup destination and its identity; false when the process
// ends instead. Until the destination checks are built every start continues.
bool TFRM_Main::CheckDestinationAtStart() { return true; }

// Writes the backup identity file into the destination. Empty until the
// destination checks are built.
void TFRM_Main::WriteIdentityFile() {}

// The registry exports of an earlier run of this Windows version are made
// again by this run; only a folder that carries this user's identity is touched.
void TFRM_Main::DeleteOldRegistrySnapshots() {
  if (backupDestination_.empty()) return;
  const std::wstring folder = IncludeTrailingBackslash(backupDestination_) + L"karumoa\\" + iniName_ + L"\\Reg\\" +
                              GetOSVersionText();
  if (DirectoryExists(folder)) DeleteRegFiles(folder);
}

// The account, rules, files, user dictionary and registry entries of every
// start. Empty until the spool is built.
void TFRM_Main::WriteStartupSpoolEntries() {}

void TFRM_Main::StartTransfer() { Support::ExecSHProg(hwnd_, ProgramFolder() + L"Transfer.exe", L""); }

// Puts the destination into the settings window's drive box instead of its
// folder field and makes the files list a drop target. Empty until the
// settings window is built.
void TFRM_Main::PrepareMonitorMode() {}

void TFRM_Main::FinishStartup() {
  trayIcon_.SetHint(L"準備中");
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
  trayMenu_.AddItem(PMI_Now, L"今すぐ実行");
  trayMenu_.AddItem(PMI_Setting, L"設定");
  trayMenu_.AddSeparator();
  trayMenu_.AddItem(PMI_Exit, L"終了");
  trayIcon_.SetPopupMenu(trayMenu_.Handle());
  trayIcon_.OnMenuCommand = [this](UINT id) { TrayMenuCommand(id); };
  trayIcon_.OnDoubleClick = [this] { TrayDoubleClick(); };

  Ui::Application::SetIdleHandler([this] { ApplicationIdle(); });
}

// Rebuilds the watch list and resumes monitoring when resumeRequest_ is set.
// Empty until monitoring is built.
void TFRM_Main::ApplicationIdle() {}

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

// Switches monitoring off and on. Empty until monitoring is built.
void TFRM_Main::PMI_StopClick() {}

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
  try {
    settings_->UpdateFile();
  } catch (const std::exception& error) {
    LogQuietly(L"Main:" + FromAnsi(error.what()));
  }
  settings_.reset();
}
