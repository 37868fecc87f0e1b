#include "CopyRules.h"

#include <gtest/gtest.h>

namespace {

FILETIME LocalTime(WORD year, WORD month, WORD day, WORD hour, WORD minute, WORD second) {
  SYSTEMTIME st{year, month, 0, day, hour, minute, second, 0};
  FILETIME local, utc;
  SystemTimeToFileTime(&st, &local);
  LocalFileTimeToFileTime(&local, &utc);
  return utc;
}

FILETIME Plus(FILETIME t, long long hundredNs) {
  ULARGE_INTEGER v{{t.dwLowDateTime, t.dwHighDateTime}};
  v.QuadPart += hundredNs;
  return {v.LowPart, v.HighPart};
}

constexpr long long kSecond = 10000000;

}  // namespace

TEST(CopyRules, FileDateTimesCompareInTwoSecondSteps) {
  const FILETIME even = LocalTime(2003, 5, 1, 10, 0, 0);
  EXPECT_TRUE(SameFileDateTime(even, even));
  EXPECT_TRUE(SameFileDateTime(even, Plus(even, 1)));
  EXPECT_TRUE(SameFileDateTime(even, Plus(even, kSecond)));  // as a FAT disk stores it
  EXPECT_FALSE(SameFileDateTime(even, Plus(even, 2 * kSecond)));
  EXPECT_FALSE(SameFileDateTime(even, Plus(even, -1)));  // the step before
  // Before 1980 there is no file date-time: exact comparison.
  const FILETIME old = LocalTime(1975, 1, 1, 0, 0, 0);
  EXPECT_TRUE(SameFileDateTime(old, old));
  EXPECT_FALSE(SameFileDateTime(old, Plus(old, kSecond)));
}

TEST(CopyRules, SmallFileWarningWhenTheCopyIsMoreThanTwiceTheSource) {
  const struct {
    int source, target;
    bool warn;
  } cases[] = {
      {10000, 25000, true},  {10000, 19000, false}, {10000, 20001, false}, {10000, 20002, true},
      {10000, -1, false},    {0, 2, true},          {0, 1, false},         {25000, 10000, false},
      {2147483647, 2147483647, false},
  };
  for (const auto& c : cases) EXPECT_EQ(NeedsSmallFileWarning(c.source, c.target), c.warn) << c.source << " " << c.target;
}

TEST(CopyRules, MaskTextEndsEveryMaskWithCrLf) {
  EXPECT_EQ(MaskText({L"*.doc", L"表*.xls"}), L"*.doc\r\n表*.xls\r\n");
  EXPECT_EQ(MaskText({}), L"");
}
