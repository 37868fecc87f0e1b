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

// Exact times where the backup disk keeps them; two-second steps only on FAT,
// where a second save within the same two seconds cannot be told apart anyway.
TEST(CopyRules, WriteTimesCompareExactlyButOnFat) {
  const FILETIME even = LocalTime(2003, 5, 1, 10, 0, 0);
  const struct {
    FILETIME backup;
    bool exact, fat;
  } cases[] = {
      {even, true, true},
      {Plus(even, 1), false, true},
      {Plus(even, kSecond), false, true},  // a second save within the same two seconds
      {Plus(even, -kSecond), false, true},
      {Plus(even, 2 * kSecond - 1), false, true},
      {Plus(even, 2 * kSecond), false, false},
      {Plus(even, -2 * kSecond), false, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SameWriteTime(even, c.backup, TimeStep::Exact), c.exact);
    EXPECT_EQ(SameWriteTime(even, c.backup, TimeStep::TwoSeconds), c.fat);
  }
  for (const wchar_t* name : {L"FAT", L"FAT32", L"fat16"}) EXPECT_EQ(TimeStepOf(name), TimeStep::TwoSeconds) << name;
  for (const wchar_t* name : {L"NTFS", L"exFAT", L"CDFS", L""}) EXPECT_EQ(TimeStepOf(name), TimeStep::Exact) << name;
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
  EXPECT_EQ(WarningSize(10000), 10000);
  EXPECT_EQ(WarningSize(2147483647ull), 2147483647);
  EXPECT_EQ(WarningSize(5ull << 30), 2147483647);  // never small, never negative
}

TEST(CopyRules, MaskTextEndsEveryMaskWithCrLf) {
  EXPECT_EQ(MaskText({L"*.doc", L"表*.xls"}), L"*.doc\r\n表*.xls\r\n");
  EXPECT_EQ(MaskText({}), L"");
}
