/*
 * Checks the helpers that take paths apart, compare them and adjust them, along with trimming and
 * letter case for plain text. Most tests run a table of inputs through one or more functions and
 * print the path when a row fails. The functions get nothing but strings, and the paths need not
 * exist.
 */
#include "PathText.h"

#include <gtest/gtest.h>

#include "Text.h"

// 表 and ソ end in the byte of a backslash in Shift-JIS: as UTF-16 text they
// are whole characters and never split a path.
TEST(PathText, FolderAndNameParts) {
  const struct {
    const wchar_t* path;
    const wchar_t* folder;  // ExtractFilePath
    const wchar_t* name;    // ExtractFileName
    const wchar_t* last;    // LastComponent
  } cases[] = {
      {L"C:\\表\\ソ.txt", L"C:\\表\\", L"ソ.txt", L"ソ.txt"},
      {L"C:\\Data\\", L"C:\\Data\\", L"", L""},
      {L"C:file.txt", L"C:", L"file.txt", L"C:file.txt"},  // only the name functions split at the drive colon
      {L"file.txt", L"", L"file.txt", L"file.txt"},
      {L"HKEY_CURRENT_USER\\Software\\表ソ", L"HKEY_CURRENT_USER\\Software\\", L"表ソ", L"表ソ"},
      {L"", L"", L"", L""},
  };
  // Folder and name parts joined give the path back in every row: "C:" and "file.txt" make
  // "C:file.txt".
  for (const auto& c : cases) {
    EXPECT_EQ(ExtractFilePath(c.path), c.folder) << c.path;
    EXPECT_EQ(ExtractFileName(c.path), c.name) << c.path;
    EXPECT_EQ(LastComponent(c.path), c.last) << c.path;
  }
}

TEST(PathText, TrailingBackslashes) {
  EXPECT_EQ(IncludeTrailingBackslash(L"D:"), L"D:\\");
  EXPECT_EQ(IncludeTrailingBackslash(L"D:\\"), L"D:\\");
  // An empty folder becomes a lone backslash, not an empty string, so a caller for whom empty
  // means "none" has to test for it first.
  EXPECT_EQ(IncludeTrailingBackslash(L""), L"\\");
  EXPECT_EQ(ExcludeTrailingBackslash(L"C:\\作業表\\"), L"C:\\作業表");
  EXPECT_EQ(ExcludeTrailingBackslash(L"C:\\作業表"), L"C:\\作業表");
  EXPECT_EQ(ExcludeTrailingBackslash(L"\\\\"), L"\\");  // one at a time
  EXPECT_EQ(ExcludeTrailingBackslash(L""), L"");
}

// The last dot after the last separator starts the extension. In "D:\k.d\README" the dot belongs
// to the folder, so the new extension is appended; "a.b.c" loses just ".c"; and ".profile" is all
// extension, which leaves "C:" before ".bak".
TEST(PathText, ExtensionOfTheNamePartOnly) {
  EXPECT_EQ(ChangeFileExt(L"D:\\k\\Data.doc", L".qv~"), L"D:\\k\\Data.qv~");
  EXPECT_EQ(ChangeFileExt(L"D:\\k.d\\README", L".qv~"), L"D:\\k.d\\README.qv~");
  EXPECT_EQ(ChangeFileExt(L"D:\\k\\a.b.c", L""), L"D:\\k\\a.b");
  EXPECT_EQ(ChangeFileExt(L"C:.profile", L".bak"), L"C:.bak");
}

TEST(PathText, RootedPathsNameAPlaceOnTheirOwn) {
  for (const wchar_t* path : {L"C:\\", L"e:\\karumoa\\", L"\\\\server\\share\\"}) EXPECT_TRUE(IsRootedPath(path)) << path;
  // "C:karumoa" depends on the current folder of drive C and "\karumoa\" on the current drive. A
  // digit is no drive letter, and three backslashes leave the server name empty.
  for (const wchar_t* path : {L"", L"\\", L"/", L"C:", L"C:karumoa", L"karumoa\\", L"\\karumoa\\", L"\\\\\\x", L"1:\\"})
    EXPECT_FALSE(IsRootedPath(path)) << path;
}

TEST(Text, TrimAndLetterCase) {
  EXPECT_EQ(Trim(L" \t D:\\ \r\n"), L"D:\\");
  EXPECT_EQ(Trim(L"\x3000表\x3000"), L"\x3000表\x3000");  // an ideographic space is text
  EXPECT_EQ(Trim(L"   "), L"");
  EXPECT_EQ(UpperCase(L"karumoa ｋａｒｕ"), L"KARUMOA ＫＡＲＵ");
  EXPECT_TRUE(SameText(L"KarumoA", L"KARUMOA"));
  EXPECT_FALSE(SameText(L"karumoa", L"karumoa "));
}

TEST(PathText, OnePathWithinAnother) {
  const struct {
    const wchar_t* path;
    const wchar_t* folder;
    bool within;
  } cases[] = {
      {L"D:\\karumoa\\alice", L"D:\\karumoa\\", true},
      {L"d:\\KARUMOA\\", L"D:\\karumoa", true},  // letter case and trailing backslashes do not count
      {L"D:\\karumoa", L"D:\\karumoa", true},
      {L"D:\\Work", L"D:\\", true},
      {L"D:\\", L"D:\\", true},
      {L"D:\\karumoa2", L"D:\\karumoa", false},
      {L"D:\\", L"D:\\karumoa", false},
      {L"E:\\karumoa", L"D:\\karumoa", false},
      {L"Ｄ:\\表ソ\\下", L"ｄ:\\表ソ", true},  // full-width letters fold too
      {L"D:\\Work", L"", false},
  };
  // A shared beginning is not enough: "D:\karumoa2" starts with "D:\karumoa" but the match ends
  // inside a name. An empty folder contains nothing.
  for (const auto& c : cases) EXPECT_EQ(IsWithinFolder(c.path, c.folder), c.within) << c.path << " in " << c.folder;
}

TEST(PathText, ExtendedLengthFormOnlyForLongFullPaths) {
  // With "C:\" before it this makes 253 characters, which already gets the prefix although
  // MAX_PATH is 260. Relative paths stay as they are, since the system does not resolve them
  // behind the prefix.
  const std::wstring tail(250, L'表');
  EXPECT_EQ(ExtendedLengthPath(L"C:\\" + tail), L"\\\\?\\C:\\" + tail);
  EXPECT_EQ(ExtendedLengthPath(L"\\\\server\\share\\" + tail), L"\\\\?\\UNC\\server\\share\\" + tail);
  EXPECT_EQ(ExtendedLengthPath(L"\\\\?\\C:\\" + tail), L"\\\\?\\C:\\" + tail);
  EXPECT_EQ(ExtendedLengthPath(L"relative\\" + tail), L"relative\\" + tail);
  EXPECT_EQ(ExtendedLengthPath(L"C:\\short\\path"), L"C:\\short\\path");
}
