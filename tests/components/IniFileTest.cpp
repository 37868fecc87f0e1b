#include "IniFile.h"

#include <gtest/gtest.h>

#include <windows.h>

#include "AnsiText.h"
#include "DirectoryEnumerator.h"
#include "TestSupport.h"
#include "Win32Error.h"

namespace {

IniFile FromText(const std::wstring& text) {
  IniFile ini(L"");
  ini.SetText(ToAnsi(text));
  return ini;
}

}  // namespace

TEST(IniFile, ReadsFilesOfOtherWriters) {
  // Blank lines, blanks around "=", comments, LF only, no final newline, duplicate keys.
  const IniFile ini = FromText(
      L"; written by hand\n[Main]\n Time = 600 \nNow=1\n\n# comment\n[main]\nNow=0\nTime=1\n[CLB_Tar]\r\ncount=2\r\n"
      L"Item0=T/*.doc\r\nITEM1=F/*.xls");
  EXPECT_EQ(ini.ReadInteger(L"MAIN", L"time", 0), 600);
  EXPECT_TRUE(ini.ReadBool(L"Main", L"Now", false));  // the first of duplicates wins
  EXPECT_EQ(ini.ReadString(L"CLB_Tar", L"ITEM0", L""), L"T/*.doc");
  EXPECT_EQ(ini.ReadString(L"clb_tar", L"item1", L""), L"F/*.xls");
  EXPECT_EQ(ini.ReadInteger(L"CLB_TAR", L"Count", 0), 2);
}

TEST(IniFile, ValuesThatAreNotIntegersGiveTheDefault) {
  const IniFile ini = FromText(
      L"[Main]\nA=12\nB=-5\nC=abc\nD=\nE=12x\nF=99999999999\nG=$10\nH=0x1F\nI= 7 \nJ=0\nK=2\nL=1F\n"
      L"M=2147483647\nN=2147483648\nO=-2147483648\nP=-\nQ=+5\n");
  const struct {
    const wchar_t* key;
    int value;
  } ints[] = {{L"A", 12}, {L"B", -5}, {L"C", 42}, {L"D", 42}, {L"E", 42}, {L"F", 42},
              {L"G", 42}, {L"H", 42}, {L"I", 7},  {L"J", 0},  {L"L", 42}, {L"M", 2147483647},
              {L"N", 42}, {L"O", -2147483647 - 1}, {L"P", 42}, {L"Q", 5}, {L"Missing", 42}};
  for (const auto& c : ints) EXPECT_EQ(ini.ReadInteger(L"Main", c.key, 42), c.value) << c.key;
  EXPECT_FALSE(ini.ReadBool(L"Main", L"J", true));
  EXPECT_TRUE(ini.ReadBool(L"Main", L"K", false));  // any integer other than 0 is true
  EXPECT_TRUE(ini.ReadBool(L"Main", L"C", true));   // not an integer: the default
  EXPECT_FALSE(ini.ReadBool(L"Main", L"C", false));
}

TEST(IniFile, WritingKeepsUnknownContentAndOrder) {
  IniFile ini = FromText(L"; keep me\n[Other]\nX=1\n\n[Main]\nTime=300\nUnknown=表ソ\n");
  ini.WriteInteger(L"main", L"TIME", 600);
  ini.WriteBool(L"Main", L"Now", true);
  ini.WriteBool(L"Main", L"CPU", false);
  ini.WriteString(L"New", L"Key", L"値");
  EXPECT_EQ(FromAnsi(ini.GetText()),
            L"; keep me\r\n[Other]\r\nX=1\r\n\r\n[Main]\r\nTime=600\r\nUnknown=表ソ\r\nNow=1\r\nCPU=0\r\n\r\n[New]\r\nKey=値\r\n");
}

TEST(IniFile, DamagedHeaderNeitherLosesNorLendsItsKeys) {
  const std::wstring text =
      L"[Main] ; monitor\r\nTime=5\r\n[Files\r\nTime=9\r\nCount=3\r\nITEM0=C:\\a.txt\r\n[IETV]\r\nCount=1\r\n";
  IniFile ini = FromText(text);
  EXPECT_EQ(ini.ReadInteger(L"Main", L"Time", 0), 5);
  EXPECT_FALSE(ini.ValueExists(L"Main", L"Count"));
  EXPECT_TRUE(ini.ReadSectionKeys(L"Files").empty());
  EXPECT_EQ(ini.ReadInteger(L"IETV", L"Count", 0), 1);
  EXPECT_EQ(FromAnsi(ini.GetText()), text);
  ini.WriteString(L"Files", L"Count", L"0");  // a new, readable section; the damaged one stays as it was
  EXPECT_EQ(FromAnsi(ini.GetText()), text + L"\r\n[Files]\r\nCount=0\r\n");
}

TEST(IniFile, DamagedFilesLoadWithDefaults) {
  std::string binary;
  for (int i = 0; i < 4096; ++i) binary += static_cast<char>((i * 7919) & 0xFF);
  const std::string cases[] = {
      "",
      binary,
      "[Main\nTime=5\n",                 // header without "]"
      "[Main]\nno equals sign here\n=value without key\nTime\n",
      "\xFF\xFE[\x00M\x00",              // UTF-16 bytes in an ANSI file
      std::string(100000, '['),
  };
  for (const std::string& text : cases) {
    IniFile ini(L"");
    ini.SetText(text);
    EXPECT_EQ(ini.ReadInteger(L"Main", L"Time", 300), 300);
    EXPECT_TRUE(ini.ReadSectionKeys(L"Files").empty());
  }
}

TEST(IniFile, HugeFileLoadsAndRoundTrips) {
  Harness::ScratchFolder dir;
  std::string text = "[Main]\r\nTime=600\r\n[Big]\r\n";
  for (int i = 0; text.size() < 10 * 1024 * 1024; ++i) text += "Key" + std::to_string(i) + "=some value " + std::to_string(i) + "\r\n";
  Harness::WriteFileBytes(dir / L"big.ini", text);
  IniFile ini(dir / L"big.ini");
  EXPECT_EQ(ini.ReadInteger(L"Main", L"Time", 0), 600);
  EXPECT_EQ(ini.ReadString(L"Big", L"Key1000", L""), L"some value 1000");
  ini.UpdateFile();
  EXPECT_EQ(Harness::ReadFileBytes(dir / L"big.ini"), text);
}

TEST(IniFile, UpdateFileReplacesTheFileWholeAndKeepsItOnFailure) {
  Harness::ScratchFolder dir;
  const std::wstring path = dir / L"表ソ.ini";
  Harness::WriteFileBytes(path, "[Main]\r\nTime=300\r\n");
  IniFile ini(path);
  ini.WriteInteger(L"Main", L"Time", 600);
  ini.UpdateFile();
  EXPECT_EQ(Harness::ReadFileBytes(path), "[Main]\r\nTime=600\r\n");
  EXPECT_EQ(IniFile(path).ReadInteger(L"Main", L"Time", 0), 600);

  // No temporary file is left behind.
  DirectoryEntry entry;
  EXPECT_FALSE(DirectoryEnumerator(dir.Path(), L"*.tmp").Next(entry));

  // A file that cannot be written is reported, never half-written.
  IniFile missingFolder(dir / L"no such folder\\x.ini");
  missingFolder.WriteString(L"Main", L"A", L"1");
  EXPECT_THROW(missingFolder.UpdateFile(), Win32Error);
}

TEST(IniFile, FullDiskLeavesTheOldFile) {
  // T: is a 4 MB file system when the run has root rights.
  Harness::ResetDrive(L'T');
  ULARGE_INTEGER total{};
  if (!GetDiskFreeSpaceExW(L"T:\\", nullptr, &total, nullptr) || total.QuadPart > 64ull * 1024 * 1024)
    GTEST_SKIP() << "no small disk on T: (needs root to mount it)";
  Harness::WriteFileBytes(L"T:\\settings.ini", "[Main]\r\nTime=300\r\n");
  IniFile ini(L"T:\\settings.ini");
  ini.WriteString(L"Main", L"Big", std::wstring(6 * 1024 * 1024, L'x'));
  EXPECT_THROW(ini.UpdateFile(), Win32Error);
  EXPECT_EQ(Harness::ReadFileBytes(L"T:\\settings.ini"), "[Main]\r\nTime=300\r\n");
  Harness::ResetDrive(L'T');
}

// Only a file that is not there reads as empty. One that is there but cannot
// be read must not pass for an empty file: whoever writes it back would
// replace the user's settings with next to nothing.
TEST(IniFile, AFileThatIsThereButCannotBeReadIsAnError) {
  Harness::ScratchFolder dir;
  const std::wstring path = dir / L"設定.ini";
  Harness::WriteFileBytes(path, "[Main]\r\nTime=600\r\n");
  {
    // Another program holds it open without sharing.
    const HANDLE held = CreateFileW(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    EXPECT_THROW(IniFile{path}, Win32Error);
    CloseHandle(held);
  }
  EXPECT_EQ(IniFile(path).ReadInteger(L"Main", L"Time", 0), 600);

  ASSERT_TRUE(CreateDirectoryW((dir / L"a folder.ini").c_str(), nullptr));
  EXPECT_THROW(IniFile{dir / L"a folder.ini"}, Win32Error);

  for (const std::wstring& missing : {dir / L"missing.ini", dir / L"no such folder\\x.ini", std::wstring()}) {
    const IniFile ini(missing);
    EXPECT_EQ(ini.GetText(), "") << ToAnsi(missing);
  }
}
