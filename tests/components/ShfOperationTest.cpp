/*
 * Runs shell copies on real files in scratch folders and checks the reported result against what
 * is on disk.
 */
#include "ShfOperation.h"

#include <gtest/gtest.h>

#include "FileSystem.h"
#include "TestSupport.h"

namespace {

// Without these flags the shell could stop to ask about replacing a file or creating a folder, or
// show an error box, and the test would hang.
constexpr FILEOP_FLAGS kQuiet = FOF_NOCONFIRMATION | FOF_NOCONFIRMMKDIR | FOF_NOERRORUI;

bool ShellCopy(const std::wstring& source, const std::wstring& target) {
  ShfOperation op;
  op.SetFlags(kQuiet);
  op.SetProgressTitle(L"カルモア");
  return op.Execute(ShfOperation::Operation::Copy, {source}, target);
}

}  // namespace

TEST(ShfOperation, CopiesOneFileToANewNameCreatingFolders) {
  Harness::ScratchFolder scratch;
  Harness::WriteFileBytes(scratch / L"表ソ.doc", "new contents");
  const std::wstring target = scratch / L"深い\\フォルダ\\表ソ.qv~";
  EXPECT_TRUE(ShellCopy(scratch / L"表ソ.doc", target));
  EXPECT_EQ(Harness::ReadFileBytes(target), "new contents");

  Harness::WriteFileBytes(scratch / L"表ソ.doc", "newer");
  EXPECT_TRUE(ShellCopy(scratch / L"表ソ.doc", target));  // replaced without asking
  EXPECT_EQ(Harness::ReadFileBytes(target), "newer");
}

TEST(ShfOperation, FailsForAMissingOrLockedSource) {
  Harness::ScratchFolder scratch;
  EXPECT_FALSE(ShellCopy(scratch / L"missing.txt", scratch / L"out.txt"));
  EXPECT_FALSE(FileExists(scratch / L"out.txt"));

  Harness::WriteFileBytes(scratch / L"locked.txt", "data");
  // Share mode 0 refuses other opens while this handle lives, so the copy can't read its source.
  HANDLE lock = CreateFileW((scratch / L"locked.txt").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(lock, INVALID_HANDLE_VALUE);
  EXPECT_FALSE(ShellCopy(scratch / L"locked.txt", scratch / L"out.txt"));
  CloseHandle(lock);
  // An unopenable file reads as empty, so this holds whether out.txt is absent or left without
  // contents.
  EXPECT_NE(Harness::ReadFileBytes(scratch / L"out.txt"), "data");
}
