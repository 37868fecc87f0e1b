/*
 * Checks the copy rules on plain values, with no worker and no files: the size warning and the
 * size it takes, the text made of a mask list, and a block size that follows the time of each
 * step.
 */
#include "CopyRules.h"

#include <gtest/gtest.h>

// The edge fits halving the target in whole numbers: 20001 / 2 is 10000, not above the source,
// while 20002 / 2 is 10001. The last case would fail if the source were doubled in an int.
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

TEST(CopyRules, BlocksGrowOnAFastDiskAndShrinkOnASlowOne) {
  using std::chrono::microseconds;
  BlockSize size;
  EXPECT_EQ(size.Bytes(), BlockSize::kMinBytes);
  for (int step = 0; step < 10; ++step) size.Adapt(microseconds(100));
  EXPECT_EQ(size.Bytes(), BlockSize::kMaxBytes);  // never beyond
  size.Adapt(microseconds(3000));                 // between the two: stays
  EXPECT_EQ(size.Bytes(), BlockSize::kMaxBytes);
  size.Adapt(microseconds(9000));
  EXPECT_EQ(size.Bytes(), BlockSize::kMaxBytes / 2);
  for (int step = 0; step < 10; ++step) size.Adapt(microseconds(9000));
  EXPECT_EQ(size.Bytes(), BlockSize::kMinBytes);  // never below
}
