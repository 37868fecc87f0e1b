// The copy engine in this process, without the worker's window: a host that
// records what the worker would post and pause, and a system whose steps a
// test makes fail the way a disk does (full, a source that changes between
// two blocks, a refused rename). Files live in scratch folders.
#include "FileCopy.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <functional>

#include "AnsiText.h"
#include "ChannelMessages.h"
#include "CopyPauses.h"
#include "FileSystem.h"
#include "PathText.h"
#include "TestSupport.h"

namespace {

using Harness::ReadFileBytes;
using Harness::ScratchFolder;

class RecordingHost final : public CopyHost {
 public:
  void Post(std::wstring_view message) override { posted.emplace_back(message); }
  void ProcessMessages() override {}
  void Pause(DWORD ms) override { pauses.push_back(ms); }
  bool ConfirmSmallerCopy(const std::wstring& source) override {
    asked.push_back(source);
    return answer;
  }

  std::vector<std::wstring> posted;
  std::vector<DWORD> pauses;
  std::vector<std::wstring> asked;
  bool answer = true;
};

// The real system, with the steps a test wants to see or to break.
class TestSystem final : public CopySystem {
 public:
  bool Read(HANDLE file, char* buffer, DWORD size, DWORD& read) override {
    const bool ok = CopySystem::Read(file, buffer, size, read);
    if (afterRead) afterRead();
    return ok;
  }
  bool Write(HANDLE file, const char* data, DWORD size, DWORD& error) override {
    steps.push_back(L"write");
    if (fullAfterBytes >= 0 && written + size > static_cast<ULONGLONG>(fullAfterBytes)) {
      error = ERROR_DISK_FULL;
      return false;
    }
    written += size;
    return CopySystem::Write(file, data, size, error);
  }
  bool Finish(HANDLE file, const FILETIME& time, FILETIME& kept, DWORD& error) override {
    steps.push_back(L"finish");
    return CopySystem::Finish(file, time, kept, error);
  }
  bool Replace(const std::wstring& temporary, const std::wstring& target) override {
    steps.push_back(L"replace " + ExtractFileName(temporary) + L" " + ExtractFileName(target));
    if (refusedReplaces > 0) {
      --refusedReplaces;
      return false;
    }
    return CopySystem::Replace(temporary, target);
  }
  long long BackupAllowance(wchar_t) override { return allowance; }

  std::function<void()> afterRead;
  long long fullAfterBytes = -1;  // the disk is full once this many bytes are written; -1 never
  ULONGLONG written = 0;
  int refusedReplaces = 0;
  long long allowance = LLONG_MAX;
  std::vector<std::wstring> steps;
};

FILETIME TimeAt(int day) {
  SYSTEMTIME st{2003, 5, 0, static_cast<WORD>(day), 10, 0, 0, 0};
  FILETIME time{};
  SystemTimeToFileTime(&st, &time);
  return time;
}

bool HasTime(const std::wstring& path, const FILETIME& time) {
  const FILETIME actual = Harness::GetFileWriteTime(path);
  return CompareFileTime(&actual, &time) == 0;
}

// Appends to a file through a handle of its own, as another program saving it would.
void Append(const std::wstring& path, std::string_view bytes) {
  HANDLE file = CreateFileW(path.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  DWORD done = 0;
  WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &done, nullptr);
  CloseHandle(file);
}

class CopierTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(ForceDirectories(destination_ / L"karumoa"));
    copier_.SetDestination(destination_.Path());
    copier_.BeginPass();
    source_ = sources_ / L"表計算.xls";
    target_ = destination_ / L"karumoa\\alice\\Files\\表計算.xls";
    Harness::WriteFileBytes(source_, std::string(100000, 's'));
    Harness::SetFileTime(source_, TimeAt(2));
    Harness::WriteFileBytes(target_, std::string(60000, 'o'));
    Harness::SetFileTime(target_, TimeAt(1));
  }

  // The target folder holds the old copy or the new one, and nothing else.
  std::vector<std::wstring> TargetFolder() const {
    std::vector<std::wstring> names;
    for (const TreeEntry& entry : ListTreeFolder(ExtractFilePath(target_), TreeKind::Live)) names.push_back(entry.name);
    return names;
  }
  bool OldCopyKept() const { return ReadFileBytes(target_) == std::string(60000, 'o') && HasTime(target_, TimeAt(1)); }
  size_t Count(DWORD pause) const { return std::count(host_.pauses.begin(), host_.pauses.end(), pause); }
  std::wstring CannotCopy(std::wstring_view code) const {
    return ProgressMessage(L"コピー出来ません。E:" + std::wstring(code) + L" " + source_);
  }

  ScratchFolder sources_, destination_;
  std::wstring source_, target_;
  RecordingHost host_;
  TestSystem system_;
  WorkerFlags flags_;
  Copier copier_{host_, flags_, system_};
};

}  // namespace

// The new copy is on the disk with its source's time before it takes the old
// one's place, in one rename of the temporary file.
TEST_F(CopierTest, ACopyReplacesTheOldOneOnlyWhenItIsCompleteAndOnTheDisk) {
  EXPECT_TRUE(copier_.CopyOne(ProtectedKind::SpecifiedFiles, source_, target_));
  EXPECT_EQ(ReadFileBytes(target_), std::string(100000, 's'));
  EXPECT_TRUE(HasTime(target_, TimeAt(2)));
  EXPECT_EQ(TargetFolder(), (std::vector<std::wstring>{L"表計算.xls"}));
  ASSERT_GE(system_.steps.size(), 3u);
  EXPECT_EQ(system_.steps[system_.steps.size() - 2], L"finish");
  EXPECT_EQ(system_.steps.back(), L"replace 表計算.qv~ 表計算.xls");
  EXPECT_EQ(host_.pauses, (std::vector<DWORD>{Pauses::kAfterCopyMs, Pauses::kAfterReplaceMs}));
  EXPECT_TRUE(host_.posted.empty());
  EXPECT_FALSE(flags_.abort);

  // Unchanged now: nothing is copied again.
  system_.steps.clear();
  EXPECT_TRUE(copier_.CopyIfChanged(ProtectedKind::SpecifiedFiles, source_, target_));
  EXPECT_TRUE(system_.steps.empty());
}

// A refused rename leaves the old copy whole and no temporary file; the
// second attempt succeeds, or the failure is reported with the kind's code.
TEST_F(CopierTest, ARefusedReplaceKeepsTheOldCopyAndIsTriedOnceMore) {
  system_.refusedReplaces = 1;
  EXPECT_TRUE(copier_.CopyIfChanged(ProtectedKind::SpecifiedFiles, source_, target_));
  EXPECT_EQ(Count(Pauses::kBeforeRetryMs), 1u);
  EXPECT_EQ(ReadFileBytes(target_), std::string(100000, 's'));
  EXPECT_TRUE(host_.posted.empty());

  Harness::SetFileTime(source_, TimeAt(3));
  system_.refusedReplaces = 2;
  host_.pauses.clear();
  Harness::WriteFileBytes(target_, std::string(60000, 'o'));
  Harness::SetFileTime(target_, TimeAt(1));
  EXPECT_FALSE(copier_.CopyIfChanged(ProtectedKind::SpecifiedFiles, source_, target_));
  EXPECT_TRUE(OldCopyKept());
  EXPECT_EQ(TargetFolder(), (std::vector<std::wstring>{L"表計算.xls"}));
  EXPECT_EQ(Count(Pauses::kBeforeRetryMs), 1u);
  EXPECT_EQ(host_.posted, (std::vector<std::wstring>{CannotCopy(L"F1")}));
  EXPECT_FALSE(flags_.abort);
}

// A source saved while it is copied makes the copy useless: it is dropped
// and made again; a source that keeps changing is reported and the old copy stays.
TEST_F(CopierTest, ASourceChangedDuringTheCopyIsCopiedAgainOrReported) {
  int changes = 1;
  system_.afterRead = [&] {
    if (changes-- > 0) Append(source_, "saved again");
  };
  EXPECT_TRUE(copier_.CopyOne(ProtectedKind::Favorites, source_, target_));
  EXPECT_EQ(ReadFileBytes(target_), std::string(100000, 's') + "saved again");
  EXPECT_EQ(Count(Pauses::kBeforeRetryMs), 1u);
  EXPECT_TRUE(host_.posted.empty());

  Harness::WriteFileBytes(target_, std::string(60000, 'o'));
  Harness::SetFileTime(target_, TimeAt(1));
  host_.pauses.clear();
  system_.afterRead = [&] { Append(source_, "x"); };
  EXPECT_FALSE(copier_.CopyOne(ProtectedKind::Favorites, source_, target_));
  EXPECT_TRUE(OldCopyKept());
  EXPECT_EQ(TargetFolder(), (std::vector<std::wstring>{L"表計算.xls"}));
  EXPECT_EQ(host_.posted, (std::vector<std::wstring>{CannotCopy(L"F08")}));
}

// A full disk ends the pass at once: no second attempt, the old copy and
// nothing else in its folder, whichever step found the disk full.
TEST_F(CopierTest, AFullDiskStopsThePassAndKeepsTheOldCopy) {
  for (const long long fullAfter : {0LL, 40000LL}) {
    SCOPED_TRACE(fullAfter);
    flags_ = WorkerFlags{};
    host_.posted.clear();
    host_.pauses.clear();
    system_.written = 0;
    system_.fullAfterBytes = fullAfter;
    EXPECT_FALSE(copier_.CopyOne(ProtectedKind::DriveFolders, source_, target_));
    EXPECT_TRUE(flags_.abort);
    EXPECT_TRUE(OldCopyKept());
    EXPECT_EQ(TargetFolder(), (std::vector<std::wstring>{L"表計算.xls"}));
    EXPECT_EQ(host_.posted, (std::vector<std::wstring>{ErrorMessage(L"容量がオーバーしました。")}));
    EXPECT_EQ(Count(Pauses::kBeforeRetryMs), 0u);
  }
}

// Over the allowance the capacity message follows every copy attempt, and copying goes on.
TEST_F(CopierTest, OverTheAllowanceEveryCopyIsFollowedByTheCapacityMessage) {
  system_.allowance = 0;
  EXPECT_TRUE(copier_.CopyOne(ProtectedKind::SpecifiedFiles, source_, target_));
  EXPECT_EQ(ReadFileBytes(target_), std::string(100000, 's'));
  EXPECT_EQ(host_.posted,
            (std::vector<std::wstring>{ErrorMessage(L"バックアップスペースが「カルモア」規定容量を超えました。E:F1 C:BKS")}));
  EXPECT_FALSE(flags_.abort);
}

// A walk copies what changed below the source, each file announced, and
// leaves what is unchanged; the backup folder itself is never walked.
TEST_F(CopierTest, AWalkCopiesWhatChangedAndPassesTheBackupFolderBy) {
  const std::wstring tree = sources_ / L"お気に入り\\";
  const std::wstring copies = destination_ / L"karumoa\\alice\\IE\\お気に入り\\";
  Harness::WriteFileBytes(tree + L"new.url", "new");
  Harness::WriteFileBytes(tree + L"ニュース\\same.url", "same");
  Harness::SetFileTime(tree + L"ニュース\\same.url", TimeAt(4));
  Harness::WriteFileBytes(copies + L"ニュース\\same.url", "old copy, same time");
  Harness::SetFileTime(copies + L"ニュース\\same.url", TimeAt(4));

  copier_.WalkTree(ProtectedKind::Favorites, tree, copies);
  EXPECT_EQ(ReadFileBytes(copies + L"new.url"), "new");
  EXPECT_EQ(ReadFileBytes(copies + L"ニュース\\same.url"), "old copy, same time");
  EXPECT_EQ(host_.posted, (std::vector<std::wstring>{ProgressMessage(tree + L"new.url")}));

  host_.posted.clear();
  copier_.WalkTree(ProtectedKind::Favorites, destination_.Path(), sources_ / L"never");
  EXPECT_TRUE(host_.posted.empty());
  EXPECT_FALSE(DirectoryExists(sources_ / L"never"));
}
