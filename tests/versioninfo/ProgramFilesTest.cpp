// The file list of Tavisel.exe: which files of a folder it shows, in which
// order, and what it reads from their version resources.
#include "ProgramFiles.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestSupport.h"

namespace {

using testing::HasSubstr;

// A fixture library built beside the tests ("fixtures\" + name).
std::wstring FixturePath(std::wstring_view name) {
  // Starts from the running test program's own path, so the fixtures are found whatever the
  // current directory is.
  wchar_t path[MAX_PATH] = {};
  GetModuleFileNameW(nullptr, path, MAX_PATH);
  std::wstring folder(path);
  // The +1 keeps the last backslash: "C:\t\tests.exe" becomes "C:\t\" and then "C:\t\fixtures\"
  // plus the name.
  return folder.substr(0, folder.rfind(L'\\') + 1) + L"fixtures\\" + std::wstring(name);
}

// The return type has to stay void, because a failing ASSERT_TRUE leaves by a plain return. That
// ends only this helper: the calling test goes on and fails later, at its row count.
void CopyInto(const std::wstring& source, const std::wstring& target) {
  ASSERT_TRUE(CopyFileW(source.c_str(), target.c_str(), FALSE)) << GetLastError();
}

// Keeps the order of the rows, so one comparison with an expected list checks selection and
// sorting together.
std::vector<std::wstring> Names(const std::vector<ProgramFileRow>& rows) {
  std::vector<std::wstring> names;
  for (const ProgramFileRow& row : rows) names.push_back(row.name);
  return names;
}

// Compares the name exactly, case included, and gives nullptr when no row has it. The pointer
// leads into rows, so it is valid only while that vector lives unchanged.
const ProgramFileRow* Row(const std::vector<ProgramFileRow>& rows, std::wstring_view name) {
  for (const ProgramFileRow& row : rows)
    if (row.name == name) return &row;
  return nullptr;
}

// The names mix upper and lower case because a comparison by character code would put "Zeta.dll"
// first: 'Z' is 90, 'a' is 97.
TEST(ProgramFiles, ListsProgramsAndLibrariesOnlyOrderedByNameWithoutRegardToCase) {
  Harness::ScratchFolder folder;
  // Created out of order; "x.exe" below is a folder with a program's extension.
  for (const wchar_t* name : {L"c.txt", L"Zeta.dll", L"b.Dll", L"readme", L"setup.exe.bak", L"a.EXE", L"m.exe"})
    Harness::WriteFileBytes(folder / name, "x");
  CreateDirectoryW((folder / L"sub").c_str(), nullptr);
  // This entry passes the test by name, so only its being a folder can keep it out of the list.
  // The file in "sub" shows that the listing does not descend.
  CreateDirectoryW((folder / L"x.exe").c_str(), nullptr);
  Harness::WriteFileBytes(folder / L"sub\\inner.exe", "x");

  EXPECT_EQ(Names(ListProgramFiles(folder.Path())),
            (std::vector<std::wstring>{L"a.EXE", L"b.Dll", L"m.exe", L"Zeta.dll"}));
}

// Only the text after the last dot counts: "two.dots.exe" passes and "a.exe.txt" does not. A bare
// "exe" or "dll" has no dot and therefore no extension.
TEST(ProgramFiles, ExtensionTestIgnoresCase) {
  for (const wchar_t* name : {L"a.exe", L"A.EXE", L"b.Dll", L"lib.DLL", L"two.dots.exe"})
    EXPECT_TRUE(IsProgramFile(name)) << name;
  for (const wchar_t* name : {L"c.txt", L"exe", L"a.exe.txt", L"a.ex", L"dll", L"a.dlls", L""})
    EXPECT_FALSE(IsProgramFile(name)) << name;
}

// Each file stands for another state of the version resource. A table without the wanted string
// gives kUnknownVersion, while a file in which no table can be reached gives empty text; the two
// must not be merged.
TEST(ProgramFiles, ReadsTheVersionStringsOfTheFirstTranslation) {
  Harness::ScratchFolder folder;
  CopyInto(Harness::ProgramPath(L"Swapit.exe"), folder / L"a.EXE");
  CopyInto(FixturePath(L"VersionNoProduct.dll"), folder / L"b.Dll");
  CopyInto(FixturePath(L"VersionNoTranslation.dll"), folder / L"c.dll");
  CopyInto(FixturePath(L"VersionTwoLanguages.dll"), folder / L"d.dll");
  Harness::WriteFileBytes(folder / L"e.exe", "no program at all");

  const std::vector<ProgramFileRow> rows = ListProgramFiles(folder.Path());
  ASSERT_EQ(rows.size(), 5u);
  struct Expected {
    const wchar_t* name;
    std::wstring product;
    std::wstring file;
  };
  const Expected cases[] = {
      {L"a.EXE", KARUMOA_VERSION_TEXT, KARUMOA_VERSION_TEXT},  // our own programs carry the project's version
      {L"b.Dll", kUnknownVersion, L"2.3.4.5"},                 // the table lacks "ProductVersion"
      {L"c.dll", L"", L""},                                     // no translation names a table
      {L"d.dll", L"4.0-en", L"4.0-en"},                         // the first translation listed, not the Japanese one
      {L"e.exe", L"", L""},                                     // no version resource
  };
  for (const Expected& expected : cases) {
    // Narrows the name one character at a time for the trace, which works because these names are
    // plain ASCII.
    SCOPED_TRACE(testing::Message() << "file " << std::string(expected.name, expected.name + wcslen(expected.name)));
    const ProgramFileRow* row = Row(rows, expected.name);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->productVersion, expected.product);
    EXPECT_EQ(row->fileVersion, expected.file);
  }
}

TEST(ProgramFiles, ShowsTheSizeInBytesAndTheLastWriteTimeInLocalTime) {
  Harness::ScratchFolder folder;
  const std::wstring path = folder / L"big.dll";
  Harness::WriteFileBytes(path, std::string(123457, 'x'));
  // 2003-04-05 12:34:56 local time.
  const SYSTEMTIME local{2003, 4, 6, 5, 12, 34, 56, 0};
  FILETIME localTime{}, utc{};
  ASSERT_TRUE(SystemTimeToFileTime(&local, &localTime));
  // The file system keeps times in UTC, so the local time is converted before it is set. This call
  // applies the offset in force today, not the one of April 2003, so the listing has to convert
  // back in the same way to show 12:34:56.
  ASSERT_TRUE(LocalFileTimeToFileTime(&localTime, &utc));
  Harness::SetFileTime(path, utc);

  const std::vector<ProgramFileRow> rows = ListProgramFiles(folder.Path());
  ASSERT_EQ(rows.size(), 1u);
  // The size is plain digits, without grouping or a unit. Of the date only the year and the clock
  // are checked, which leaves the order of day and month open.
  EXPECT_EQ(rows[0].size, L"123457");
  EXPECT_THAT(rows[0].date, HasSubstr(L"2003"));
  EXPECT_THAT(rows[0].date, HasSubstr(L"12:34:56"));
}

TEST(ProgramFiles, AMissingFolderGivesNoRows) {
  EXPECT_TRUE(ListProgramFiles(L"C:\\karumoa-test-no-such-folder\\").empty());
}

}  // namespace
