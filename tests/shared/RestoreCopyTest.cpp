// Copying a backup tree back to its live place.
#include "RestoreCopy.h"

#include <gtest/gtest.h>

#include "FileSystem.h"
#include "TestSupport.h"

namespace {

using Harness::ReadFileBytes;
using Harness::ScratchFolder;

FILETIME At(int seconds) {
  SYSTEMTIME st{2020, 1, 0, 15, 10, 0, 0, 0};
  FILETIME time{};
  SystemTimeToFileTime(&st, &time);
  ULARGE_INTEGER v{{time.dwLowDateTime, time.dwHighDateTime}};
  v.QuadPart += static_cast<ULONGLONG>(seconds) * 10000000;
  return {v.LowPart, v.HighPart};
}

void WriteFileAt(const std::wstring& path, std::string_view bytes, const FILETIME& time) {
  Harness::WriteFileBytes(path, bytes);
  Harness::SetFileTime(path, time);
}

}  // namespace

// A FAT backup disk keeps times in two-second steps: a copy made from a live
// file saved at 10:00:01 carries 10:00:02 there. Restoring must take that
// file for the same, not copy every file of the backup again.
TEST(RestoreCopy, AFatBackupDiskDoesNotCopyUnchangedFilesAgain) {
  ScratchFolder backup, live;
  WriteFileAt(backup / L"same.txt", "backup same", At(2));
  WriteFileAt(backup / L"表\\changed.txt", "backup changed", At(2));
  WriteFileAt(backup / L"missing.txt", "backup missing", At(2));
  WriteFileAt(live / L"same.txt", "live same", At(1));
  WriteFileAt(live / L"表\\changed.txt", "live changed", At(-2));

  RestoreCopyOptions options;
  options.overwrite = RestoreCopyOptions::Overwrite::Changed;
  options.backupTimeStep = TimeStep::TwoSeconds;
  EXPECT_TRUE(RestoreCopy(backup.Path(), live.Path(), options));
  EXPECT_EQ(ReadFileBytes(live / L"same.txt"), "live same");
  EXPECT_EQ(ReadFileBytes(live / L"表\\changed.txt"), "backup changed");
  EXPECT_EQ(ReadFileBytes(live / L"missing.txt"), "backup missing");

  // On a disk of exact times the same second apart is a change.
  options.backupTimeStep = TimeStep::Exact;
  EXPECT_TRUE(RestoreCopy(backup.Path(), live.Path(), options));
  EXPECT_EQ(ReadFileBytes(live / L"same.txt"), "backup same");
}

TEST(RestoreCopy, NeverOverwritingAndTheFolderAlone) {
  ScratchFolder backup, live;
  WriteFileAt(backup / L"new.txt", "new", At(0));
  WriteFileAt(backup / L"kept.txt", "backup", At(0));
  WriteFileAt(backup / L"half.qv~", "unfinished", At(0));
  WriteFileAt(backup / L"sub\\deeper.txt", "deeper", At(0));
  WriteFileAt(live / L"kept.txt", "live", At(100));

  RestoreCopyOptions options;
  options.subfolders = false;
  int foldersMade = 0;
  options.folderMade = [&] { ++foldersMade; };
  EXPECT_TRUE(RestoreCopy(backup.Path(), live / L"made", options));
  EXPECT_EQ(foldersMade, 1);
  EXPECT_EQ(ReadFileBytes(live / L"made\\new.txt"), "new");
  EXPECT_FALSE(FileExists(live / L"made\\half.qv~"));
  EXPECT_FALSE(DirectoryExists(live / L"made\\sub"));

  EXPECT_TRUE(RestoreCopy(backup.Path(), live.Path(), options));
  EXPECT_EQ(ReadFileBytes(live / L"kept.txt"), "live");
}
