#pragma once
// TFRM_Main, karumoa.exe's one window: hidden while the monitor sits in the
// notification area, shown as the settings window. It owns the whole
// monitoring state. Its creation handler runs the start-up sequence.
#include <windows.h>

#include <array>
#include <exception>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ChannelStatus.h"
#include "CheckTreeView.h"
#include "Controls.h"
#include "Dialog.h"
#include "DirectoryWatcher.h"
#include "DriveCombo.h"
#include "ImageList.h"
#include "IniFile.h"
#include "MemoryMap.h"
#include "PopupMenu.h"
#include "ProcessorLoad.h"
#include "Settings.h"
#include "StartupArgs.h"
#include "TrayIcon.h"
#include "SpoolEntry.h"
#include "WatchList.h"
#include "uoexpress.h"

class TFRM_Logo;

class TFRM_Main : public Ui::Dialog {
 public:
  explicit TFRM_Main(ArgumentList arguments);
  ~TFRM_Main() override;

  // Makes the hidden window; the start-up sequence runs while it is made and
  // may end the application (Ui::Application::Terminated()).
  void Create();
  // The settings window ("/SETUP", tray "設定", double click on the tray icon).
  void OpenSettingsWindow();

  // The settings file: fills the monitor's settings and the settings window
  // from the open settings object / writes them into it and to disk.
  void LoadSettings();
  void SaveSettings();

  // Tray menu commands.
  enum : UINT { PMI_Stop = 1001, PMI_Now, PMI_Setting, PMI_Exit };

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
  void TakeFirstCpuReading();
  void PrepareToolbarImages();
  void InstallErrorHandler();
  void PrepareSpoolAndNames();
  bool SettingsFileExists() const;
  void FirstRunStart();
  void ShowStartupWindow();
  void SetStartupText(std::wstring_view text);
  void OpenTransferChannel();
  void ActivateTransferChannel();
  // The worker's messages: progress, errors and the end of its pass.
  void MMEUpdate(int slot);
  void OpenSettingsFile();
  bool CheckDestinationAtStart();
  void WriteIdentityFile();
  void DeleteOldRegistrySnapshots();
  void WriteStartupSpoolEntries();
  void StartTransfer();
  void PrepareMonitorMode();
  void FinishStartup();
  // Ends the process from a start-up branch.
  void EndProcess();
  // Starts a program of the program folder, gives it 500 ms and ends the process.
  void StartProgramAndEnd(std::wstring_view program);
  // True (and the start-up window closed) when the application was ended while messages ran.
  bool StartupCancelled();
  void CloseStartupWindow();

  // Backup destination at start-up.
  void ChooseFirstBackupDrive();
  void StoreFirstBackupDrive();
  bool AcceptsForeignBackup();
  std::wstring CreateBackupIdentity();
  bool SearchForBackup();
  void UseFoundBackup(const std::wstring& folder);
  // Warning boxes of start-up sit above the start-up window.
  HWND StartupOwner() const;

  // Settings window controls.
  void CreateSettingsControls();
  std::vector<std::wstring> SpecifiedFiles() const;
  bool WriteSettingsFile();

  // Worker starts. The gate lets a start through only when no worker runs,
  // no shutdown is pending and, with "CPU" on, the processor load is at most
  // 80 percent; callers: the check timer and, with "Now", the change handler.
  void RequestWorkerStart();
  // The end of start-up and run-now start the worker without the gate.
  void StartWorkerDirectly();

  // A problem the user has to look at: status line text, animated tray icon,
  // hint "設定を確認してください。". Left when the destination is confirmed
  // again or the settings window is closed; the hint and still image come
  // back with the next resume.
  void EnterAttentionState(std::wstring_view text);
  void LeaveAttentionState();
  bool InAttentionState() const { return trayIcon_.Animated(); }

  // Change monitoring and the spool. The watch list is the spool folder
  // (entry 0) and the protected locations; the watcher holds as many of
  // them as it can watch, the check timer goes through all of them.
  void SetUpWatcher();
  void BuildWatchList();
  void AddWatchListToWatcher();
  void WatcherChange(const std::wstring& directory);
  void SpoolLocation(const std::wstring& directory, int kind);
  void SpoolFiles();
  void SpoolUserDictionary();
  void SpoolRegistry(std::wstring_view item);
  // "Account" and "Rules" when their setup nodes are checked.
  void SpoolMailRegistry();
  void WriteSpoolEntry(std::wstring_view name, const StringList& lines, EntryWrite mode);
  bool SetupItemChecked(int node) const;
  void SetCheckTimerEnabled(bool enabled);
  void CheckTimerTimer();

  // Running.
  void SetUpTrayIcon();
  // Change notifications on or off.
  bool MonitoringActive() const;
  // Hint, image and menu item of monitoring on or off.
  void ShowMonitoringStatus(bool active);
  // The menu item "監視停止"/"監視開始" with its picture.
  void ShowStopItem(const TrayStatus& status);
  // The hint, unless the attention state holds it.
  void SetStatusHint(std::wstring_view hint);
  void ApplicationIdle();
  void ApplicationException(const std::exception& error);
  void TrayMenuCommand(UINT id);
  void PMI_StopClick();
  void PMI_NowClick();
  void PMI_SettingClick();
  void PMI_ExitClick();
  void TrayDoubleClick();

  // Shutdown and exit.
  void QueryEndSession();
  void SaveStateAtExit();

  std::wstring SettingsFileName() const;
  static std::wstring InstallIniName();

  ArgumentList arguments_;

  // Names fixed at start-up.
  std::wstring channelName_;
  std::wstring iniName_;
  std::wstring backupDestination_;
  std::wstring backupIdentity_;
  std::wstring mailFolderListName_;
  std::wstring mailFolderListCopyName_;

  // The settings file, open for the whole run, and the monitor's values from it.
  std::unique_ptr<IniFile> settings_;
  MonitorSettings monitorSettings_;
  int triggerIndex_ = 1;
  UINT checkTimerInterval_ = 0;  // 0 while the check timer is off

  // Flags.
  bool startupRunning_ = false;
  bool silentStart_ = false;
  bool resumeRequest_ = false;
  bool errorSeen_ = false;
  bool transferDone_ = false;
  bool oeChanged_ = false;
  bool afterRunNow_ = false;
  bool shutdown_ = false;

  // What the worker reported last ("M" payload); empty after its pass.
  std::wstring lastProgressText_;

  // Lists of the mail source, filled by the watch list.
  std::vector<std::wstring> mailFolderList_;
  std::vector<std::wstring> mailFileList_;

  // The watch list, entry 0 the spool folder while it could be created.
  std::vector<WatchEntry> watchList_;

  // Settings window pictures: the toolbar lists and the four pane pictures
  // (specified files, folders, Internet Explorer, Outlook Express).
  Ui::ImageList toolbarImages_;
  Ui::ImageList toolbarShadowImages_;
  std::array<ScopedIcon, 4> panelPictures_;

  std::unique_ptr<TFRM_Logo> logo_;
  std::unique_ptr<class ProcessorLoad> processorLoad_;  // "class": <windows.h> has an enumerator of that name

  // The transfer channel to the copy worker.
  MemMapEvt MME;

  // Settings window controls whose state the settings file holds. Their
  // layout is provisional until the settings window is built.
  std::unique_ptr<CheckTreeView> OESTV;  // Outlook Express setup items
  std::unique_ptr<CheckTreeView> IETV;   // Internet Explorer items
  std::unique_ptr<CheckTreeView> OETV;   // mail folders
  std::unique_ptr<CheckTreeView> DRTV;   // folders
  Ui::CheckBox CB_OETVAllCheck;
  Ui::ListBox CLB_Files;
  Ui::Label LBL_Drive;
  Ui::DriveCombo CBX_DRV;
  Ui::Edit EDT_BKFolder;
  Ui::Button BTN_BKFolder;
  Ui::StatusBar SB;
  Toe5_FolderList mailFolders_;

  // The tray icon goes first, before the icons and the menu it shows.
  std::vector<ScopedIcon> trayImages_;
  std::vector<ScopedIcon> trayAnimation_;
  Ui::PopupMenu trayMenu_;
  Ui::TrayIcon trayIcon_;

  // Last, so it goes first: no change is reported to a half-destroyed window.
  std::unique_ptr<DirectoryWatcher> watcher_;
};
