// Transfer.exe and previous versions: what a replace keeps in Versions,
// how often, a worker killed at each step of a replace, a locked old copy,
// and the retention by days and by space. Checked file by file.
#include <algorithm>

#include "AnsiText.h"
#include "BackupVersions.h"
#include "FileSystem.h"
#include "KarumoaCommon.h"
#include "PathText.h"
#include "WorkerFixture.h"

using Harness::SetMakerValue;

namespace {

constexpr wchar_t kFaultVariable[] = L"KARUMOA_WORKER_FAULT";
constexpr DWORD kKilledExitCode = 9;
constexpr wchar_t kOverAllowance[] = L"Eバックアップスペースが「カルモア」規定容量を超えました。E:F1 C:BKS";

}  // namespace

class VersionsTest : public WorkerTest {
 protected:
  void SetUp() override {
    WorkerTest::SetUp();
    work_ = Sources() + L"作業";
    target_ = kUser + std::wstring(L"DR\\C") + work_.substr(2) + L"\\";
    versions_ = kUser + std::wstring(L"Versions\\DR\\C") + work_.substr(2) + L"\\";
  }
  void TearDown() override {
    SetEnvironmentVariableW(kFaultVariable, nullptr);
    WorkerTest::TearDown();
  }
  void SpoolWork() { Spool(FolderEntryName(L'D', work_), {work_}); }
  // Saves the file in the work folder and backs it up.
  void SaveAndRun(const std::wstring& name, std::string_view contents, int day) {
    MakeFile(work_ + L"\\" + name, contents, TimeAt(day));
    SpoolWork();
    ASSERT_EQ(RunWorker(), 0u) << PostedText();
  }

  std::wstring work_, target_, versions_;
};

// Each file overwritten twice: with Minutes 0 both earlier contents are
// kept, each with its own time; with the default one an hour, only the
// first. Names outside the code page and paths past 260 characters alike.
TEST_F(VersionsTest, AFileOverwrittenTwiceKeepsItsEarlierContents) {
  std::wstring deep = L"深い";
  for (int i = 0; i < 4; ++i) deep += L"\\" + std::wstring(60, static_cast<wchar_t>(L'a' + i));
  const std::wstring files[] = {L"報告書.doc", L"Café 한글 €.txt", deep + L"\\表ソ.txt"};
  ASSERT_GT((versions_ + files[2]).size(), 300u);
  for (const bool everyReplace : {true, false}) {
    SCOPED_TRACE(everyReplace ? "Minutes=0" : "default");
    Harness::ResetDrive(L'D');
    WriteIdentity(L"D:\\");
    WriteSettings(L"D:\\", L"", everyReplace ? L"[Versions]\r\nMinutes=0\r\n" : L"");
    const UtcSeconds start = UtcNow();
    for (int save = 1; save <= 3; ++save) {
      for (const std::wstring& file : files) MakeFile(work_ + L"\\" + file, "save " + std::to_string(save), TimeAt(save));
      SpoolWork();
      ASSERT_EQ(RunWorker(), 0u) << PostedText();
    }
    for (const std::wstring& file : files) {
      SCOPED_TRACE(ToAnsi(file));
      EXPECT_EQ(Harness::ReadFileBytes(target_ + file), "save 3");
      const std::vector<Version> versions = VersionsIn(ExtractFilePath(versions_ + file), ExtractFileName(file));
      ASSERT_EQ(versions.size(), everyReplace ? 2u : 1u);
      for (size_t i = 0; i < versions.size(); ++i) {
        EXPECT_EQ(versions[i].parsed.fileName, ExtractFileName(file));
        EXPECT_GE(versions[i].parsed.stamp.time, start);
        EXPECT_LE(versions[i].parsed.stamp.time, UtcNow());
        EXPECT_EQ(Harness::ReadFileBytes(versions[i].path), "save " + std::to_string(i + 1));
        const FILETIME kept = Harness::GetFileWriteTime(versions[i].path), saved = TimeAt(static_cast<int>(i) + 1);
        EXPECT_EQ(CompareFileTime(&kept, &saved), 0);
      }
    }
  }
}

// Killed just before the old copy moves, between the two renames, and just
// after the new copy took its place: the old copy is whole under its name
// or in Versions every time, and the next run ends with the new copy in
// place and the old one as the only version.
TEST_F(VersionsTest, AWorkerKilledAtEachStepOfAReplaceLosesNeitherCopy) {
  const std::string old(300000, 'o'), next(200000, 'n');
  for (const wchar_t* fault : {L"kill:MoveAside", L"kill:Replace", L"kill-after:Replace"}) {
    SCOPED_TRACE(ToAnsi(fault));
    Harness::ResetDrive(L'D');
    WriteIdentity(L"D:\\");
    MakeFile(target_ + L"data.bin", old, TimeAt(2));
    MakeFile(work_ + L"\\data.bin", next, TimeAt(3));
    SpoolWork();
    SetEnvironmentVariableW(kFaultVariable, fault);
    EXPECT_EQ(RunWorker(), std::optional<DWORD>(kKilledExitCode));
    SetEnvironmentVariableW(kFaultVariable, nullptr);

    const std::vector<Version> versions = VersionsIn(versions_);
    const bool oldInPlace = Harness::ReadFileBytes(target_ + L"data.bin") == old;
    const bool oldInVersions = versions.size() == 1 && Harness::ReadFileBytes(versions[0].path) == old;
    EXPECT_TRUE(oldInPlace != oldInVersions);
    // The new copy is complete wherever it lies: in place, or still the temporary file.
    const std::string newCopy = Harness::ReadFileBytes(target_ + (FileExists(target_ + L"data.qv~") ? L"data.qv~" : L"data.bin"));
    if (std::wstring_view(fault) == L"kill-after:Replace") EXPECT_EQ(Harness::ReadFileBytes(target_ + L"data.bin"), next);
    else EXPECT_EQ(newCopy, next);

    SpoolWork();
    ASSERT_EQ(RunWorker(), 0u) << PostedText();
    EXPECT_EQ(ListFiles(target_), std::vector<std::wstring>{L"data.bin"});
    EXPECT_EQ(Harness::ReadFileBytes(target_ + L"data.bin"), next);
    const std::vector<Version> after = VersionsIn(versions_);
    ASSERT_EQ(after.size(), 1u);
    EXPECT_EQ(Harness::ReadFileBytes(after[0].path), old);
    EXPECT_EQ(ListFiles(versions_).size(), 1u);
  }
}

// A backup copy another program holds open cannot move into Versions: it
// stays as it is, and the new copy comes with the next pass.
TEST_F(VersionsTest, ALockedOldCopyStaysAndIsReplacedByALaterPass) {
  MakeFile(target_ + L"表ソ.doc", "old copy", TimeAt(2));
  MakeFile(work_ + L"\\表ソ.doc", "new contents", TimeAt(3));
  SpoolWork();
  HANDLE reader = CreateFileW((target_ + L"表ソ.doc").c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(reader, INVALID_HANDLE_VALUE);
  const auto exitCode = RunWorker();
  CloseHandle(reader);
  ASSERT_EQ(exitCode, 0u);
  EXPECT_EQ(Harness::ReadFileBytes(target_ + L"表ソ.doc"), "old copy");
  EXPECT_EQ(ListFiles(target_), std::vector<std::wstring>{L"表ソ.doc"});
  EXPECT_TRUE(VersionsIn(versions_).empty());
  EXPECT_EQ(CountPosted(L"Mコピー出来ません。E:F10 " + work_ + L"\\表ソ.doc"), 1) << PostedText();

  SpoolWork();
  ASSERT_EQ(RunWorker(), 0u);
  EXPECT_EQ(Harness::ReadFileBytes(target_ + L"表ソ.doc"), "new contents");
  const std::vector<Version> versions = VersionsIn(versions_);
  ASSERT_EQ(versions.size(), 1u);
  EXPECT_EQ(Harness::ReadFileBytes(versions[0].path), "old copy");
}

// At the end of a pass, at most once a day, the versions displaced longer
// ago than Days go; whatever in Versions is not a version stays, and Days=0
// keeps them all.
TEST_F(VersionsTest, VersionsOlderThanTheKeptDaysGoOnceADay) {
  const UtcSeconds now = UtcNow();
  const std::wstring folder = kUser + std::wstring(L"Versions\\Files\\");
  const auto makeVersion = [&](int daysAgo) {
    const std::wstring path = folder + VersionName(L"メモ.txt", {now - daysAgo * kSecondsPerDay});
    MakeFile(path, "version", TimeAt(1));
    return path;
  };
  const std::wstring old = makeVersion(40), recent = makeVersion(10);
  const std::wstring notAVersion = folder + L"メモ (古い).txt";
  MakeFile(notAVersion, "mine", TimeAt(1));
  const std::wstring stamp = DataFolder() + L"alice.Versions";

  WriteSettings(L"D:\\", L"", L"[Versions]\r\nDays=0\r\n");
  Spool(L"FFiles.alice", {});
  ASSERT_EQ(RunWorker(), 0u);
  EXPECT_TRUE(FileExists(old));

  WriteSettings(L"D:\\", L"", L"[Versions]\r\nDays=30\r\n");
  Spool(L"FFiles.alice", {});
  ASSERT_EQ(RunWorker(), 0u);
  EXPECT_FALSE(FileExists(old));
  EXPECT_TRUE(FileExists(recent));
  EXPECT_TRUE(FileExists(notAVersion));
  EXPECT_EQ(CountPosted(L"M以前の版を整理中"), 1);
  EXPECT_TRUE(FileExists(stamp));

  // The same day: no second sweep, until the day since the last one has passed.
  const std::wstring old2 = makeVersion(31);
  Spool(L"FFiles.alice", {});
  ASSERT_EQ(RunWorker(), 0u);
  EXPECT_TRUE(FileExists(old2));
  Harness::WriteFileBytes(stamp, ToAnsi(FormatVersionTime(now - kSecondsPerDay - 60) + L"\r\n"));
  Spool(L"FFiles.alice", {});
  ASSERT_EQ(RunWorker(), 0u);
  EXPECT_FALSE(FileExists(old2));
  EXPECT_TRUE(FileExists(recent));
  EXPECT_EQ(CountPosted(L"M以前の版を整理中"), 2);
}

// Over the allowance the oldest versions go until the disk is below it
// again, before any capacity message; only when no version is left to go
// does the message come. T: is the 4 MB backup disk.
TEST_F(SmallDiskTest, OverTheAllowanceTheOldestVersionsGoFirst) {
  const UtcSeconds now = UtcNow();
  const std::wstring folder = kSmallUser + std::wstring(L"Versions\\DR\\C\\古い\\");
  std::vector<std::wstring> versions;
  for (int i = 0; i < 6; ++i) {
    versions.push_back(folder + VersionName(L"data.bin", {now - (10 - i) * 3600}));
    MakeFile(versions.back(), std::string(400 << 10, 'v'), TimeAt(1));
  }
  // Not a version: it stays, and keeps the disk over the smaller allowance below.
  const std::wstring notAVersion = kSmallUser + std::wstring(L"Versions\\notes.txt");
  MakeFile(notAVersion, std::string(100 << 10, 'm'), TimeAt(1));
  const std::wstring source = Sources() + L"a.txt";
  MakeFile(source, "data", TimeAt(3));

  SetMakerValue(L"BackupShareEx", L"50");  // 2 MB of the 4: some 400 KB too little
  Spool(L"FFiles.alice", {source});
  ASSERT_EQ(RunWorker(), 0u);
  unsigned long long freeBytes = 0;
  const unsigned long long total = DiskSize(L"T:\\", &freeBytes);
  EXPECT_LE(total - freeBytes, total / 100 * 50);
  std::vector<bool> left;
  for (const std::wstring& version : versions) left.push_back(FileExists(version));
  EXPECT_FALSE(left.front());  // the oldest went
  EXPECT_TRUE(left.back());    // the newest stayed
  EXPECT_TRUE(std::is_sorted(left.begin(), left.end()));  // oldest first: none kept before one deleted
  EXPECT_EQ(CountPosted(kOverAllowance), 0) << PostedText();

  SetMakerValue(L"BackupShareEx", L"1");  // 40 KB: deleting every version is not enough
  MakeFile(source, "data again", TimeAt(4));
  Spool(L"FFiles.alice", {source});
  ASSERT_EQ(RunWorker(), 0u);
  for (const std::wstring& version : versions) EXPECT_FALSE(FileExists(version));
  EXPECT_TRUE(VersionsIn(kSmallUser + std::wstring(L"Versions\\Files")).empty());
  EXPECT_TRUE(FileExists(notAVersion));
  EXPECT_EQ(Harness::ReadFileBytes(kSmallUser + std::wstring(L"Files\\a.txt")), "data again");
  EXPECT_EQ(CountPosted(kOverAllowance), 1) << PostedText();
  SetMakerValue(L"BackupShareEx", std::nullopt);
}
