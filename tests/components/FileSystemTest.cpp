#include "FileSystem.h"

#include <windows.h>

#include <gtest/gtest.h>

#include "TestSupport.h"
#include "Win32Error.h"

TEST(ForceDirectories, MakesEveryMissingFolderButNeverAcceptsAFileInTheWay) {
  Harness::ScratchFolder scratch;
  EXPECT_TRUE(ForceDirectories(scratch / L"一\\二\\三"));
  EXPECT_TRUE(DirectoryExists(scratch / L"一\\二\\三"));
  EXPECT_TRUE(ForceDirectories(scratch / L"一\\二\\"));  // there already
  Harness::WriteFileBytes(scratch / L"ファイル", "x");
  EXPECT_FALSE(ForceDirectories(scratch / L"ファイル"));
  EXPECT_FALSE(ForceDirectories(scratch / L"ファイル\\下"));
  EXPECT_TRUE(FileExists(scratch / L"ファイル"));
  EXPECT_FALSE(ForceDirectories(L""));
}

// Only a file that is not there reads as nothing; one that is there but cannot
// be read is an error for ReadWholeFile and nothing for ReadFileContents.
TEST(ReadWholeFile, TellsAMissingFileFromOneThatCannotBeRead) {
  Harness::ScratchFolder dir;
  Harness::WriteFileBytes(dir / L"表.txt", std::string("a\0b\r\n", 5));
  Harness::WriteFileBytes(dir / L"empty.txt", "");
  for (const auto& [name, bytes] : {std::pair<std::wstring, std::string>{L"表.txt", std::string("a\0b\r\n", 5)},
                                    {L"empty.txt", ""}}) {
    EXPECT_EQ(ReadWholeFile(dir / name), bytes);
    EXPECT_EQ(ReadFileContents(dir / name), bytes);
  }
  for (const std::wstring& missing : {dir / L"missing.txt", dir / L"no such folder\\x.txt"}) {
    EXPECT_EQ(ReadWholeFile(missing), std::nullopt);
    EXPECT_EQ(ReadFileContents(missing), std::nullopt);
  }

  const HANDLE held =
      CreateFileW((dir / L"表.txt").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);  // not shared
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  EXPECT_THROW(ReadWholeFile(dir / L"表.txt"), Win32Error);
  EXPECT_EQ(ReadFileContents(dir / L"表.txt"), std::nullopt);
  CloseHandle(held);
  ASSERT_TRUE(CreateDirectoryW((dir / L"a folder").c_str(), nullptr));
  EXPECT_THROW(ReadWholeFile(dir / L"a folder"), Win32Error);
  EXPECT_EQ(ReadFileContents(dir / L"a folder"), std::nullopt);
}

// Read exclusively, a file another program has open at all, even sharing
// it, cannot be read: the reader never sees it change under it.
TEST(ReadWholeFile, ExclusivelyOrSharedAndOnlyItsStart) {
  Harness::ScratchFolder dir;
  const std::wstring path = dir / L"表.dbx";
  Harness::WriteFileBytes(path, "0123456789");
  EXPECT_EQ(ReadWholeFile(path, FileSharing::Exclusive), "0123456789");
  EXPECT_EQ(ReadFileContents(path, 4), "0123");
  EXPECT_EQ(ReadFileContents(path, 100), "0123456789");
  const HANDLE other = CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE,
                                   FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING, 0,
                                   nullptr);
  ASSERT_NE(other, INVALID_HANDLE_VALUE);
  EXPECT_THROW(ReadWholeFile(path, FileSharing::Exclusive), Win32Error);
  EXPECT_EQ(ReadWholeFile(path), "0123456789");
  CloseHandle(other);
  EXPECT_EQ(ReadWholeFile(dir / L"missing", FileSharing::Exclusive), std::nullopt);
}
