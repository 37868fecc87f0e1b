// The watcher under Wine: changes are made directly inside watched folders
// (Wine reports those reliably), and this thread pumps its messages the way
// the owner's message loop does.
#include "DirectoryWatcher.h"

#include <windows.h>
#include <tlhelp32.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestSupport.h"

namespace {

constexpr unsigned kAllChanges = WatchFilter::FileName | WatchFilter::DirectoryName | WatchFilter::LastWrite;
constexpr DWORD kArrivalMs = 5000;  // how long a change may take to be reported
// Waits of this length run to their end, so each use adds a full second to the test.
constexpr DWORD kQuietMs = 1000;    // how long we listen for reports that must not come

// The thread id is taken inside the handler, so a test can tell which thread ran it.
struct Change {
  std::wstring directory;
  int kind;
  DWORD threadId;
};

// A watcher whose reports are collected for the test.
class WatcherTest : public ::testing::Test {
 protected:
  // The folder and both vectors are declared before the watcher and so outlive it: members are
  // destroyed in reverse order, and the handlers write into these vectors.
  Harness::ScratchFolder scratch;
  std::vector<Change> changes;
  std::vector<std::exception_ptr> errors;
  DirectoryWatcher watcher{[this](const std::wstring& directory,
                                  int kind) { changes.push_back({directory, kind, GetCurrentThreadId()}); },
                           [this](std::exception_ptr error) { errors.push_back(error); }};

  // The name may contain a subfolder such as Documents\Sub, but its parent must exist, because
  // CreateDirectoryW makes one level only.
  std::wstring MakeFolder(const std::wstring& name) {
    const std::wstring folder = scratch / name;
    CreateDirectoryW(folder.c_str(), nullptr);
    return folder;
  }

  void Watch(const std::wstring& folder, int kind, bool recursive = true, unsigned filter = kAllChanges) {
    watcher.Add({folder, kind, recursive, filter});
  }

  // Looks through everything collected since the last clearing, so an older report for the same
  // folder satisfies it at once. Call Settle first when a new report is meant.
  bool WaitForChange(const std::wstring& directory) {
    return Harness::WaitUntil(kArrivalMs, [&] {
      for (const Change& c : changes)
        if (c.directory == directory) return true;
      return false;
    });
  }

  // Lets the reports of everything done so far arrive, then forgets them.
  void Settle() {
    // The condition is never true, so the wait lasts the full kQuietMs.
    Harness::WaitUntil(kQuietMs, [] { return false; });
    changes.clear();
  }
};

void Touch(const std::wstring& path, std::string_view content = "x") { Harness::WriteFileBytes(path, content); }

size_t ThreadsOfThisProcess() {
  HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
  size_t count = 0;
  THREADENTRY32 entry{};
  entry.dwSize = sizeof entry;
  // A thread snapshot covers the whole system, whatever process id it was given, so the owner has
  // to be compared.
  for (BOOL more = Thread32First(snapshot, &entry); more; more = Thread32Next(snapshot, &entry))
    if (entry.th32OwnerProcessID == GetCurrentProcessId()) ++count;
  CloseHandle(snapshot);
  return count;
}

TEST_F(WatcherTest, ReportsEachChangedEntryOnTheCreatingThreadWithItsDirectoryAndKind) {
  const std::wstring spool = MakeFolder(L"spool"), work = MakeFolder(L"作業 表ソ"), mail = MakeFolder(L"Mail");
  // The kinds 0, 3 and 1 differ from the list positions 0, 1 and 2, so a report that gave the
  // position instead of the kind would fail.
  Watch(spool, 0, false, WatchFilter::LastWrite);
  Watch(work, 3);
  Watch(mail, 1);
  watcher.SetActive(true);
  const struct {
    const std::wstring& folder;
    int kind;
  } cases[] = {{work, 3}, {spool, 0}, {mail, 1}};
  for (const auto& c : cases) {
    // Forgets the reports of the previous case, since every report collected below must belong to
    // this folder.
    Settle();
    Touch(c.folder + L"\\new file.txt");
    ASSERT_TRUE(WaitForChange(c.folder)) << "no report for kind " << c.kind;
    for (const Change& change : changes) {
      EXPECT_EQ(change.directory, c.folder);
      EXPECT_EQ(change.kind, c.kind);
      EXPECT_EQ(change.threadId, GetCurrentThreadId());
    }
  }
  EXPECT_TRUE(errors.empty());
}

TEST_F(WatcherTest, ARecursiveEntryReportsChangesInsideItsSubfolders) {
  const std::wstring folder = MakeFolder(L"Documents");
  Watch(folder, 6);
  watcher.SetActive(true);
  // Created after activation, so the entry must also cover subfolders that did not exist when
  // watching began. The creation causes a report of its own, which is awaited and forgotten before
  // the deeper file is written.
  MakeFolder(L"Documents\\Sub");
  ASSERT_TRUE(WaitForChange(folder));
  Settle();
  Touch(folder + L"\\Sub\\deep.txt");
  ASSERT_TRUE(WaitForChange(folder));
  EXPECT_EQ(changes.front().kind, 6);
}

TEST_F(WatcherTest, HoldsSixtyFourEntriesWatchesEveryOneAndRefusesMore) {
  std::vector<std::wstring> folders;
  for (int i = 0; i < 64; ++i) {
    folders.push_back(MakeFolder(L"f" + std::to_wstring(i)));
    // The kind equals the position, so a report shows which entry it came from.
    Watch(folders.back(), i);
  }
  EXPECT_EQ(watcher.Count(), 64u);
  try {
    Watch(MakeFolder(L"one too many"), 64);
    // Reached only when Add does not throw; it records the failure and lets the test go on.
    ADD_FAILURE() << "a 65th entry was accepted";
  } catch (const WatchListError& error) {
    EXPECT_EQ(error.Message(), L"監視対象が規定数 64 を超えました。");
  }
  EXPECT_EQ(watcher.Count(), 64u);

  watcher.SetActive(true);
  // The last, the first and a middle entry stand for all 64, as each round costs at least the
  // quiet time.
  for (int i : {63, 0, 31}) {
    Settle();
    Touch(folders[i] + L"\\file.txt");
    ASSERT_TRUE(WaitForChange(folders[i])) << "entry " << i;
    EXPECT_EQ(changes.front().kind, i);
  }
}

TEST_F(WatcherTest, AFolderThatDoesNotExistCannotBeAdded) {
  EXPECT_THROW(Watch(scratch / L"missing", 3), WatchListError);
  // A refused folder must leave no entry behind.
  EXPECT_EQ(watcher.Count(), 0u);
}

// Waits without taking messages until a report sits in this thread's queue.
bool ReportIsQueued() {
  const ULONGLONG deadline = GetTickCount64() + kArrivalMs;
  // The high word tells what is in the queue now. The low word tells only what was added since the
  // last query, so it could miss a report on a later pass.
  while (!(HIWORD(GetQueueStatus(QS_POSTMESSAGE)) & QS_POSTMESSAGE)) {
    if (GetTickCount64() >= deadline) return false;
    Sleep(20);
  }
  return true;
}

TEST_F(WatcherTest, ReportsNothingAfterDeactivationEvenWhatWasAlreadyOnItsWay) {
  const std::wstring first = MakeFolder(L"first"), second = MakeFolder(L"second");
  Watch(first, 1);
  Watch(second, 2);
  watcher.SetActive(true);
  Touch(second + L"\\a.txt");
  ASSERT_TRUE(ReportIsQueued());
  // The report for a.txt is still undelivered here, so it is the watcher that has to drop it. The
  // write that follows checks that nothing new is picked up either.
  watcher.SetActive(false);
  Touch(second + L"\\b.txt");
  Harness::WaitUntil(kQuietMs, [] { return false; });
  EXPECT_TRUE(changes.empty());

  // A report of the old list must not name an entry of the new one.
  watcher.SetActive(true);
  Touch(second + L"\\c.txt");
  ASSERT_TRUE(ReportIsQueued());
  watcher.Clear();
  // The new list again has two entries. The stale report came from position 1, where the folder is
  // now another, so a watcher that looked it up by position alone would report kind 4.
  const std::wstring other = MakeFolder(L"other"), another = MakeFolder(L"another");
  Watch(other, 3);
  Watch(another, 4);
  watcher.SetActive(true);
  Harness::WaitUntil(kQuietMs, [] { return false; });
  EXPECT_TRUE(changes.empty());

  // Shows that the silence before came from dropping the old report and not from a watcher that
  // had stopped working.
  Touch(another + L"\\d.txt");
  EXPECT_TRUE(WaitForChange(another)) << "no report after activating again";
}

TEST_F(WatcherTest, ABurstOfChangesGivesAFewReportsNotOneEach) {
  const std::wstring folder = MakeFolder(L"Cache");
  Watch(folder, 7);
  watcher.SetActive(true);
  // No messages are taken during the burst, as when the owner is busy.
  for (int i = 0; i < 2000; ++i) Touch(folder + L"\\" + std::to_wstring(i % 50) + L".tmp", std::to_string(i));
  ASSERT_TRUE(WaitForChange(folder));
  // Gives late reports time to arrive, as counting right after the first one could miss a surplus.
  // The 2000 writes go to 50 file names and may give three reports at most.
  Harness::WaitUntil(kQuietMs, [] { return false; });
  EXPECT_LE(changes.size(), 3u);
}

TEST_F(WatcherTest, TheWaitingThreadEndsWithDeactivationAndDestruction) {
  const std::wstring first = MakeFolder(L"a"), second = MakeFolder(L"b");
  // Taken while the fixture's watcher exists but is inactive, so whatever it needs is already part
  // of the count.
  const size_t before = ThreadsOfThisProcess();
  {
    DirectoryWatcher own([](const std::wstring&, int) {}, [](std::exception_ptr) {});
    own.Add({first, 1, true, kAllChanges});
    own.Add({second, 2, true, kAllChanges});
    own.SetActive(true);
    EXPECT_EQ(ThreadsOfThisProcess(), before + 1) << "one waiting thread for all entries";
    own.SetActive(false);
    // Compared without any waiting, so SetActive(false) must return only after the thread has
    // ended.
    EXPECT_EQ(ThreadsOfThisProcess(), before);
    own.SetActive(true);
    // The watcher leaves its scope while active and with a change just made, so its destructor has
    // to end the thread by itself.
    Touch(first + L"\\busy.txt");
  }
  EXPECT_EQ(ThreadsOfThisProcess(), before);
}

TEST_F(WatcherTest, WhatTheHandlerThrowsGoesToTheErrorHandlerAndWatchingGoesOn) {
  Harness::ScratchFolder folders;
  const std::wstring folder = folders / L"w";
  CreateDirectoryW(folder.c_str(), nullptr);
  int calls = 0;
  std::vector<std::exception_ptr> caught;
  DirectoryWatcher throwing(
      [&](const std::wstring&, int) {
        ++calls;
        throw std::runtime_error("handler failed");
      },
      [&](std::exception_ptr error) { caught.push_back(error); });
  throwing.Add({folder, 3, true, kAllChanges});
  throwing.SetActive(true);
  Touch(folder + L"\\1.txt");
  ASSERT_TRUE(Harness::WaitUntil(kArrivalMs, [&] { return !caught.empty(); }));
  // The exception_ptr must carry the original exception, so rethrowing it gives the handler's own
  // type.
  EXPECT_THROW(std::rethrow_exception(caught.front()), std::runtime_error);
  // Lets further reports about the first file arrive before the calls are counted, so that a later
  // increase comes from the second file.
  Harness::WaitUntil(kQuietMs, [] { return false; });
  const int before = calls;
  Touch(folder + L"\\2.txt");
  EXPECT_TRUE(Harness::WaitUntil(kArrivalMs, [&] { return calls > before; }));
}

TEST_F(WatcherTest, AWatchedFolderThatGoesAwayLeavesTheOthersWatched) {
  const std::wstring gone = MakeFolder(L"gone"), kept = MakeFolder(L"kept");
  Watch(gone, 1);
  Watch(kept, 2);
  watcher.SetActive(true);
  // Removed while it is being watched. Settle then discards whatever this reports, and the check
  // that follows looks at the other folder alone.
  Harness::RemoveTree(gone);
  Settle();
  Touch(kept + L"\\still.txt");
  EXPECT_TRUE(WaitForChange(kept));
  watcher.SetActive(false);
  // Checked after deactivation, so an error raised while stopping would count too.
  EXPECT_TRUE(errors.empty());
}

// A folder that is there but cannot be watched: another program holds it
// open without sharing.
TEST_F(WatcherTest, AFolderThatCannotBeWatchedIsLeftOutAndTheOthersAreWatched) {
  const std::wstring blocked = MakeFolder(L"blocked"), kept = MakeFolder(L"kept");
  Watch(blocked, 1);
  Watch(kept, 2);
  // Share mode 0 makes later attempts to open the folder for reading fail while this handle is
  // open. The backup flag is what lets CreateFileW open a directory at all.
  const HANDLE held = CreateFileW(blocked.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                  FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  EXPECT_NO_THROW(watcher.SetActive(true));
  EXPECT_TRUE(watcher.Active());
  // Unwatched gives list positions: the blocked folder was added first, so it is 0.
  EXPECT_EQ(watcher.Unwatched(), std::vector<size_t>{0});
  Touch(kept + L"\\a.txt");
  EXPECT_TRUE(WaitForChange(kept));
  CloseHandle(held);

  // The next activation watches it again.
  watcher.SetActive(false);
  watcher.SetActive(true);
  // Empty again because the handle was closed before this activation, so the list of failures must
  // start afresh each time.
  EXPECT_TRUE(watcher.Unwatched().empty());
  Touch(blocked + L"\\b.txt");
  EXPECT_TRUE(WaitForChange(blocked));
  EXPECT_TRUE(errors.empty());
}

}  // namespace
