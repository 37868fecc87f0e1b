#pragma once
// MonitorForm (window class TFRM_Main), karumoa.exe's one window: hidden while the monitor sits in the
// notification area, shown as the settings window. A thin form: it runs the
// start-up sequence and carries out what the windowless parts decide —
// StartupDestination (the destination and identity at start-up), Spooler
// (change monitoring, spool entries, check timer), MonitorStatus (tray and
// status line), the worker gate, and for the settings window CommitSettings
// (OK and Cancel), the file drop rules, the size figures and their meter and
// the auto-hide sampler — by answering their host interfaces with its
// dialogs, its tray icon and its timers. MonitorForm.cpp holds the start-up and the
// monitoring, SettingsWindow.cpp the settings window.
#include <windows.h>

#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "settings/AutoHide.h"
#include "BackgroundWork.h"
#include "Dialog.h"
#include "DRTVMakeup.h"
#include "FileDropTarget.h"
#include "MemoryMap.h"
#include "Messages.h"
#include "tray/MonitorTray.h"
#include "optimize/Optimize.h"
#include "runnow/RunNowWait.h"
#include "settings/OptionSettings.h"
#include "ProcessorLoad.h"
#include "settings/SettingsCommit.h"
#include "settings/SettingsControls.h"
#include "settings/SettingsFile.h"
#include "settings/SizeMeter.h"
#include "spool/Spooler.h"
#include "startup/StartupArgs.h"
#include "startup/StartupDestination.h"
#include "tray/TrayStatus.h"
#include "uoexpress.h"

class TFRM_Logo;
class TFRM_Msg;
class TFRM_NowDlg;
class TFRM_Opt;

class MonitorForm : public Ui::Dialog,
                  private StartupHost,
                  private SpoolHost,
                  private StatusView,
                  private CommitHost,
                  private CancelDeliveryHost {
 public:
  explicit MonitorForm(ArgumentList arguments);
  ~MonitorForm() override;

  // Makes the hidden window; the start-up sequence runs while it is made and
  // may end the application (Ui::Application::Terminated()).
  void Create();
  // The settings window ("/SETUP", tray "設定", double click on the tray
  // icon): monitoring stops while it is open. It opens in steps with the
  // waiting messages answered between them, so the wait window moves and
  // nothing holds the thread up for long; the folder tree and the figures
  // follow after it shows.
  void OpenSettingsWindow();
  // The settings window at the end of the setup wizard ("/SETUP"): once the
  // user leaves it with OK, everything it protects is backed up at once.
  void OpenSettingsWindowAfterSetup();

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
  void OnCommand(UINT id, UINT code, HWND control) override;
  void OnShow() override;
  INT_PTR HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  static constexpr UINT_PTR kCheckTimerId = 1;
  static constexpr UINT_PTR kAutoHideTimerId = 2;
  static constexpr UINT_PTR kDeferredStartTimerId = 3;
  static constexpr UINT_PTR kCancelDeliveryTimerId = 4;
  // The size meter has results or progress to show.
  static constexpr UINT kSizesMeasured = Ui::kFirstProgramMessage + 1;
  // The folders of the folder tree have been read from the disk.
  static constexpr UINT kFoldersListed = Ui::kFirstProgramMessage + 2;
  // The settings window has been shown: its figures are asked for.
  static constexpr UINT kWindowShown = Ui::kFirstProgramMessage + 3;

  // Start-up sequence, in its order.
  void RunStartupSequence();
  void WaitAsRequested();
  void ShowStartupWindow();
  void SetStartupText(std::wstring_view text);
  void OpenTransferChannel();
  // At start-up: a file that cannot be read ends the process with a message.
  void OpenSettingsFile();
  // The file from disk (Win32Error when it cannot be read; null when the
  // application ends meanwhile), and the spooler over it.
  std::unique_ptr<MonitorSettingsFile> ReadSettingsFile();
  void UseSettingsFile(std::unique_ptr<MonitorSettingsFile> settings);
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
  // Lets the messages run between the longer steps of start-up, so that its
  // window answers; false (as StartupCancelled) when the application ended meanwhile.
  bool LetStartupMessagesRun();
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
  // A start held back because a worker ran is made once that worker has gone:
  // through the gate again, or, for run-now and the first backup, without it.
  enum class PendingStart { None, Gated, Direct };
  void DeferStart(PendingStart start);
  void DeferredStartLook();
  // A worker's window or its one-instance lock is there.
  bool WorkerRunning() override;
  void LetMessagesRun() override;
  void ChangeSeen() override;
  bool RefreshMailTree() override;
  // Every [Verify] "Days" days the worker reads the backup back (VerifySchedule.h).
  void CheckCycleCompleted() override;
  void SpoolFolderUnavailable() override;
  void ReportError(std::exception_ptr error) override;

  // CommitHost
  void BeginCommit() override;
  bool DestinationDriveReady() override;
  bool NotifyWhenOverAllowance() override { return options_.information; }
  DestinationSpace MeasureSpace() override;
  void RestoreStoredDestination() override;
  void ShowWaitWindow() override;
  void CloseWaitWindow() override;
  bool Ask(CommitQuestion question) override;
  void Tell(CommitMessage message) override;
  void RequestResume() override { resumeRequest_ = true; }
  void HideWindow() override;
  void ClearStatus() override { controls_.SetStatusText(L""); }
  bool CreateBackupFolder() override;
  void WriteIdentityFile() override;
  void StartSetupWizard() override;
  void EndMonitor() override;

  // StatusView
  void ShowHint(std::wstring_view hint) override { tray_.SetHint(hint); }
  void ShowImage(TrayImage image) override { tray_.SetImage(image); }
  void ShowAnimation(bool animated) override { tray_.SetAnimated(animated); }
  void ShowStopItem(const TrayStatus& status) override { tray_.ShowStopItem(status); }
  void ShowStatusText(std::wstring_view text) override { controls_.SetStatusText(text); }

  // The end of start-up and run-now start the worker without the gate.
  void StartWorkerDirectly();
  // Without the gate as well, but after a worker still running has ended:
  // its one-instance lock would turn the new one away.
  void StartWorkerWhenFree();

  // What a full backup shows while it spools, and whether the user called it off.
  struct FullBackupView {
    std::function<void(std::wstring_view text)> show = [](std::wstring_view) {};
    std::function<bool()> cancelled = [] { return false; };
  };
  // Every protected location spooled once with fresh registry snapshots, and
  // a worker started for them (StartWorkerWhenFree): run-now, and the first
  // backup after the setup wizard. False when nothing was started (called
  // off before the start, or the application is ending).
  bool BackUpEverything(const FullBackupView& view);

  // CancelDeliveryHost: a cancelled run-now's request reaches its worker
  // from a timer (RunNowWait.h) while the window is the user's again.
  void Post(std::wstring_view text) override { MME.Post(text); }
  bool TerminateSeen() override { return status_.TerminateSeen(); }
  void DeliverCancel();
  void StopCancelDelivery();
  // The worker's messages: progress, errors and the end of its pass.
  void MMEUpdate(int slot);
  bool MonitoringActive() const { return spooler_ && spooler_->Watching(); }
  // Runs with the interval "Time" when that is 1 ms or more.
  void SetCheckTimerEnabled(bool enabled);
  // Runs with this interval; 0 or less stops it.
  void SetCheckTimerInterval(int interval);
  // Rebuilds the watch list and resumes monitoring when asked to.
  void ApplicationIdle();
  void ApplicationException(const std::exception& error);
  void TrayMenuCommand(UINT id);
  void PMI_StopClick();
  void PMI_NowClick();
  void PMI_BrowseClick();
  void PMI_SettingClick();
  void PMI_ExitClick();
  void QueryEndSession();
  void SaveStateAtExit();

  // The settings window (SettingsWindow.cpp).
  void CreateSettingsControls();
  void PlaceOnScreen();
  void WindowShown();
  void ShowDestinationDrive();
  // The folder tree is read from the disk on a thread of its own, so a large
  // My Documents never holds the window up: the tree is emptied, and filled
  // with its checks when the folders are in (FoldersListed); its figures
  // follow. What needs the tree waits for it (WaitForFolderTree).
  void ReloadFolderTree();
  void FoldersListed();
  bool FolderTreeReady() const { return !folderListing_.Pending(); }
  // False when the application ended meanwhile. The window paints but takes no input.
  bool WaitForFolderTree();
  // The three totals with the free space, and the four selections.
  void ShowTotals();
  void ShowDestinationSpace();
  void RefreshSelections();
  void MeasureMailSelection();
  void MeasureBrowserSelection();
  void MeasureFolderTotal();
  void MeasureFolderSelection();
  void MeasureFileSelection();
  void Measure(SizeFigure figure, SizeQuery query);
  void SizesArrived();
  // The status line tells what the window is reading or measuring, over its own text, until all is in.
  void ShowMeasuringProgress();
  // Waits for the figures asked for, the window still painting; false when the application ended meanwhile.
  bool WaitForSizes();
  long long GetDestinationFree();
  StringList StoreFiles() const;
  CommitOutcome Commit(CommitCaller caller);
  // The setup wizard run from the toolbar; false when it could not be started.
  bool RunSetupWizard();
  void StopAutoHide();

  // Events of the settings window.
  void OBButtonClick(int index);
  // A click in the mail tree or the setup tree.
  void MailTreesClick();
  void CB_OETVAllCheckClick();
  void BTN_ShowClick();
  void BTN_FolderAddClick();
  void BTN_FolderDelClick();
  void BTN_FileDelClick();
  void DFTDrop(const std::vector<std::wstring>& paths);
  void CBX_DRVChange();
  void BTN_OKClick() { Commit(CommitCaller::OkButton); }
  void BTN_CancelClick() { Commit(CommitCaller::CancelButton); }
  void TB_NowClick();
  void TB_OptionClick();
  void TB_WizClick();
  void TB_OptClick();
  // The optimizer (OptimizeWindow.cpp): the selection it works with, and its state for the auto-hide timer.
  OptimizeSelection CurrentOptimizeSelection();
  OptimizeDialogState OptimizeState() const;
  void CloseOptimizeDialog();
  void PMI_HelpClick(UINT id);
  void PMI_HomePageClick();
  void PMI_VersionClick();
  void IMG_LogoDblClick();
  // Run-now (the tool button and the tray item) lives on the commit (RunNow.cpp).
  void RunNow();
  friend class RunNowSession;
  // The help menu's "バックアップを照合": the worker reads the backup back
  // now, with the run-now dialog's progress and cancel (VerifyNow.cpp).
  void PMI_VerifyClick();
  friend class VerifyNowSession;
  // The auto-hide timer: started after a run-now or an optimization.
  void StartAutoHide();
  void TM_AutoHideTimer();
  bool OtherDialogOpen() const;

  static std::wstring InstallIniName();

  ArgumentList arguments_;
  std::wstring channelName_;
  std::wstring iniName_;

  // The settings file, open for the whole run, with the backup destination.
  std::unique_ptr<MonitorSettingsFile> settings_;
  std::unique_ptr<StartupDestination> destination_;
  UINT checkTimerInterval_ = 0;  // 0 while the check timer is off

  bool startupRunning_ = false;
  bool openingSettings_ = false;  // OpenSettingsWindow is between its steps
  bool resumeRequest_ = false;
  bool shutdown_ = false;
  PendingStart pendingStart_ = PendingStart::None;
  std::unique_ptr<CancelDelivery> cancelDelivery_;
  // Opened by "/SETUP" and not yet left with OK: the first backup is still to come.
  bool firstBackupDue_ = false;

  // The settings window's own values: the options it shows until it saves.
  MonitorOptions options_;
  // The user went back to the settings from OK (a run-now from the tray then leaves the window open).
  bool sentBackToSettings_ = false;
  AutoHideSampler autoHide_;
  std::unique_ptr<TFRM_Msg> waitWindow_;
  std::unique_ptr<TFRM_NowDlg> nowDlg_;  // while a run-now waits for the worker
  TFRM_Opt* optDlg_ = nullptr;           // while the optimizer is open
  SizeSources sizeSources_;
  std::unique_ptr<SizeMeter> sizes_;
  std::map<SizeFigure, long long> figures_;  // the figures shown, as measured last
  Ui::BackgroundResult<FolderTreeListing> folderListing_;
  Ui::FileDropTarget DFT;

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
