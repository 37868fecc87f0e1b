#pragma once
// A user's machine for Transfer.exe: AppData in a scratch folder with the
// settings file and the spool, the ini name "alice", a channel name and
// identity of its own, D: as the backup disk carrying alice's identity file,
// and this test process attached to the channel as the monitor would be.
// Every message the worker posts is also written to a journal file, because
// the channel keeps only the latest one.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "BackupVersions.h"
#include "MemoryMap.h"
#include "TestSupport.h"

class WorkerTest : public testing::Test {
 protected:
  static constexpr wchar_t kIdentity[] = L"{0A1B2C3D-0000-1111-2222-333344445555}";
  static constexpr wchar_t kUser[] = L"D:\\karumoa\\alice\\";

  void SetUp() override;
  void TearDown() override;

  std::wstring DataFolder() const;
  std::wstring SpoolFolder() const { return DataFolder() + L"spool\\"; }
  // Source files live here (C:), with a trailing backslash.
  const std::wstring& Sources() const { return sources_->Path(); }

  // The settings file: [Main] with BackupFolder and these extra lines, then the extra sections.
  void WriteSettings(std::wstring_view backupFolder, std::wstring_view extraMain = L"",
                     std::wstring_view sections = L"");
  static void WriteIdentity(std::wstring_view root);
  // A spool entry, written as the monitor writes it (ANSI, CR LF after each line).
  void Spool(std::wstring_view name, const std::vector<std::wstring>& lines);
  // The entry name for a folder entry ("D" or "M"): backslashes to "_", colons to "@".
  static std::wstring FolderEntryName(wchar_t letter, std::wstring_view folder);
  std::vector<std::wstring> SpoolFiles() const;

  // A file with these bytes and this last-write time.
  static void MakeFile(const std::wstring& path, std::string_view bytes, const FILETIME& time);
  static void MakeBigFile(const std::wstring& path, unsigned long long bytes);
  static FILETIME TimeAt(int dayOfMonth);  // 2003-05-dd 10:00:00 local
  static bool SameTime(const std::wstring& a, const std::wstring& b);

  // Starts the worker; RunWorker waits for its end while this process keeps
  // reading the channel. The exit code, or nullopt after the time-out.
  bool StartWorker(Harness::ChildProcess& worker);
  std::optional<DWORD> WaitForWorker(Harness::ChildProcess& worker, DWORD timeoutMs = 120000);
  std::optional<DWORD> RunWorker(DWORD timeoutMs = 120000);

  // All messages the worker posted, from the journal.
  std::vector<std::wstring> Posted() const;
  int CountPosted(std::wstring_view message) const;
  std::string PostedText() const;  // for failure reports
  // Messages that reached this process over the channel.
  const std::vector<std::wstring>& Received() const { return received_; }
  void PostToWorker(std::wstring_view message) { channel_.Post(message); }

 private:
  std::unique_ptr<Harness::ScratchFolder> appData_;
  std::unique_ptr<Harness::ScratchFolder> sources_;
  std::wstring journal_;
  MemMapEvt channel_;
  std::vector<std::wstring> received_;
};

// T: is a 4 MB disk when the tests run as root; the tests of this fixture
// are skipped elsewhere. It is alice's backup disk.
class SmallDiskTest : public WorkerTest {
 protected:
  void SetUp() override;
  void TearDown() override;
  static constexpr wchar_t kSmallUser[] = L"T:\\karumoa\\alice\\";
};

// Waits without delay for the worker's temporary file, so a copy is caught in the middle.
bool WaitForFile(const std::wstring& path, DWORD timeoutMs);
// Asks every top-level window of the process whether the session may end, as
// Windows does at log-off; true when all of them answer yes.
bool QueryEndSession(DWORD processId);
// Tells every top-level window of the process how the session query ended
// (false: the log-off was cancelled).
void EndSession(DWORD processId, bool ending);
// Total size of a disk, and its free bytes.
unsigned long long DiskSize(const wchar_t* root, unsigned long long* freeBytes = nullptr);

// Lines of a file written as the system code page with CR LF.
std::vector<std::wstring> ReadAnsiLines(const std::wstring& path);
// Files below a folder, as paths relative to it, sorted.
std::vector<std::wstring> ListFiles(const std::wstring& folder);

struct Version {
  std::wstring path;
  ParsedVersion parsed;
};
// The versions in a folder below Versions, oldest first; of one file only
// when it is named.
std::vector<Version> VersionsIn(const std::wstring& folder, std::wstring_view fileName = L"");
