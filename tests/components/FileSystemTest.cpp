#include "FileSystem.h"

#include <gtest/gtest.h>

#include "TestSupport.h"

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
