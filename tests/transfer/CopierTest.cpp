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
#include "BackupVersions.h"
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
  bool BusyWithOtherWork() override { return busy; }

  std::vector<std::wstring> posted;
  std::vector<DWORD> pauses;
  std::vector<std::wstring> asked;
  bool answer = true;
  bool busy = false;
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
    if (atStep) atStep();
    if (refusedReplaces > 0) {
      --refusedReplaces;
      return false;
    }
    const bool replaced = CopySystem::Replace(temporary, target);
    if (atStep) atStep();
    return replaced;
  }
  MoveOutcome MoveAside(const std::wstring& from, const std::wstring& to) override {
    steps.push_back(L"move " + ExtractFileName(from) + L" " + ExtractFileName(to));
    if (atStep) atStep();
    const MoveOutcome outcome = CopySystem::MoveAside(from, to);
    if (atStep) atStep();
    return outcome;
  }
  FILETIME Now() override { return now; }
  long long BackupAllowance(wchar_t) override { return allowance; }
  // A drive on which the files of one folder are all that is used.
  bool DriveSpace(const std::wstring& root, ULARGE_INTEGER& available, ULARGE_INTEGER& total) override {
    if (usedBy.empty()) return CopySystem::DriveSpace(root, available, total);
    total.QuadPart = 1ull << 40;
    available.QuadPart = total.QuadPart - BytesBelow(usedBy);
    return true;
  }
  static ULONGLONG BytesBelow(const std::wstring& folder) {
    ULONGLONG bytes = 0;
    WalkTree(folder, TreeKind::Live, [&](WalkedFolder& walked) {
      for (const TreeEntry& file : walked.files) bytes += file.size;
      return true;
    });
    return bytes;
  }

  std::function<void()> afterRead;
  std::function<void()> atStep;  // before and after each rename
  FILETIME now{};                // UTC
  std::wstring usedBy;           // when set, DriveSpace counts only the files below it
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

// A long pass keeps the two pauses after each file while the machine is
// busy and drops them past the first few files while it is idle; every file
// is copied either way.
TEST_F(CopierTest, PastTheFirstFilesOfAPassOnlyABusyMachineKeepsThePauses) {
  constexpr int kFiles = CopyPace::kGentleFiles + 5;
  for (const bool busy : {false, true}) {
    SCOPED_TRACE(busy);
    const std::wstring tree = sources_ / (busy ? L"busy\\" : L"idle\\");
    const std::wstring copies = destination_ / (busy ? L"karumoa\\alice\\busy\\" : L"karumoa\\alice\\idle\\");
    for (int i = 0; i < kFiles; ++i) Harness::WriteFileBytes(tree + std::to_wstring(i) + L".txt", std::to_string(i));
    host_.busy = busy;
    host_.pauses.clear();
    copier_.BeginPass();

    copier_.WalkTree(ProtectedKind::DriveFolders, tree, copies);
    for (int i = 0; i < kFiles; ++i) EXPECT_EQ(ReadFileBytes(copies + std::to_wstring(i) + L".txt"), std::to_string(i));
    // Both pauses after each file that keeps them, and no other.
    const size_t paused = busy ? kFiles : CopyPace::kGentleFiles;
    EXPECT_EQ(host_.pauses.size(), 2 * paused);
    EXPECT_TRUE(std::all_of(host_.pauses.begin(), host_.pauses.end(), [](DWORD ms) {
      return ms == Pauses::kAfterCopyMs || ms == Pauses::kAfterReplaceMs;
    }));
  }
}

// A long walk posts its counts as it goes; they only rise, and at the end
// of the pass they stand at the totals the walk found: the files to copy
// and their bytes, not the unchanged ones nor those the masks leave out.
TEST_F(CopierTest, ALongWalkPostsCountsThatRiseToItsTotals) {
  const std::wstring tree = sources_ / L"書類\\";
  const std::wstring copies = destination_ / L"karumoa\\alice\\DR\\書類\\";
  std::uint64_t bytes = 0;
  for (int i = 0; i < 30; ++i) {
    const std::string text(100 + i, 'x');
    Harness::WriteFileBytes(tree + (i % 2 ? L"下\\" : L"") + std::to_wstring(i) + L".doc", text);
    bytes += text.size();
  }
  Harness::WriteFileBytes(tree + L"left-out.tmp", "masked");
  Harness::WriteFileBytes(tree + L"same.doc", "same");
  Harness::SetFileTime(tree + L"same.doc", TimeAt(4));
  Harness::WriteFileBytes(copies + L"same.doc", "same");
  Harness::SetFileTime(copies + L"same.doc", TimeAt(4));
  copier_.SetMasks({L"*.doc"}, {});

  copier_.WalkTree(ProtectedKind::DriveFolders, tree, copies);
  copier_.EndPass();

  std::vector<PassCounts> counts;
  for (const std::wstring& message : host_.posted)
    if (const std::optional<PassCounts> posted = ParsePassProgress(message)) counts.push_back(*posted);
  ASSERT_GE(counts.size(), 2u);
  for (size_t i = 1; i < counts.size(); ++i) {
    EXPECT_GE(counts[i].files, counts[i - 1].files);
    EXPECT_GE(counts[i].totalFiles, counts[i - 1].totalFiles);
  }
  EXPECT_EQ(counts.back(), (PassCounts{30, 30, bytes, bytes}));
  EXPECT_LT(counts.front().files, 30u);

  // The next pass copies nothing: it posts no counts, only the name of the
  // changed file the masks leave out.
  host_.posted.clear();
  copier_.BeginPass();
  copier_.WalkTree(ProtectedKind::DriveFolders, tree, copies);
  copier_.EndPass();
  EXPECT_EQ(host_.posted, (std::vector<std::wstring>{ProgressMessage(tree + L"left-out.tmp")}));
}

// ---- Previous versions ----

namespace {

// 2026-12-17 04:40:05 UTC, plus some minutes.
UtcSeconds UtcAt(long long minutes) { return 13441956005 + minutes * 60; }
FILETIME FileTimeOf(UtcSeconds time) {
  const unsigned long long ticks = static_cast<unsigned long long>(time) * 10000000;
  return {static_cast<DWORD>(ticks), static_cast<DWORD>(ticks >> 32)};
}

class VersionCopierTest : public CopierTest {
 protected:
  void SetUp() override {
    CopierTest::SetUp();
    user_ = destination_ / L"karumoa\\alice\\";
    copier_.SetVersions({true, 30, 0}, user_);
    system_.now = FileTimeOf(UtcAt(0));
  }

  std::wstring VersionOf(long long minutes, int sequence = 1) const {
    return *VersionPathOf(user_, target_, {UtcAt(minutes), sequence});
  }
  // The files of a folder below Versions, by name.
  std::vector<std::wstring> VersionNames(std::wstring_view folder = L"Files") const {
    std::vector<std::wstring> names;
    for (const TreeEntry& entry : ListTreeFolder(VersionsFolder(user_) + std::wstring(folder), TreeKind::Live))
      if (!entry.folder) names.push_back(entry.name);
    std::sort(names.begin(), names.end());
    return names;
  }
  void Save(std::string_view contents, int day) {
    Harness::WriteFileBytes(source_, contents);
    Harness::SetFileTime(source_, TimeAt(day));
  }
  // A version made earlier, below Versions\DR\C\Old.
  std::wstring MakeVersion(std::wstring_view name, UtcSeconds displaced, size_t bytes) const {
    const std::wstring path = VersionsFolder(user_) + L"DR\\C\\Old\\" + VersionName(name, {displaced});
    Harness::WriteFileBytes(path, std::string(bytes, 'v'));
    return path;
  }

  std::wstring user_;
};

std::vector<std::wstring> Sorted(std::vector<std::wstring> names) {
  std::sort(names.begin(), names.end());
  return names;
}

// The files below a folder as paths relative to it, sorted.
std::vector<std::wstring> ListFilesBelow(const std::wstring& folder) {
  std::vector<std::wstring> files;
  WalkTree(folder, TreeKind::Live, [&](WalkedFolder& walked) {
    for (const TreeEntry& file : walked.files) files.push_back(walked.relative + file.name);
    return true;
  });
  return Sorted(files);
}

}  // namespace

// The old copy goes into Versions by a rename, then the new one takes its
// name: at every step the old copy is whole under its name or in Versions.
// With Minutes 0 every replace keeps one, the second of a second numbered.
TEST_F(VersionCopierTest, TheDisplacedCopyMovesIntoVersionsBeforeTheNewOneTakesItsPlace) {
  const std::string old(60000, 'o');
  int checks = 0;
  system_.atStep = [&] {
    ++checks;
    const std::vector<std::wstring> versions = VersionNames();
    const bool inVersions = versions.size() == 1 && ReadFileBytes(VersionsFolder(user_) + L"Files\\" + versions[0]) == old;
    EXPECT_TRUE(ReadFileBytes(target_) == old || inVersions);
  };
  EXPECT_TRUE(copier_.CopyOne(ProtectedKind::SpecifiedFiles, source_, target_));
  system_.atStep = nullptr;
  EXPECT_EQ(checks, 4);
  EXPECT_EQ(ReadFileBytes(VersionOf(0)), old);
  EXPECT_TRUE(HasTime(VersionOf(0), TimeAt(1)));  // a version keeps its own time
  EXPECT_EQ(ReadFileBytes(target_), std::string(100000, 's'));
  EXPECT_EQ(TargetFolder(), (std::vector<std::wstring>{L"表計算.xls"}));
  ASSERT_GE(system_.steps.size(), 3u);
  EXPECT_EQ(std::vector<std::wstring>(system_.steps.end() - 3, system_.steps.end()),
            (std::vector<std::wstring>{L"finish", L"move 表計算.xls 表計算 (2026_12_17 04_40_05 UTC).xls",
                                       L"replace 表計算.qv~ 表計算.xls"}));

  Save("second save", 3);
  EXPECT_TRUE(copier_.CopyIfChanged(ProtectedKind::SpecifiedFiles, source_, target_));  // in the same second
  Save("third save", 4);
  system_.now = FileTimeOf(UtcAt(10));
  EXPECT_TRUE(copier_.CopyIfChanged(ProtectedKind::SpecifiedFiles, source_, target_));
  EXPECT_EQ(VersionNames(), Sorted({ExtractFileName(VersionOf(0)), ExtractFileName(VersionOf(0, 2)),
                                    ExtractFileName(VersionOf(10))}));
  EXPECT_EQ(ExtractFileName(VersionOf(0, 2)), L"表計算 (2026_12_17 04_40_05 UTC) (2).xls");
  EXPECT_EQ(ReadFileBytes(VersionOf(0, 2)), std::string(100000, 's'));
  EXPECT_TRUE(HasTime(VersionOf(0, 2), TimeAt(2)));
  EXPECT_EQ(ReadFileBytes(VersionOf(10)), "second save");
  EXPECT_EQ(ReadFileBytes(target_), "third save");
}

// Within Minutes of the file's newest version a replace keeps no other:
// the content the hour began with is the one kept.
TEST_F(VersionCopierTest, AtMostOneVersionOfAFileAnHour) {
  copier_.SetVersions({true, 30, 60}, user_);
  const struct {
    long long minute;
    const char* save;
  } saves[] = {{0, "mistaken save"}, {30, "autosave 1"}, {59, "autosave 2"}, {60, "next hour"}};
  int day = 3;
  for (const auto& save : saves) {
    system_.now = FileTimeOf(UtcAt(save.minute));
    Save(save.save, day++);
    EXPECT_TRUE(copier_.CopyIfChanged(ProtectedKind::SpecifiedFiles, source_, target_));
  }
  EXPECT_EQ(VersionNames(), Sorted({ExtractFileName(VersionOf(0)), ExtractFileName(VersionOf(60))}));
  EXPECT_EQ(ReadFileBytes(VersionOf(0)), std::string(60000, 'o'));  // the good copy
  EXPECT_EQ(ReadFileBytes(VersionOf(60)), "autosave 2");
  EXPECT_EQ(ReadFileBytes(target_), "next hour");
}

// History and cookies, the versions switched off, and a first copy (nothing
// displaced): one replacing rename, as always.
TEST_F(VersionCopierTest, WithoutAVersionTheCopyReplacesInOneRename) {
  const struct {
    const char* name;
    ProtectedKind kind;
    bool keep;
    bool firstCopy;
  } cases[] = {{"history", ProtectedKind::History, true, false},
               {"cookies", ProtectedKind::Cookies, true, false},
               {"switched off", ProtectedKind::SpecifiedFiles, false, false},
               {"first copy", ProtectedKind::SpecifiedFiles, true, true}};
  int day = 3;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    copier_.SetVersions({c.keep, 30, 0}, user_);
    if (c.firstCopy) DeleteFileW(target_.c_str());
    Save(c.name, day++);
    system_.steps.clear();
    EXPECT_TRUE(copier_.CopyOne(c.kind, source_, target_));
    EXPECT_EQ(ReadFileBytes(target_), c.name);
    EXPECT_EQ(system_.steps.back(), L"replace 表計算.qv~ 表計算.xls");
    EXPECT_EQ(std::count_if(system_.steps.begin(), system_.steps.end(),
                            [](const std::wstring& step) { return step.rfind(L"move", 0) == 0; }),
              0);
    EXPECT_TRUE(VersionNames().empty());
  }
}

// An old copy held open by another program cannot move: it stays as it is,
// the new copy is dropped and waits for the next pass. A refused replace
// after the move puts the old copy back under its name.
TEST_F(VersionCopierTest, AnOldCopyThatCannotMoveOrBeReplacedStaysUnderItsName) {
  HANDLE reader = CreateFileW(target_.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                              0, nullptr);
  ASSERT_NE(reader, INVALID_HANDLE_VALUE);
  EXPECT_FALSE(copier_.CopyOne(ProtectedKind::SpecifiedFiles, source_, target_));
  CloseHandle(reader);
  EXPECT_TRUE(OldCopyKept());
  EXPECT_EQ(TargetFolder(), (std::vector<std::wstring>{L"表計算.xls"}));
  EXPECT_TRUE(VersionNames().empty());
  EXPECT_EQ(host_.posted, (std::vector<std::wstring>{CannotCopy(L"F1")}));

  host_.posted.clear();
  system_.refusedReplaces = 2;
  EXPECT_FALSE(copier_.CopyOne(ProtectedKind::SpecifiedFiles, source_, target_));
  EXPECT_TRUE(OldCopyKept());
  EXPECT_EQ(TargetFolder(), (std::vector<std::wstring>{L"表計算.xls"}));
  EXPECT_TRUE(VersionNames().empty());
  EXPECT_EQ(host_.posted, (std::vector<std::wstring>{CannotCopy(L"F1")}));
}

// Over the allowance the oldest versions go first, until the destination is
// below it; the message follows only when deleting every version is not
// enough. Files in Versions that are not versions stay.
TEST_F(VersionCopierTest, OverTheAllowanceTheOldestVersionsGoFirst) {
  system_.usedBy = destination_.Path();
  const std::wstring a = MakeVersion(L"a.txt", UtcAt(-3 * 1440), 1000);
  const std::wstring b = MakeVersion(L"b.txt", UtcAt(-2 * 1440), 1000);
  const std::wstring c = MakeVersion(L"c.txt", UtcAt(-1 * 1440), 1000);
  const std::wstring notes = VersionsFolder(user_) + L"notes.txt";
  Harness::WriteFileBytes(notes, std::string(5000, 'n'));
  // After the copy: 100000 new, 60000 displaced, 3000 of versions and the notes.
  system_.allowance = 168000 - 1500;
  EXPECT_TRUE(copier_.CopyOne(ProtectedKind::SpecifiedFiles, source_, target_));
  EXPECT_FALSE(FileExists(a));
  EXPECT_FALSE(FileExists(b));
  EXPECT_TRUE(FileExists(c));
  EXPECT_TRUE(FileExists(VersionOf(0)));
  EXPECT_TRUE(host_.posted.empty());

  // A new pass, far over: every version goes, emptied folders with them, and the message follows.
  copier_.SetVersions({true, 30, 0}, user_);
  system_.allowance = 0;
  copier_.BeginPass();
  system_.now = FileTimeOf(UtcAt(5));
  Save("again", 5);
  EXPECT_TRUE(copier_.CopyOne(ProtectedKind::SpecifiedFiles, source_, target_));
  EXPECT_EQ(ReadFileBytes(target_), "again");
  EXPECT_EQ(Harness::ReadFileBytes(notes), std::string(5000, 'n'));
  EXPECT_EQ(ListFilesBelow(VersionsFolder(user_)), std::vector<std::wstring>{L"notes.txt"});
  EXPECT_FALSE(DirectoryExists(VersionsFolder(user_) + L"DR"));
  EXPECT_FALSE(DirectoryExists(VersionsFolder(user_) + L"Files"));
  EXPECT_EQ(host_.posted,
            (std::vector<std::wstring>{ErrorMessage(L"バックアップスペースが「カルモア」規定容量を超えました。E:F1 C:BKS")}));
}

// By days: what was displaced longer ago than the kept days goes; 0 days keeps all.
TEST_F(VersionCopierTest, VersionsOlderThanTheKeptDaysAreDeleted) {
  const std::wstring expired1 = MakeVersion(L"a.txt", UtcAt(-31 * 1440), 10);
  const std::wstring expired2 = MakeVersion(L"a.txt", UtcAt(-30 * 1440) - 1, 20);
  const std::wstring kept = MakeVersion(L"a.txt", UtcAt(-29 * 1440), 30);
  const std::wstring notVersion = VersionsFolder(user_) + L"DR\\C\\Old\\a (old).txt";
  Harness::WriteFileBytes(notVersion, "not a version");

  copier_.SetVersions({true, 0, 60}, user_);
  EXPECT_EQ(copier_.DeleteExpiredVersions().files, 0);
  copier_.SetVersions({false, 30, 60}, user_);  // versions switched off: those there still age
  const VersionRetention::Deleted deleted = copier_.DeleteExpiredVersions();
  EXPECT_EQ(deleted.files, 2);
  EXPECT_EQ(deleted.bytes, 30u);
  EXPECT_EQ(ListFilesBelow(VersionsFolder(user_)),
            Sorted({L"DR\\C\\Old\\" + ExtractFileName(kept), L"DR\\C\\Old\\a (old).txt"}));
}
