#pragma once
// All copying of the worker: one procedure per file (CopyOne) with its two
// copy methods, the walk over protected folder trees (WalkTree, on the
// suite's one walker, TreeWalk.h) and the registry exports. A backup copy
// is only ever replaced by a complete copy that is on the disk and carries
// its source's time, in one step, so the backup holds the old copy or the
// new one at every moment, also after a power loss. A copy it displaces
// moves into Versions first (BackupVersions.h), when the kind keeps them:
// the old copy is under its name or in Versions at every moment. The
// retention of the versions (VersionRetention.h) runs from here too.
//
// The worker around the copying is a CopyHost (its channel, its messages,
// its pauses, the small-file question), the system under it a CopySystem;
// the tests give both their own.
#include <windows.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>

#include "CopyPace.h"
#include "CopyRules.h"
#include "PassTally.h"
#include "CopySystem.h"
#include "ProtectedKinds.h"
#include "SettingsSchema.h"
#include "TreeWalk.h"
#include "VersionRetention.h"

// The error posted when the backup destination fails the identity test or
// disappears during a pass.
inline constexpr wchar_t kNoDestinationText[] = L"バックアップ先が存在しません。 E:000";

// What the copying needs from the worker around it.
class CopyHost {
 public:
  virtual void Post(std::wstring_view message) = 0;
  virtual void ProcessMessages() = 0;
  // Waits ms, processing messages meanwhile: every pause of the copying.
  virtual void Pause(DWORD ms) = 0;
  // The small-file warning for this source; true when the user answers "はい".
  virtual bool ConfirmSmallerCopy(const std::wstring& source) = 0;
  // Whether the machine is busy with other work than the worker's own
  // (MachineLoad.h), whatever the "CPU" option: a copy then keeps its pauses.
  virtual bool BusyWithOtherWork() = 0;

 protected:
  ~CopyHost() = default;
};

// Flags that the worker's message handlers set while the copying runs.
struct WorkerFlags {
  bool shellCopyMode = false;  // "N" (a run-now): copy with the shell's file operation
  bool shutdown = false;       // Windows asked whether the session may end (cleared when it does not)
  bool cancel = false;         // the monitor asked to cancel
  bool abort = false;          // the pass must end (disk full, unusable or vanished destination)
};

class Copier {
 public:
  // Registry exports only start when the destination has more free bytes than this.
  static constexpr ULONGLONG kRegistryExportMinFree = 102399;

  Copier(CopyHost& host, WorkerFlags& flags, CopySystem& system);

  // The backup destination such as "D:\"; its drive is the one whose
  // capacity is checked, and its backup folder is never walked.
  void SetDestination(std::wstring destination);
  void SetSmallFileWarning(bool on) { smallFileWarning_ = on; }
  void SetMasks(const StringList& include, const StringList& exclude);
  // The names a walk of the mail store copies (letter case ignored).
  void SetNamedFiles(const StringList& names);
  // Previous versions as the settings have them, kept in the user backup
  // folder's Versions (userFolder with its trailing backslash).
  void SetVersions(const Settings::VersionSettings& versions, std::wstring userFolder);
  // Asks the destination's volume how finely it keeps file times and
  // starts counting the pass's copies (CopyPace.h, PassTally.h); once a pass.
  void BeginPass();
  // Posts the last counts of a long pass, so that they end at its totals.
  void EndPass();

  // Copies source over target; true on success and when there was nothing
  // to do (source missing or locked, the user kept the old copy). Messages
  // name the kind's copy code (ProtectedKinds.h).
  bool CopyOne(ProtectedKind kind, const std::wstring& source, const std::wstring& target);
  // CopyOne, but only when the copy is not unchanged (IsUnchanged).
  bool CopyIfChanged(ProtectedKind kind, const std::wstring& source, const std::wstring& target);
  // Copies what changed of the kind's tree (WalkModeOf) below sourceFolder
  // to the same paths below targetFolder.
  void WalkTree(ProtectedKind kind, const std::wstring& sourceFolder, const std::wstring& targetFolder);
  // Exports key into file (ExportRegKey) when the destination has room for it.
  void ExportRegistry(const std::wstring& key, const std::wstring& file);
  // While a log-off query is pending, up to Pauses::kLogOffAnswerMs, processing
  // messages: the session ends meanwhile, or the log-off is cancelled.
  void AwaitLogOffAnswer();

  // The durable replace, the one way a copy takes a target's place: the
  // finished temporary copy, on the disk with its source's time, replaces
  // target; a copy it displaces moves into Versions first when the kind
  // keeps versions and the file's newest version is older than the
  // settings' minutes. False when target keeps its old copy (the temporary
  // file is gone then).
  bool ReplaceCopy(ProtectedKind kind, const std::wstring& temporary, const std::wstring& target);
  // Deletes the versions older than the settings' days (none with 0); the
  // worker does this at the end of a pass, at most once a day.
  VersionRetention::Deleted DeleteExpiredVersions();
  // The time now in UTC, by the system's clock.
  UtcSeconds Now();

 private:
  // Whether a walk of the kind copies a changed file of this name.
  bool Selected(ProtectedKind kind, const std::wstring& name) const;
  // Announces a changed file and copies it when selected.
  void CopyChanged(ProtectedKind kind, const std::wstring& from, const std::wstring& to, const std::wstring& name,
                   bool selected);
  // A found file is done; the counts go out when due.
  void Tally(std::uint64_t bytes);
  bool CopyOnce(ProtectedKind kind, const std::wstring& source, const std::wstring& target);
  bool BlockCopy(ProtectedKind kind, const std::wstring& source, const std::wstring& target);
  // The block loop of BlockCopy; false when the copy cannot be used.
  bool CopyBlocks(HANDLE in, HANDLE out, const FileStamp& start);
  bool ShellCopy(ProtectedKind kind, const std::wstring& source, const std::wstring& target);
  // Gives the finished temporary copy its source's time and puts it on the disk.
  bool FinishTemporary(HANDLE file, const FILETIME& time);
  // Whether the copy at target, about to be displaced, becomes a version.
  bool MakesVersion(ProtectedKind kind, const std::wstring& target);
  void DiskFull();
  bool DestinationGone() const;
  // Over the allowance, the oldest versions go until the destination is
  // below it again; the message follows only when that is not enough.
  void CheckCapacity(std::wstring_view code);
  // How far the destination's used space is over the allowance; 0 when it is not.
  unsigned long long OverAllowance();
  bool FreeSpace(ULARGE_INTEGER& available, ULARGE_INTEGER& total) const;
  void Pause(DWORD ms);
  // One of the two pauses after a file, when the pace keeps them; without
  // it, messages are still looked at.
  void PauseAfterFile(DWORD ms);
  // Processes messages when the last look is kMessageIntervalMs ago; false
  // when the pass is to stop (cancel, abort).
  bool KeepResponsive();

  CopyHost& host_;
  WorkerFlags& flags_;
  CopySystem& system_;
  std::wstring destination_;
  std::wstring backupFolder_;
  TimeStep timeStep_ = TimeStep::Exact;
  bool smallFileWarning_ = true;
  Settings::VersionSettings versions_;
  std::wstring userFolder_;
  VersionRetention retention_{system_};
  std::wstring includeMasks_ = L"*\r\n";
  std::wstring excludeMasks_;
  std::unordered_set<std::wstring> namedFiles_;  // upper case
  ULONGLONG lastMessages_ = 0;
  CopyPace pace_;
  PassTally tally_;
  std::optional<long long> allowance_;  // the destination's, once a pass
  std::unique_ptr<char[]> buffer_;      // the blocks of every copy
  bool pauses_ = true;  // the file being copied keeps its pauses
};
