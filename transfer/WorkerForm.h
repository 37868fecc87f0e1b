#pragma once
// WorkerForm (window class TFRM_Main): the copy worker. It reads the settings, checks the backup
// destination, makes one pass over this user's spool entries, copies what
// they name into the user backup folder, reads the backup back when a
// verify entry asks for it (Verifier.h) and reports on the transfer channel.
// The application window (InstanceNames.h) tells the monitor that a worker runs; this hidden form receives the shutdown
// query and close requests.
#include <windows.h>

#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "FileCopy.h"
#include "MachineLoad.h"
#include "MemoryMap.h"
#include "Verifier.h"
#include "Window.h"

class WorkerForm : public Ui::CustomWindow, private CopyHost, private VerifyHost {
 public:
  WorkerForm();
  ~WorkerForm() override;

  // Settings file, destination, channel and masks; sets the abort flag when
  // there is nothing this run can do.
  void ReadSettings();
  bool Aborted() const { return flags_.abort; }
  void RunSpoolPass();
  // The end of the pass, posted twice: the channel keeps only the latest text.
  void PostTerminate();
  // The same after an unhandled error or a crash, without processing messages.
  void PostTerminateAfterFailure() noexcept;
  // Runs the pending window messages (channel updates, shutdown query);
  // rethrows what a handler could not deal with.
  void ProcessMessages() override;
  // An error that reached a window procedure; the next ProcessMessages rethrows it.
  void RecordError(const std::exception& error);

 protected:
  LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;

 private:
  void Post(std::wstring_view message) override;
  void Pause(DWORD ms) override;
  bool ConfirmSmallerCopy(const std::wstring& source) override;
  bool BusyWithOtherWork() override;
  bool MachineBusy() override;
  void ServeSpool() override;
  void Log(std::wstring_view text) override;

  void OnChannelUpdate(int slot);
#ifdef KARUMOA_TEST_HOOKS
  [[noreturn]] void RaiseFault();
#endif

  // The copies' entries in the order listed, then (withVerify) the verify entries.
  void ProcessEntries(const std::wstring& spoolFolder, bool withVerify);
  void HandleEntry(const std::wstring& path, std::wstring_view fileName);
  void HandleVerify(const std::wstring& path);
  void HandleMailStore();
  void HandleAddressBook();
  void HandleSpecifiedFiles();
  void HandleUserDic();
  void HandleBrowserFolder(ProtectedKind kind, std::wstring_view progress);
  void HandleDriveFolder();
  void HandleMyDocFolder();
  void HandleRegistry(bool netTrans);
  // The versions older than the kept days go, at most once a day.
  void SweepVersions();

  MemMapEvt channel_;
  WorkerFlags flags_;
  std::unique_ptr<CopySystem> system_;
  Copier copier_;
  Verifier verifier_;
  // The machine's load apart from the worker's own: its reading is no reason
  // to wait. The copy's pace and the verify share it; each reading measures
  // since the one before.
  MachineLoad load_{ReadSystemTimesBesidesThisProcess};
  bool cpuOption_ = true;     // "CPU": a busy machine holds the verify back
  std::wstring iniName_;
  std::wstring destination_;  // "BackupFolder" with a trailing backslash
  std::wstring userFolder_;   // the user backup folder (BackupLayout.h)
  Settings::VersionSettings versions_;
  StringList work_;           // lines of the entry being handled
  std::exception_ptr pendingError_;
  std::optional<ULONGLONG> passCountsPosted_;  // when the last "P" went out, until the next post
#ifdef KARUMOA_TEST_HOOKS
  std::wstring faultKind_, faultFile_;  // the test fault (kFaultVariable), when set
#endif
};
