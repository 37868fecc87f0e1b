// How far a long pass is: its counts on the channel and the time left the
// monitor estimates from them by its own clock.
#include "PassProgress.h"

#include <gtest/gtest.h>

#include "ChannelMessages.h"

namespace {

constexpr std::uint64_t kMB = 1024 * 1024;

TEST(PassProgress, CountsTravelTheChannelAndNothingElseReadsAsThem) {
  const PassCounts counts{1234, 20000, 12 * kMB, 300 * kMB};
  EXPECT_EQ(PassProgressMessage(counts), L"P1234/20000/12582912/314572800");
  EXPECT_EQ(ParsePassProgress(PassProgressMessage(counts)), counts);
  const PassCounts largest{0, 0, 0, 9999999999999999999ull};
  EXPECT_EQ(ParsePassProgress(PassProgressMessage(largest)), largest);

  for (const wchar_t* other : {L"", L"P", L"P1/2/3", L"P1/2/3/4/", L"P1/2/3/4/5", L"P1//3/4", L"P1/2/3/x",
                               L"P-1/2/3/4", L"P 1/2/3/4", L"P3/2/3/4", L"P1/2/5/4", L"P1/2/3/99999999999999999999",
                               L"M1/2/3/4", L"p1/2/3/4"})
    EXPECT_EQ(ParsePassProgress(other), std::nullopt) << testing::PrintToString(std::wstring(other));
}

// Files weigh as much as their bytes: a pass of small files is not nearly
// done by its bytes while most of its files are still to come.
TEST(PassProgress, TheTimeLeftFollowsThePaceOfFilesAndBytesSinceTheFirstCounts) {
  struct Case {
    const char* what;
    PassCounts first, later;
    std::uint64_t laterMs;
    std::optional<std::uint64_t> seconds;
  };
  const std::uint64_t file = TimeLeft::kFileCostBytes;
  const Case cases[] = {
      {"half of the work in 10 s", {0, 10, 0, 10 * file}, {5, 10, 5 * file, 10 * file}, 10000, 10},
      {"small files: 100 of 1000 in 10 s", {0, 1000, 0, 1000}, {100, 1000, 100, 1000}, 10000, 90},
      {"the pace counts from the first counts seen", {50, 100, 0, 0}, {75, 100, 0, 0}, 10000, 10},
      {"a walk finds more: the total grows", {0, 10, 0, 0}, {5, 20, 0, 0}, 10000, 30},
      {"rounded up to a whole second", {0, 3, 0, 0}, {1, 3, 0, 0}, 5001, 11},
      {"not watched long enough", {0, 10, 0, 0}, {5, 10, 0, 0}, TimeLeft::kMinWatchMs - 1, std::nullopt},
      {"nothing done since the first counts", {5, 10, 0, 0}, {5, 10, 0, 0}, 60000, std::nullopt},
      {"all done", {0, 10, 0, 0}, {10, 10, 0, 0}, 10000, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TimeLeft left;
    left.Add(1000, c.first);
    left.Add(1000 + c.laterMs, c.later);
    EXPECT_EQ(left.Seconds(), c.seconds);
  }
}

// Counts lower than the last ones are a new pass: its pace is its own.
TEST(PassProgress, ANewPassIsWatchedFromItsOwnStart) {
  TimeLeft left;
  left.Add(0, {0, 100, 0, 0});
  left.Add(100000, {10, 100, 0, 0});  // slow: 10 s a file
  left.Add(200000, {0, 100, 0, 0});
  EXPECT_EQ(left.Seconds(), std::nullopt);
  left.Add(210000, {50, 100, 0, 0});  // 5 a second
  EXPECT_EQ(left.Seconds(), 10u);
}

TEST(PassProgress, TheTimeLeftInWords) {
  const std::pair<std::uint64_t, const wchar_t*> cases[] = {
      {0, L"残り1分未満"},        {59, L"残り1分未満"},       {60, L"残り約1分"},
      {61, L"残り約2分"},         {3599, L"残り約1時間"},      {3600, L"残り約1時間"},
      {3601, L"残り約1時間1分"}, {2 * 3600 + 5 * 60, L"残り約2時間5分"},
  };
  for (const auto& [seconds, text] : cases) EXPECT_EQ(TimeLeftText(seconds), text) << seconds;
}

TEST(PassProgress, FilesDoneOfTheTotalWithThousandsSeparators) {
  EXPECT_EQ(PassFilesText({1234, 20000, 0, 0}), L"1,234/20,000 ファイル");
  EXPECT_EQ(PassFilesText({0, 7, 0, 0}), L"0/7 ファイル");
}

}  // namespace
