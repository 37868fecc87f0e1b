// Restore.exe run as the restore wizard runs it, from a program folder of its
// own: exit codes, the wait for install.ini, and a merge through the registry
// editor that comes with Wine.
#include <windows.h>

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "AnsiText.h"
#include "FileSystem.h"
#include "RestoreTesting.h"
#include "TestSupport.h"

namespace {

using namespace RestoreTesting;

// The .Reg file of the merge test names this same key under HKEY_CURRENT_USER, so the two
// spellings must change together. TearDown deletes it, so no merged value outlives its test.
constexpr wchar_t kTestKey[] = L"Software\\KarumoaRestoreTest";

class RestoreProgram : public testing::Test {
 protected:
  // A failed copy is a fatal failure, so the test body is skipped instead of running a missing
  // program.
  void SetUp() override {
    ASSERT_TRUE(CopyFileW(Harness::ProgramPath(L"Restore.exe").c_str(), exe_.c_str(), FALSE));
  }
  void TearDown() override {
    RemoveRegAssociation();
    Harness::DeleteRegKey(HKEY_CURRENT_USER, kTestKey);
  }

  // The path is quoted because it may hold spaces. Empty arguments add nothing after it, so L""
  // tests a bare command line.
  std::optional<DWORD> Run(std::wstring_view arguments) {
    return Harness::RunProgram(L"\"" + exe_ + L"\"" + (arguments.empty() ? L"" : L" " + std::wstring(arguments)));
  }

  // Declared before exe_, whose initializer asks machine_ for the program folder; swapping the two
  // would read an unconstructed member.
  Machine machine_;
  const std::wstring exe_ = machine_.Program() / L"Restore.exe";
};

TEST_F(RestoreProgram, ExitCodes) {
  Harness::WriteFileBytes(Machine::Backup(L"DR\\MyDoc\\a.txt"), "my document");
  Harness::WriteFileBytes(Machine::Backup(L"IE\\Favorites\\b.url"), "favorite");
  Harness::WriteFileBytes(Machine::Backup(L"REG\\5,1\\RemoteAccess.Reg"), "REGEDIT4\r\n");
  RemoveRegAssociation();
  const struct {
    const wchar_t* arguments;
    DWORD exitCode;
  } cases[] = {
      {L"", 0}, {L"15", 0}, {L"0", 0}, {L"01", 0},
      // Only the first argument counts.
      {L"7 5", 0},
      // No program opens ".Reg" files: the merge is refused.
      {L"11", 16},
  };
  // The runs share one machine, so files add up. The "7 5" run must bring a.txt back, while b.url
  // staying absent shows that the 5 was ignored.
  for (const auto& c : cases) EXPECT_EQ(Run(c.arguments), std::optional<DWORD>(c.exitCode)) << ToAnsi(c.arguments);
  EXPECT_EQ(Harness::ReadFileBytes(machine_.MyDocuments() + L"a.txt"), "my document");
  EXPECT_FALSE(FileExists(machine_.Favorites() + L"b.url"));
}

TEST_F(RestoreProgram, WaitsForInstallIniToNameTheDestination) {
  // Replaces the settings written by Machine with ones lacking BackupFolder, so the tool has no
  // destination at first.
  Harness::WriteFileBytes(machine_.SettingsFile(), "[Main]\r\nNow=1\r\n");
  Harness::WriteFileBytes(Machine::Backup(L"DR\\MyDoc\\a.txt"), "my document");
  Harness::ChildProcess tool;
  ASSERT_TRUE(tool.Start(L"\"" + exe_ + L"\" 7", machine_.Program().Path()));
  Sleep(1500);
  // An exit code of 0 would still be a filled optional, so this fails if the tool ended early in
  // any way.
  EXPECT_FALSE(tool.Wait(0));
  Harness::WriteFileBytes(machine_.Program() / L"install.ini", "[Main]\r\nBackupFolder=D:\\\r\n");
  EXPECT_EQ(tool.Wait(20000), std::optional<DWORD>(0));
  EXPECT_EQ(Harness::ReadFileBytes(machine_.MyDocuments() + L"a.txt"), "my document");
}

// Wine's editor merges without showing any box and ends: the merge counts as done.
TEST_F(RestoreProgram, MergesThroughTheSystemsRegistryEditor) {
  Harness::SetRegString(HKEY_LOCAL_MACHINE, L"Software\\Classes\\.reg", L"", L"KarumoaTest.RegFile");
  Harness::SetRegString(HKEY_LOCAL_MACHINE, L"Software\\Classes\\KarumoaTest.RegFile\\shell\\open\\command", L"",
                        L"regedit.exe \"%1\"");
  // REGEDIT4 files are ANSI text, hence ToAnsi; reading 会社 back as wide text checks the conversion
  // both ways.
  Harness::WriteFileBytes(Machine::Backup(L"REG\\5,1\\RemoteAccess.Reg"),
                          ToAnsi(L"REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Software\\KarumoaRestoreTest]\r\n"
                                 L"\"Phonebook\"=\"会社\"\r\n"));
  EXPECT_EQ(Run(L"11"), std::optional<DWORD>(0));
  wchar_t value[64] = {};
  // RegGetValueW counts bytes, not characters: 128 here.
  DWORD size = sizeof value;
  EXPECT_EQ(RegGetValueW(HKEY_CURRENT_USER, kTestKey, L"Phonebook", RRF_RT_REG_SZ, nullptr, value, &size),
            ERROR_SUCCESS);
  EXPECT_STREQ(value, L"会社");
}

}  // namespace
