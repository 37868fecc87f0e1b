#pragma once
// TFRM_Main, karumoa.exe's one window: hidden while the monitor sits in the
// notification area, shown as the settings window. A thin form: it runs the
// start-up sequence and carries out what the windowless parts decide —
// StartupDestination (the destination and identity at start-up), Spooler
// (change monitoring, spool entries, check timer), MonitorStatus (tray and
// status line) and the worker gate — by answering their host interfaces
// with its dialogs, its tray icon and its timer.
#include <windows.h>

#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Dialog.h"
#include "MemoryMap.h"
#include "MonitorTray.h"
#include "ProcessorLoad.h"
#include "SettingsControls.h"
#include "SettingsFile.h"
#include "Spooler.h"
#include "StartupArgs.h"
#include "StartupDestination.h"
#include "TrayStatus.h"
#include "uoexpress.h"

class TFRM_Logo;

class TFRM_Main : public Ui::Dialog, private StartupHost, private SpoolHost, private StatusView {
 public:
  explicit TFRM_Main(ArgumentList arguments);
  ~TFRM_Main() override;

  // Makes the hidden window; the start-up sequence runs while it is made and
  // may end the application (Ui::Application::Terminated()).
  void Create();
  // The settings window ("/SETUP", tray "設定", double click on the tray icon).
  void OpenSettingsWindow();

  // The settings file: fills the monitor's state and the settings window
  // from the open settings object / writes them into it and to disk.
  void LoadSettings();
  void SaveSettings() override;

 protected:
  void OnInit() override;
  void OnClose() override;
  void OnOK() override;
  void OnCancel() override;
  void OnDestroy() override;
  void OnTimer(UINT_PTR id) override;
  INT_PTR HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  // Start-up sequence, in its order.
  void RunStartupSequence();
  void WaitAsRequested();
  void ShowStartupWindow();
  void SetStartupText(std::wstring_view text);
  void OpenTransferChannel();
  void OpenSettingsFile();
  void FinishStartup();
  // Carries out a start-up decision; false when the process ends instead.
  bool Proceed(StartupOutcome outcome);
  // Ends the process from a start-up branch.
  void EndProcess();
  // Ends the process after an error that keeps start-up from going on, with this text in an error box.
  void EndStartup(std::wstring_view text);
  // Starts a program of the program folder, gives it 500 ms and ends the process.
  void StartProgramAndEnd(std::wstring_view program);
  // True (and the start-up window closed) when the application was ended while messages ran.
  bool StartupCancelled();
  void CloseStartupWindow();
  // Warning boxes of start-up sit above the start-up window.
  HWND StartupOwner() const;

  // StartupHost
  wchar_t AskForBackupDrive() override;
  std::optional<WizardChoice> AskWhichWizard(bool foreignBackup) override;
  std::optional<std::wstring> ChooseBackupFolder(const std::vector<std::wstring>& found) override;
  bool AcceptForeignBackup() override;
  void ShowProgress(std::wstring_view text) override { SetStartupText(text); }
  void Wait(unsigned milliseconds) override;
  bool Ended() override;

  // SpoolHost
  bool DestinationConfirmed() override;
  void ReportProblem(std::wstring_view text) override { status_.EnterAttention(text); }
  // The gate lets a start through only when no worker runs, no shutdown is
  // pending and, with "CPU" on, the processor load is at most 80 percent.
  void RequestWorkerStart() override;
  // A start the gate held back because a worker ran is asked for again once
  // that worker's pass is over and its window has gone.
  void WorkerPassOver();
  void DeferredStartLook();
  void LetMessagesRun() override;
  void ChangeSeen() override;
  bool RefreshMailTree() override;
  void SpoolFolderUnavailable() override;
  void ReportError(std::exception_ptr error) override;

  // StatusView
  void ShowHint(std::wstring_view hint) override { tray_.SetHint(hint); }
  void ShowImage(TrayImage image) override { tray_.SetImage(image); }
  void ShowAnimation(bool animated) override { tray_.SetAnimated(animated); }
  void ShowStopItem(const TrayStatus& status) override { tray_.ShowStopItem(status); }
  void ShowStatusText(std::wstring_view text) override { controls_.SetStatusText(text); }

  // The end of start-up and run-now start the worker without the gate.
  void StartWorkerDirectly();
  // The worker's messages: progress, errors and the end of its pass.
  void MMEUpdate(int slot);
  bool MonitoringActive() const { return spooler_ && spooler_->Watching(); }
  // Runs with the interval "Time" when that is 1 ms or more.
  void SetCheckTimerEnabled(bool enabled);
  // Rebuilds the watch list and resumes monitoring when asked to.
  void ApplicationIdle();
  void ApplicationException(const std::exception& error);
  void TrayMenuCommand(UINT id);
  void PMI_StopClick();
  void PMI_NowClick();
  void PMI_SettingClick();
  void PMI_ExitClick();
  void QueryEndSession();
  void SaveStateAtExit();

  static std::wstring InstallIniName();

  ArgumentList arguments_;
  std::wstring channelName_;
  std::wstring iniName_;

  // The settings file, open for the whole run, with the backup destination.
  std::unique_ptr<MonitorSettingsFile> settings_;
  std::unique_ptr<StartupDestination> destination_;
  UINT checkTimerInterval_ = 0;  // 0 while the check timer is off

  bool startupRunning_ = false;
  bool resumeRequest_ = false;
  bool shutdown_ = false;
  bool startDeferred_ = false;  // a start was held back while a worker ran

  std::unique_ptr<TFRM_Logo> logo_;
  std::unique_ptr<class ProcessorLoad> processorLoad_;  // "class": <windows.h> has an enumerator of that name
  MemMapEvt MME;  // the transfer channel to the copy worker
  Toe5_FolderList mailFolders_;

  SettingsControls controls_;
  MonitorTray tray_;
  MonitorStatus status_;
  // Last, so it goes first: no change is reported to a half-destroyed window.
  std::unique_ptr<Spooler> spooler_;
};
