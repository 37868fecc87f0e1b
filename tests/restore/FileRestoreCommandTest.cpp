// The restore tool's command line for one file or folder.
#include "FileRestoreCommand.h"

#include <gtest/gtest.h>

#include "AnsiText.h"

namespace {

// ParseFileRestore is called directly with lists of arguments, with no program run and no backup
// needed. The first test expects a request and compares its path, moment and target folder; the
// second expects none and compares the start of the problem text. Moments are local times in
// seconds, which ParseLocalTime reads and FormatLocalTime writes back.
TEST(FileRestoreCommand, ReadsThePathTheMomentAndTheFolderInAnyOrder) {
  const std::optional<UtcSeconds> december17 = ParseLocalTime(L"2026-12-17 13:40:05");
  ASSERT_TRUE(december17);
  EXPECT_EQ(FormatLocalTime(*december17), L"2026-12-17 13:40:05");
  // One second across midnight, so the date and the time of day are joined correctly.
  EXPECT_EQ(*ParseLocalTime(L"2026-12-18 00:00:00") - *ParseLocalTime(L"2026-12-17 23:59:59"), 1);

  // Switches are matched in any letter case and blanks around the path are cut. A switch that is
  // not given leaves nullopt or an empty folder.
  const struct {
    std::vector<std::wstring> arguments;
    std::wstring path;
    std::optional<UtcSeconds> at;
    std::wstring to;
  } cases[] = {
      {{L"/FILE", L"C:\\書類\\報告書.doc"}, L"C:\\書類\\報告書.doc", std::nullopt, L""},
      {{L"/file", L" C:\\書類 ", L"/at", L"2026-12-17 13:40:05"}, L"C:\\書類", december17, L""},
      {{L"/FILE", L"C:\\a.txt", L"/TO", L"E:\\戻す", L"/AT", L"2026-12-17 13:40:05"}, L"C:\\a.txt", december17,
       L"E:\\戻す"},
  };
  for (const auto& c : cases) {
    std::wstring problem;
    const std::optional<FileRestoreRequest> request = ParseFileRestore(c.arguments, problem);
    ASSERT_TRUE(request) << ToAnsi(problem);
    EXPECT_EQ(request->path, c.path);
    EXPECT_EQ(request->localTime, c.at);
    EXPECT_EQ(request->toFolder, c.to);
  }
}

TEST(FileRestoreCommand, NamesWhatIsWrongWithALine) {
  // A switch standing where a value belongs counts as a missing value, so /FILE followed by /AT is
  // blamed on /FILE. Dates must have the exact form and exist: February 30 and 24:00:00 are
  // refused.
  const struct {
    std::vector<std::wstring> arguments;
    std::wstring_view problemStart;
  } cases[] = {
      {{L"/FILE"}, L"/FILE の後に"},
      {{L"/FILE", L"  "}, L"/FILE の後に"},
      {{L"/FILE", L"/AT", L"2026-12-17 13:40:05"}, L"/FILE の後に"},
      {{L"/FILE", L"C:\\a.txt", L"/AT"}, L"/AT の日時は"},
      {{L"/FILE", L"C:\\a.txt", L"/AT", L"2026-12-17"}, L"/AT の日時は"},
      {{L"/FILE", L"C:\\a.txt", L"/AT", L"2026/12/17 13:40:05"}, L"/AT の日時は"},
      {{L"/FILE", L"C:\\a.txt", L"/AT", L"2026-02-30 13:40:05"}, L"/AT の日時は"},
      {{L"/FILE", L"C:\\a.txt", L"/AT", L"2026-12-17 24:00:00"}, L"/AT の日時は"},
      {{L"/FILE", L"C:\\a.txt", L"/TO"}, L"/TO の後に"},
      {{L"/FILE", L"C:\\a.txt", L"/TO", L"/AT", L"2026-12-17 13:40:05"}, L"/TO の後に"},
      {{L"/FILE", L"C:\\a.txt", L"/TO", L"E:\\", L"/TO", L"F:\\"}, L"コマンドラインに同じ指定が"},
      {{L"/FILE", L"C:\\a.txt", L"/AS", L"E:\\"}, L"コマンドラインに分からない指定"},
  };
  for (const auto& c : cases) {
    std::wstring problem;
    EXPECT_FALSE(ParseFileRestore(c.arguments, problem)) << ToAnsi(c.arguments.back());
    // Only the start is compared; a problem shorter than expected simply fails to match.
    EXPECT_EQ(problem.substr(0, c.problemStart.size()), c.problemStart) << ToAnsi(problem);
  }
  EXPECT_TRUE(IsFileRestoreSwitch(L"/File"));
  EXPECT_FALSE(IsFileRestoreSwitch(L"7"));
}

}  // namespace
