/*
 * Pins down how a user's backup folder is recognised: a karumoa folder directly at a disk's root,
 * holding a BID file named after the user's settings name. The search test compares the whole
 * result list, so order and spelling count too. The identity tests first read and compare the
 * file's first line, then write the file and check its raw bytes. The search and save tests work
 * on drive letters, not a scratch folder, so they reset what they use before and after.
 */
#include "BackupDestination.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <optional>

#include "TestSupport.h"

namespace {

constexpr wchar_t kIni[] = L"searcher";

// The search is given no identity to compare, so only the file's name and place decide the result,
// not these bytes.
void Touch(const std::wstring& path) { Harness::WriteFileBytes(path, "id\r\n5,1\r\n"); }

}  // namespace

TEST(SearchBackupFolders, FindsDirectKarumoaFoldersOfFixedAndReadyRemovableDisks) {
  for (wchar_t letter : {L'D', L'E', L'F', L'H', L'N', L'T'}) Harness::ResetDrive(letter);
  Harness::RemoveMedium(L'G');
  Touch(L"C:\\karumoa\\searcher.BID");
  Touch(L"D:\\backup\\karumoa\\searcher.BID");  // not at the root
  Touch(L"D:\\KARUMOA\\someone.BID");           // another user's
  // Folder names match without regard to case, and the result keeps the spelling found on the
  // disk.
  Touch(L"E:\\KarumoA\\searcher.BID");
  Touch(L"F:\\karumoa\\searcher.BID");          // removable with a medium
  Touch(L"H:\\karumoa\\searcher.BID");          // CD-ROM
  Touch(L"N:\\karumoa\\searcher.BID");          // network
  Harness::WriteFileBytes(L"T:\\karumoa", "a file, not a folder");

  EXPECT_EQ(SearchBackupFolders(kIni),
            (std::vector<std::wstring>{L"C:\\karumoa", L"E:\\KarumoA", L"F:\\karumoa"}));
  // G: has no medium: passed over without a box.
  EXPECT_EQ(Harness::FindTopWindow(L"", L"", GetCurrentProcessId()), nullptr);

  Harness::RemoveTree(L"C:\\karumoa");
  for (wchar_t letter : {L'D', L'E', L'F', L'H', L'N', L'T'}) Harness::ResetDrive(letter);
  EXPECT_TRUE(SearchBackupFolders(kIni).empty());
}

TEST(IdentityFile, FirstLineAsStored) {
  Harness::ScratchFolder dir;
  // The binary case passes its lengths (2 + 6 + 2 = 10 bytes with the line end, 8 without) because
  // a string built from the literal alone would stop at the leading zero byte.
  const struct {
    const char* name;
    std::string bytes;
    std::optional<std::string> line;
  } cases[] = {
      {"two lines", "{ID-1}\r\n5,1\r\n", "{ID-1}"},
      {"LF only", "{ID-1}\n5,1", "{ID-1}"},
      {"no line end", "{ID-1}", "{ID-1}"},
      {"empty first line", "\r\n{ID-1}\r\n", ""},
      {"empty file", "", std::nullopt},
      {"binary", std::string("\x00\xff{ID-1}\r\n", 10), std::string("\x00\xff{ID-1}", 8)},
  };
  for (const auto& c : cases) {
    const std::wstring path = dir / L"id.BID";
    Harness::WriteFileBytes(path, c.bytes);
    EXPECT_EQ(ReadIdentityLine(path), c.line) << c.name;
  }
  EXPECT_EQ(ReadIdentityLine(dir / L"missing.BID"), std::nullopt);

  EXPECT_TRUE(IdentityMatches("{ID-1}", L"{ID-1}"));
  EXPECT_FALSE(IdentityMatches("{id-1}", L"{ID-1}"));
  EXPECT_FALSE(IdentityMatches("{ID-1} ", L"{ID-1}"));
  EXPECT_FALSE(IdentityMatches(std::string("\x00\xff{ID-1}", 8), L"{ID-1}"));
  // An empty line matches nothing, not even an empty identity, so a file with a blank first line
  // cannot pass for the user's own.
  EXPECT_FALSE(IdentityMatches("", L""));
}

TEST(IdentityFile, SavedWholeHiddenAndSystemAndReplacedNextTime) {
  Harness::ResetDrive(L'D');
  EXPECT_EQ(BackupFolderOf(L"D:"), L"D:\\karumoa\\");
  const std::wstring path = IdentityFileOf(L"D:\\", kIni);
  EXPECT_EQ(path, L"D:\\karumoa\\searcher.BID");

  // No backup folder: nothing is made.
  EXPECT_FALSE(SaveIdentityFile(path, L"{ID-1}", L"5,1"));
  EXPECT_EQ(GetFileAttributesW(L"D:\\karumoa"), INVALID_FILE_ATTRIBUTES);

  CreateDirectoryW(L"D:\\karumoa", nullptr);
  ASSERT_TRUE(SaveIdentityFile(path, L"{ID-1}", L"5,1"));
  EXPECT_EQ(Harness::ReadFileBytes(path), "{ID-1}\r\n5,1\r\n");
  const DWORD attributes = GetFileAttributesW(path.c_str());
  constexpr DWORD kHiddenSystem = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;
  EXPECT_EQ(attributes & kHiddenSystem, kHiddenSystem);

  // The file is hidden and system by now. Windows refuses to overwrite such a file through
  // CREATE_ALWAYS unless the same attributes are passed, so this second save covers a case the
  // first cannot.
  ASSERT_TRUE(SaveIdentityFile(path, L"{ID-2}", L"6,1"));
  EXPECT_EQ(Harness::ReadFileBytes(path), "{ID-2}\r\n6,1\r\n");
  Harness::ResetDrive(L'D');
}
