// Transfer.exe under faults a user's machine meets: each case prepares
// sources, backup and spool, runs the real worker (disturbing it on the way
// where the fault needs that), and ends by checking the backup file by file.
// (A killed worker, a locked source and a source changing during its copy
// have tests of their own in TransferCopyTest.cpp.)
#include <functional>
#include <map>

#include <algorithm>

#include "AnsiText.h"
#include "BackupVersions.h"
#include "FileSystem.h"
#include "PathText.h"
#include "WorkerFixture.h"

namespace {

constexpr wchar_t kTerminate[] = L"TTerminate";
constexpr wchar_t kNoDestination[] = L"Eバックアップ先が存在しません。 E:000";
constexpr wchar_t kCannotCopy[] = L"Mコピー出来ません。E:";

// What a case expects of the backup: every file below the user backup
// folder, with its contents (nullopt: present, contents not checked). A
// version is named with "(*)" for its time ("Versions\...\報告 (*).txt").
using BackupFiles = std::map<std::wstring, std::optional<std::string>>;

// The files below the user backup folder, each under the name a case
// expects it by, with its path.
std::vector<std::pair<std::wstring, std::wstring>> BackupNames(const std::wstring& userFolder) {
  std::vector<std::pair<std::wstring, std::wstring>> names;
  for (const std::wstring& file : ListFiles(userFolder)) {
    std::wstring expected = file;
    if (const std::optional<ParsedVersion> version = ParseVersionName(ExtractFileName(file))) {
      const std::wstring& name = version->fileName;
      const size_t dot = name.rfind(L'.');
      const size_t ext = dot == std::wstring::npos || dot == 0 ? name.size() : dot;
      expected = ExtractFilePath(file) + name.substr(0, ext) + L" (*)" + name.substr(ext);
    }
    names.emplace_back(expected, file);
  }
  std::sort(names.begin(), names.end());
  return names;
}

FILETIME PlusSeconds(FILETIME time, int seconds) {
  ULARGE_INTEGER value{{time.dwLowDateTime, time.dwHighDateTime}};
  value.QuadPart += static_cast<long long>(seconds) * 10000000;
  return {value.LowPart, value.HighPart};
}

}  // namespace

class FaultTest : public WorkerTest {
 protected:
  struct Fault {
    const char* name;
    // Sources, backup and spool; may run the worker once itself.
    std::function<void()> prepare;
    // While the worker runs; nullptr: let it run to its end.
    std::function<void(Harness::ChildProcess&)> during;
    std::wstring userFolder;  // the user backup folder the case checks
    BackupFiles backup;
    std::vector<std::wstring> posted{};     // messages that must be among the posted ones
    std::vector<std::wstring> notPosted{};  // beginnings of messages that must not be
    size_t entriesLeft = 0;                // spool entries left for the next run
    std::function<void()> alsoCheck{};     // anything else the case must check
  };

  // Runs one case from a clean D:, spool and settings.
  void Run(const Fault& fault) {
    SCOPED_TRACE(fault.name);
    Harness::ResetDrive(L'D');
    WriteIdentity(L"D:\\");
    WriteSettings(L"D:\\");
    for (const std::wstring& entry : SpoolFiles()) DeleteFileW((SpoolFolder() + entry).c_str());
    fault.prepare();
    const size_t before = Posted().size();

    Harness::ChildProcess worker;
    ASSERT_TRUE(StartWorker(worker));
    if (fault.during) fault.during(worker);
    const std::optional<DWORD> exitCode = WaitForWorker(worker, 90000);
    worker.Kill();
    EXPECT_EQ(exitCode, std::optional<DWORD>(0));

    const auto all = Posted();
    const std::vector<std::wstring> posted(all.begin() + static_cast<long>(std::min(before, all.size())), all.end());
    for (const std::wstring& message : fault.posted)
      EXPECT_NE(std::find(posted.begin(), posted.end(), message), posted.end()) << ToAnsi(message) << "\n" << PostedText();
    for (const std::wstring& start : fault.notPosted)
      for (const std::wstring& message : posted) EXPECT_NE(message.rfind(start, 0), 0u) << ToAnsi(message);
    if (!posted.empty()) {
      EXPECT_EQ(posted.back(), kTerminate);
    }
    EXPECT_EQ(SpoolFiles().size(), fault.entriesLeft);

    std::vector<std::wstring> expectedNames, names;
    for (const auto& [name, contents] : fault.backup) expectedNames.push_back(name);
    const auto listed = BackupNames(fault.userFolder);
    for (const auto& [name, path] : listed) names.push_back(name);
    EXPECT_EQ(names, expectedNames);
    for (const auto& [name, path] : listed) {
      const auto expected = fault.backup.find(name);
      if (expected != fault.backup.end() && expected->second) {
        EXPECT_EQ(Harness::ReadFileBytes(fault.userFolder + path), *expected->second) << ToAnsi(name);
      }
    }
    if (fault.alsoCheck) fault.alsoCheck();
  }

  // The target folder of a D entry for a folder on C:, relative to the user backup folder.
  static std::wstring DriveTarget(const std::wstring& folder) { return L"DR\\C" + folder.substr(2) + L"\\"; }
};

TEST_F(FaultTest, TheBackupHoldsWhatItShouldAfterEachFault) {
  const std::wstring work = Sources() + L"作業";
  const std::wstring work2 = Sources() + L"作業2";
  const std::wstring work3 = Sources() + L"作業3";
  const std::wstring big = Sources() + L"大きい";
  const std::wstring later = Sources() + L"後";
  // A path of more than 260 characters, in folders of 60.
  std::wstring deep = Sources() + L"深い";
  for (int i = 0; i < 5; ++i) deep += L"\\" + std::wstring(60, static_cast<wchar_t>(L'a' + i));
  const FILETIME saved = TimeAt(3);

  const auto spoolFolder = [&](const std::wstring& folder) { Spool(FolderEntryName(L'D', folder), {folder}); };
  // A large file to be caught in its copy, and a second entry (taken before
  // or after it: the spool is taken in the order the file system lists it).
  const auto largeCopyAndLaterEntry = [&] {
    MakeBigFile(big + L"\\data.bin", 128ull << 20);
    MakeFile(kUser + DriveTarget(big) + L"data.bin", "old copy", TimeAt(2));
    MakeFile(later + L"\\後.txt", "later", saved);
    spoolFolder(big);
    spoolFolder(later);
  };
  const std::wstring bigData = DriveTarget(big) + L"data.bin";

  const Fault faults[] = {
      {"a second save within the same two seconds",
       [&] {
         MakeFile(work + L"\\報告.txt", "first save", saved);
         spoolFolder(work);
         ASSERT_EQ(RunWorker(), 0u);
         MakeFile(work + L"\\報告.txt", "second save", PlusSeconds(saved, 1));
         spoolFolder(work);
       },
       nullptr,
       kUser,
       {{DriveTarget(work) + L"報告.txt", "second save"}, {L"Versions\\" + DriveTarget(work) + L"報告 (*).txt", "first save"}}},

      {"the protected drive root holds the backup folder",
       [&] {
         MakeFile(L"D:\\文書.txt", "document", saved);
         MakeFile(L"D:\\フォルダ\\中.txt", "inside", saved);
         spoolFolder(L"D:\\");
       },
       nullptr,
       kUser,
       {{L"DR\\D\\文書.txt", "document"}, {L"DR\\D\\フォルダ\\中.txt", "inside"}}},

      {"the destination below a protected drive root",
       [&] {
         WriteSettings(L"D:\\Backup");
         WriteIdentity(L"D:\\Backup\\");  // the identity test itself looks at the drive root's
         MakeFile(L"D:\\文書.txt", "document", saved);
         MakeFile(L"D:\\Backup\\other.txt", "beside the backup", saved);
         spoolFolder(L"D:\\");
       },
       nullptr,
       L"D:\\Backup\\karumoa\\alice\\",
       {{L"DR\\D\\Backup\\other.txt", "beside the backup"},
        {L"DR\\D\\karumoa\\alice.BID", std::nullopt},  // not the backup folder of this destination
        {L"DR\\D\\文書.txt", "document"}}},

      {"a protected folder inside the backup folder (other letter case)",
       [&] {
         MakeFile(kUser + std::wstring(L"Files\\a.txt"), "specified file", saved);
         spoolFolder(L"d:\\KARUMOA\\alice");
       },
       nullptr,
       kUser,
       {{L"Files\\a.txt", "specified file"}}},

      {"a path past 260 characters",
       [&] {
         MakeFile(deep + L"\\表ソ.txt", "deep", saved);
         Spool(L"DLong.alice", {deep});  // the path itself is too long for an entry name
       },
       nullptr,
       kUser,
       {{DriveTarget(deep) + L"表ソ.txt", "deep"}},
       {L"M" + deep + L"\\表ソ.txt"},
       {kCannotCopy}},

      {"the temporary file cannot be created",
       [&] {
         MakeFile(work2 + L"\\data.bin", "new copy", saved);
         MakeFile(kUser + DriveTarget(work2) + L"data.bin", "old copy", TimeAt(2));
         ASSERT_TRUE(ForceDirectories(kUser + DriveTarget(work2) + L"data.qv~"));  // a folder in the way
         spoolFolder(work2);
       },
       nullptr,
       kUser,
       {{DriveTarget(work2) + L"data.bin", "old copy"}},
       {kCannotCopy + std::wstring(L"F10 ") + work2 + L"\\data.bin"}},

      {"a target folder cannot be created",
       [&] {
         MakeFile(work3 + L"\\下\\data.bin", "new copy", saved);
         MakeFile(kUser + DriveTarget(work3) + L"下", "a file in the way", TimeAt(2));
         spoolFolder(work3);
       },
       nullptr,
       kUser,
       {{DriveTarget(work3) + L"下", "a file in the way"}},
       {kCannotCopy + std::wstring(L"F10 ") + work3 + L"\\下\\data.bin"}},

      {"a copy whose time the backup disk cannot keep",
       [&] {
         // T: (a memory disk) keeps the year 3000, D: stops in 2446.
         Harness::ResetDrive(L'T');
         MakeFile(L"T:\\未来\\data.bin", "new copy", [] {
           SYSTEMTIME st{3000, 1, 0, 1, 0, 0, 0, 0};
           FILETIME time;
           SystemTimeToFileTime(&st, &time);
           return time;
         }());
         MakeFile(kUser + std::wstring(L"DR\\T\\未来\\data.bin"), "old copy", TimeAt(2));
         spoolFolder(L"T:\\未来");
       },
       nullptr,
       kUser,
       {{L"DR\\T\\未来\\data.bin", "old copy"}},
       {kCannotCopy + std::wstring(L"F10 T:\\未来\\data.bin")}},

      {"a cancelled log-off",
       largeCopyAndLaterEntry,
       [&](Harness::ChildProcess& worker) {
         ASSERT_TRUE(WaitForFile(kUser + DriveTarget(big) + L"data.qv~", 60000));
         EXPECT_TRUE(QueryEndSession(worker.Id()));
         EndSession(worker.Id(), false);
       },
       kUser,
       {{bigData, std::nullopt},
        {DriveTarget(later) + L"後.txt", "later"},
        {L"Versions\\" + DriveTarget(big) + L"data (*).bin", "old copy"}},
       {},
       {kCannotCopy},
       {},
       [&] {  // copied whole on the second attempt, with the source's time
         EXPECT_TRUE(SameTime(big + L"\\data.bin", kUser + bigData));
         EXPECT_EQ(Harness::ReadFileBytes(kUser + bigData).size(), 128ull << 20);
       }},

      {"the destination removed in the middle of a pass",
       [&] {  // two entries, each with a large file: the pass ends in the first one taken
         for (const std::wstring& folder : {big, later}) {
           MakeBigFile(folder + L"\\data.bin", 256ull << 20);
           MakeFile(kUser + DriveTarget(folder) + L"data.bin", "old copy", TimeAt(2));
           spoolFolder(folder);
         }
       },
       [&](Harness::ChildProcess& worker) {
         ASSERT_TRUE(Harness::WaitUntil(60000, [&] {
           return WaitForFile(kUser + DriveTarget(big) + L"data.qv~", 1) ||
                  WaitForFile(kUser + DriveTarget(later) + L"data.qv~", 1);
         }));
         Harness::RemoveMedium(L'D');
         WaitForWorker(worker, 60000);
         Harness::ReinsertMedium(L'D');
         // The copy cut off may leave its temporary file, which a restore passes over.
         for (const std::wstring& folder : {big, later})
           DeleteFileW((kUser + DriveTarget(folder) + L"data.qv~").c_str());
       },
       kUser,
       {{DriveTarget(big) + L"data.bin", "old copy"}, {DriveTarget(later) + L"data.bin", "old copy"}},
       {kNoDestination},
       {kCannotCopy},
       1},
  };
  for (const Fault& fault : faults) Run(fault);
}

// A walk of several folders that fills the disk: every copy made before is
// whole, no temporary file is left, and the pass ends there.
TEST_F(SmallDiskTest, DiskFullInTheMiddleOfAWalk) {
  const std::wstring folder = Sources() + L"多く";
  const std::wstring target = kSmallUser + std::wstring(L"DR\\C") + folder.substr(2) + L"\\";
  for (const wchar_t* name : {L"a", L"b", L"c", L"d"}) MakeBigFile(folder + L"\\" + name + L"\\part.bin", 1200u << 10);
  Spool(FolderEntryName(L'D', folder), {folder});
  MakeFile(Sources() + L"次\\next.txt", "next", TimeAt(3));
  Spool(FolderEntryName(L'D', Sources() + L"次"), {Sources() + L"次"});

  ASSERT_EQ(RunWorker(), 0u);

  EXPECT_EQ(CountPosted(L"E容量がオーバーしました。"), 1) << PostedText();
  const auto copied = ListFiles(target);
  EXPECT_GE(copied.size(), 1u);
  EXPECT_LT(copied.size(), 4u);
  const std::string whole = Harness::ReadFileBytes(folder + L"\\a\\part.bin");
  for (const std::wstring& file : copied) {
    EXPECT_EQ(LastComponent(file), L"part.bin") << ToAnsi(file);
    EXPECT_TRUE(Harness::ReadFileBytes(target + file) == whole) << ToAnsi(file);
  }
  EXPECT_EQ(SpoolFiles(), std::vector<std::wstring>{FolderEntryName(L'D', Sources() + L"次")});
  EXPECT_EQ(Posted().back(), kTerminate);
}
