#pragma once
// Change monitoring and the spool: what the monitor watches, and the spool
// entries it writes for the copy worker.
//
// The watch list is the spool folder (entry 0, while it could be made) and
// the protected locations of the settings file (WatchList.h). The directory
// watcher holds as many of them as it can watch; the check timer goes
// through all of them, one per tick. A change in a location writes its
// entry unless one still waits for the worker (a burst of changes costs one
// entry); the specified files (F), the user dictionary (U) and the registry
// snapshots (R) are written afresh at start-up and, F and U, once per cycle
// of the check timer; a verify entry (V) asks the worker to read the backup
// back.
//
// What needs the monitor around it goes through SpoolHost, so the spooler
// is tested without windows.
#include <exception>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "CheckTreeModel.h"
#include "DirectoryWatcher.h"
#include "SpoolEntry.h"
#include "WatchList.h"

class MonitorSettingsFile;

class SpoolHost {
 public:
  // The backup destination is this user's backup folder now.
  virtual bool DestinationConfirmed() = 0;
  // Something the user has to look at: the attention state with this text.
  virtual void ReportProblem(std::wstring_view text) = 0;
  // A worker start through the gate (no worker running, no shutdown, load).
  virtual void RequestWorkerStart() = 0;
  // Lets pending window messages run.
  virtual void LetMessagesRun() = 0;
  // Called at every change the watcher reports, before it is handled.
  virtual void ChangeSeen() = 0;
  // The mail store changed since the last tick: rebuild the mail tree when
  // the settings ask for every mail folder; true when it was rebuilt.
  virtual bool RefreshMailTree() = 0;
  // The check timer went once through the whole watch list (a verify may be due, VerifySchedule.h).
  virtual void CheckCycleCompleted() = 0;
  // The spool folder cannot be made: the user is told.
  virtual void SpoolFolderUnavailable() = 0;
  // What went wrong while a change was handled, or while waiting for changes.
  virtual void ReportError(std::exception_ptr error) = 0;

 protected:
  ~SpoolHost() = default;
};

class Spooler {
 public:
  // The settings file must outlive the spooler.
  Spooler(SpoolHost& host, const MonitorSettingsFile& settings, std::wstring iniName);
  Spooler(const Spooler&) = delete;
  Spooler& operator=(const Spooler&) = delete;

  // Builds the watch list afresh from the settings file (storeFiles: the
  // .dbx names of the mail store's folders) and gives the watcher what it
  // can take; the watcher is left inactive.
  void BuildWatchList(const StringList& storeFiles);
  const std::vector<WatchEntry>& WatchList() const { return watchList_; }
  // The mail store's files the watch list protects ("Folders.dbx" and the checked folders' files).
  const StringList& MailFiles() const { return mailFiles_; }
  // Change notifications on or off. A folder the watcher cannot watch is
  // logged the first time and left to the check timer; the rest are watched.
  void SetWatching(bool on);
  bool Watching() const { return watcher_.Active(); }

  // A change in a watched folder (the watcher calls it; so can tests).
  void OnChange(const std::wstring& directory);
  // The entry of one location of the watch list, by the entry's tag (nothing
  // for the spool folder's).
  void SpoolLocation(const std::wstring& directory, int tag);
  // F: the specified files that exist. A file on a drive that is not ready
  // (a removable disk taken out) is passed over silently; one missing from a
  // drive that is there is reported.
  void SpoolSpecifiedFiles();
  // U: only the standard IMEs' dictionaries are known; none, no entry.
  void SpoolUserDictionary();
  // R: one registry item.
  void SpoolRegistry(std::wstring_view item);
  // V: read back the whole backup (kVerifyAll) or one protected folder's;
  // an entry still waiting stays as it is.
  void SpoolVerify(std::wstring_view scope);
  // The entries of every start (and of run-now): "Account" and "Rules" when
  // their nodes of the mail setup tree are checked, F, U and the system's
  // registry items. An entry that cannot be written is logged and the rest
  // go on; the next change or tick writes to the spool again.
  void WriteStartupEntries(const CheckTreeModel& mailSetup);
  // Its two parts, which a run-now writes with its own progress texts between.
  void WriteMailRegistryEntries(const CheckTreeModel& mailSetup);
  void WriteSystemEntries();

  // One tick of the check timer: the next location of the watch list, and
  // at the end of a cycle F and U; then a worker start is requested, also
  // when the tick failed (the error is passed on). A tick that comes while
  // one runs (a message box lets the timer fire) is left out.
  void CheckTimerTick();
  // The place of the last tick in the watch list (stored as "Trig").
  int TriggerIndex() const { return triggerIndex_; }
  void SetTriggerIndex(int index) { triggerIndex_ = index; }

 private:
  void WriteSpoolEntry(std::wstring_view name, const StringList& lines, EntryWrite mode);
  void AddWatchListToWatcher();
  void AdvanceTick();
  void LogUnwatchedFolders();

  SpoolHost& host_;
  const MonitorSettingsFile& settings_;
  std::wstring iniName_;
  std::vector<WatchEntry> watchList_;
  StringList mailFiles_;  // the mail files of the O entry, from the watch list
  int triggerIndex_ = 1;
  bool mailStoreChanged_ = false;
  bool inTick_ = false;
  std::set<std::wstring> unwatchedLogged_;  // upper case, logged while they cannot be watched
  DirectoryWatcher watcher_;  // last: no change reaches a half-destroyed spooler
};
