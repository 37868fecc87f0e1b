#pragma once
// The verify pass: the backup is read back and compared with what it
// protects. The copy worker takes a copy as unchanged by its time alone, so
// a copy damaged on the backup disk (a bad sector, a faulty USB bridge, a
// program that wrote into the backup folder) would stay damaged, unseen,
// until the day it is needed.
//
// Every copy in the backup's copy areas (BackupLayout.h) whose live file
// carries the same last-write time and size is read whole, beside its live
// file, in the worker's block sizes, and compared. A copy that differs or
// cannot be read is copied again through the copy engine (Copier::CopyOne,
// its one durable replace) and compared once more; one that still does not
// match is reported. A live file that changed since its copy is the
// ordinary pass's; one that cannot be opened (missing, held exclusively)
// is passed over. Apart from that copy nothing is written.
//
// The pass gives way: it looks at its messages between blocks, stops on a
// cancel, on a shutdown query (a cancelled log-off lets it go on, as it lets
// a copy go on) and when the pass aborts, waits while the
// machine is busy, and now and then copies what the monitor spooled
// meanwhile, so a long verify holds no change back.
#include <windows.h>

#include <memory>
#include <string>
#include <string_view>

#include "BackupLayout.h"
#include "CopySystem.h"
#include "FileCopy.h"
#include "TreeWalk.h"

// The error posted at the end of a pass that found a copy it could not repair.
inline constexpr wchar_t kVerifyUnrepairedText[] = L"バックアップの照合で修復できないファイルがありました。";

// What the verify pass needs from the worker besides what the copying needs.
class VerifyHost {
 public:
  // The processor-load test (MachineLoad.h) says that the machine is busy.
  virtual bool MachineBusy() = 0;
  // Copies what the monitor spooled since the pass began (verify entries aside).
  virtual void ServeSpool() = 0;
  // A line for the user's log (the worker adds its role).
  virtual void Log(std::wstring_view text) = 0;

 protected:
  ~VerifyHost() = default;
};

struct VerifyTally {
  unsigned long long files = 0;     // copies read back beside their live file
  unsigned long long bytes = 0;     // their sizes
  unsigned long long damaged = 0;   // of those, copies that differed or could not be read
  unsigned long long repaired = 0;  // copied again and then equal
  unsigned long long failed = 0;    // still not equal after the copy
  bool stopped = false;             // cancelled, a shutdown query, or the pass aborted
};

// The pass's line in the user's log.
std::wstring VerifyLogLine(const VerifyTally& tally);

class Verifier {
 public:
  // The load is looked at this often while reading, and again this often while busy.
  static constexpr ULONGLONG kLoadLookMs = 1000;
  // While busy, messages are looked at this often.
  static constexpr DWORD kBusyStepMs = 100;
  // What the monitor spooled meanwhile is copied this often, between files.
  static constexpr ULONGLONG kSpoolLookMs = 2000;

  Verifier(CopyHost& host, VerifyHost& verifyHost, WorkerFlags& flags, CopySystem& system, Copier& copier);
  ~Verifier();

  // Reads back the copies below userFolder: all of them (scope kVerifyAll,
  // SpoolNames.h), or those of one protected folder or file (scope its live
  // path). Posts a progress message for each file it reads and, at the end,
  // an error when a copy could not be repaired.
  VerifyTally Run(const std::wstring& userFolder, const LiveLocations& live, std::wstring_view scope);

 private:
  enum class Comparison {
    Equal,
    Different,
    CopyUnreadable,  // the copy cannot be opened or read
    SourceChanged,   // the live file is not (or no longer) what the copy was made from
    NotCompared,     // the live file cannot be read, or the copy has gone or is in use
    Stopped,
  };
  // What there is to read back of the scope: folders and single copies.
  std::vector<std::wstring> Roots(std::wstring_view scope) const;
  void VerifyRoot(const std::wstring& root);
  void VerifyCopy(const std::wstring& copy, const FileStamp& stamp);
  Comparison Compare(const std::wstring& source, const std::wstring& copy, const FileStamp& copyStamp);
  Comparison CompareBlocks(HANDLE source, HANDLE copy);
  void Repair(const std::wstring& source, const std::wstring& copy, ProtectedKind kind, Comparison found);
  bool Stopping() const;
  // False when the pass is to stop; waits first for the answer to a log-off query.
  bool MayGoOn();
  // Between blocks: messages, and a wait while the machine is busy; false when the pass is to stop.
  bool KeepResponsive();
  // Between files: KeepResponsive, and now and then the spool.
  bool KeepGoing();
  bool WaitWhileBusy();

  CopyHost& host_;
  VerifyHost& verifyHost_;
  WorkerFlags& flags_;
  CopySystem& system_;
  Copier& copier_;
  std::wstring userFolder_;
  const LiveLocations* live_ = nullptr;
  TimeStep timeStep_ = TimeStep::Exact;
  VerifyTally tally_;
  ULONGLONG lastMessages_ = 0, lastLoadLook_ = 0, lastSpoolLook_ = 0;
  // Two blocks of the largest size, aligned for reads past the cache.
  std::unique_ptr<char[]> buffers_;
  char* sourceBlock_ = nullptr;
  char* copyBlock_ = nullptr;
};
