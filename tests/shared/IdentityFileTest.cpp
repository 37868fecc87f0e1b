// The backup identity file: one reader and one writer for every program.
#include "IdentityFile.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <optional>
#include <string>

#include "BackupLayout.h"
#include "TestSupport.h"

namespace {
constexpr wchar_t kIni[] = L"searcher";
}  // namespace

TEST(IdentityFile, FirstLineAsStored) {
  Harness::ScratchFolder dir;
  const struct {
    const char* name;
    // The explicit lengths keep the leading zero byte of the binary case, which a plain literal
    // would end at: 10 bytes go in, and the 8 before the line end come out.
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
    // An empty first line gives a present but empty string, while an empty file gives no value at
    // all; comparing optionals keeps the two apart.
    EXPECT_EQ(ReadIdentityLine(path), c.line) << c.name;
  }
  EXPECT_EQ(ReadIdentityLine(dir / L"missing.BID"), std::nullopt);
  // Only the start of a file is read: a first line longer than any identity is cut there.
  Harness::WriteFileBytes(dir / L"long.BID", std::string(10000, 'x') + "\r\n5,1\r\n");
  EXPECT_EQ(ReadIdentityLine(dir / L"long.BID"), std::string(kIdentityReadLimit, 'x'));
  EXPECT_EQ(ReadIdentityLine(L"G:\\karumoa\\searcher.BID"), std::nullopt);  // no medium, no box

  EXPECT_TRUE(IdentityMatches("{ID-1}", L"{ID-1}"));
  EXPECT_FALSE(IdentityMatches("{id-1}", L"{ID-1}"));
  EXPECT_FALSE(IdentityMatches("{ID-1} ", L"{ID-1}"));
  EXPECT_FALSE(IdentityMatches(std::string("\x00\xff{ID-1}", 8), L"{ID-1}"));
  // Two empty texts are equal, yet they must not match, or a user without an identity would match
  // a blank file.
  EXPECT_FALSE(IdentityMatches("", L""));
}

TEST(IdentityFile, SavedWholeHiddenAndSystemAndReplacedNextTime) {
  Harness::ResetDrive(L'D');
  const std::wstring path = IdentityFileOf(L"D:\\", kIni);

  // No backup folder: nothing is made.
  EXPECT_FALSE(SaveIdentityFile(path, L"{ID-1}", L"5,1"));
  EXPECT_EQ(GetFileAttributesW(L"D:\\karumoa"), INVALID_FILE_ATTRIBUTES);

  CreateDirectoryW(L"D:\\karumoa", nullptr);
  ASSERT_TRUE(SaveIdentityFile(path, L"{ID-1}", L"5,1"));
  EXPECT_EQ(Harness::ReadFileBytes(path), "{ID-1}\r\n5,1\r\n");
  const DWORD attributes = GetFileAttributesW(path.c_str());
  constexpr DWORD kHiddenSystem = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;
  // Only these two bits are compared, since the file system may set others, such as the archive
  // bit.
  EXPECT_EQ(attributes & kHiddenSystem, kHiddenSystem);

  // The file to replace is now hidden and system. Windows refuses CREATE_ALWAYS on such a file
  // unless the same attributes are passed, so a second save is a case of its own.
  ASSERT_TRUE(SaveIdentityFile(path, L"{ID-2}", L"6,1"));
  EXPECT_EQ(Harness::ReadFileBytes(path), "{ID-2}\r\n6,1\r\n");
  Harness::ResetDrive(L'D');
}
