// Swapit.exe run as Windows runs it from RunOnce: a command line with two
// file names, quoted when they hold blanks.
#include <windows.h>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "TestSupport.h"

namespace {

// Each test writes a few small files, runs Swapit.exe on their full paths through RunSwapit, then
// reads the folder back through Content, where nullopt stands for a file that is not there. The
// program and every argument are quoted, so a path with blanks stays one argument. The expected
// exit code is 0 in each case, even when nothing is replaced, so only the files tell a replacement
// from a refusal.
std::optional<DWORD> RunSwapit(const std::vector<std::wstring>& args) {
  std::wstring command = L"\"" + Harness::ProgramPath(L"Swapit.exe") + L"\"";
  for (const std::wstring& arg : args) command += L" \"" + arg + L"\"";
  return Harness::RunProgram(command);
}

// Content of a file, or nullopt when there is none.
std::optional<std::string> Content(const std::wstring& path) {
  // Checked before reading, so that a missing file compares equal to nullopt instead of to
  // whatever a read of it would give.
  if (GetFileAttributesW(path.c_str()) == INVALID_FILE_ATTRIBUTES) return std::nullopt;
  return Harness::ReadFileBytes(path);
}

using Files = std::vector<std::pair<std::wstring, std::optional<std::string>>>;

// Each case lists the files to write, the names to pass and the state expected afterwards. A
// nullopt under after means the file must be gone: a replacement moves the first file, it does not
// copy it.
TEST(Swapit, ReplacesTheSecondFileByTheFirstOnlyWithExactlyTwoArguments) {
  const std::wstring fresh = L"index.wns", live = L"index.dat";
  const std::wstring jpFresh = L"表ソ フォルダ\\予定 表.wns", jpLive = L"表ソ フォルダ\\予定 表.dat";
  const struct {
    const char* name;
    Files before;
    std::vector<std::wstring> args;
    Files after;
  } cases[] = {
      {"both present", {{fresh, "new"}, {live, "old"}}, {fresh, live}, {{fresh, std::nullopt}, {live, "new"}}},
      {"target absent", {{fresh, "new"}}, {fresh, live}, {{fresh, std::nullopt}, {live, "new"}}},
      {"replacement missing", {{live, "old"}}, {fresh, live}, {{fresh, std::nullopt}, {live, "old"}}},
      {"blanks and Japanese", {{jpFresh, "new"}, {jpLive, "old"}}, {jpFresh, jpLive},
       {{jpFresh, std::nullopt}, {jpLive, "new"}}},
      {"no argument", {{fresh, "new"}, {live, "old"}}, {}, {{fresh, "new"}, {live, "old"}}},
      {"one argument", {{fresh, "new"}, {live, "old"}}, {fresh}, {{fresh, "new"}, {live, "old"}}},
      {"three arguments", {{fresh, "new"}, {live, "old"}, {L"x", "x"}}, {fresh, live, L"x"},
       {{fresh, "new"}, {live, "old"}, {L"x", "x"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Harness::ScratchFolder folder;
    // The content is dereferenced unchecked, so an entry under before must hold one; nullopt
    // belongs only under after.
    for (const auto& [name, content] : c.before) Harness::WriteFileBytes(folder / name, *content);
    std::vector<std::wstring> args;
    // Names become full paths here. With no names the list stays empty and the command line is the
    // quoted program alone.
    for (const std::wstring& name : c.args) args.push_back(folder / name);
    EXPECT_EQ(RunSwapit(args), std::optional<DWORD>(0));
    for (const auto& [name, content] : c.after) EXPECT_EQ(Content(folder / name), content) << "file " << c.name;
  }
}

TEST(Swapit, LeavesBothFilesAloneWhileTheTargetIsInUse) {
  Harness::ScratchFolder folder;
  Harness::WriteFileBytes(folder / L"index.wns", "new");
  Harness::WriteFileBytes(folder / L"index.dat", "old");
  // FILE_SHARE_DELETE is left out, so Windows refuses to rename, delete or replace index.dat while
  // this handle is open. Reading and writing by others stay allowed.
  HANDLE inUse = CreateFileW((folder / L"index.dat").c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                             nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(inUse, INVALID_HANDLE_VALUE);
  EXPECT_EQ(RunSwapit({folder / L"index.wns", folder / L"index.dat"}), std::optional<DWORD>(0));
  // The handle has to stay open through the run above; closed any earlier, the replacement would
  // succeed and the test would prove nothing.
  CloseHandle(inUse);
  EXPECT_EQ(Content(folder / L"index.wns"), "new");
  EXPECT_EQ(Content(folder / L"index.dat"), "old");
}

TEST(Swapit, ReplacesAFileOnAnotherDriveWithoutLeavingATemporaryFile) {
  // T: is a disk of its own when the tests run as root, so no rename crosses to it.
  Harness::ResetDrive(L'T');
  Harness::ScratchFolder folder;
  Harness::WriteFileBytes(folder / L"index.wns", "new");
  Harness::WriteFileBytes(L"T:\\index.dat", "old");
  EXPECT_EQ(RunSwapit({folder / L"index.wns", L"T:\\index.dat"}), std::optional<DWORD>(0));
  EXPECT_EQ(Content(folder / L"index.wns"), std::nullopt);
  EXPECT_EQ(Content(L"T:\\index.dat"), "new");
  WIN32_FIND_DATAW data;
  std::vector<std::wstring> names;
  HANDLE find = FindFirstFileW(L"T:\\*", &data);
  ASSERT_NE(find, INVALID_HANDLE_VALUE);
  do {
    // Names beginning with a dot are passed over, as the entries for the folder itself and its
    // parent do.
    if (data.cFileName[0] != L'.') names.push_back(data.cFileName);
  } while (FindNextFileW(find, &data));
  FindClose(find);
  // Compared as a whole list, so one further file or folder in the root of T: fails the test.
  EXPECT_EQ(names, std::vector<std::wstring>{L"index.dat"});
  Harness::ResetDrive(L'T');
}

}  // namespace
