// What a pass posts of its counts, and when: by a clock of the test's own.
#include "PassTally.h"

#include <gtest/gtest.h>

namespace {

constexpr std::uint64_t kLong = PassTally::kLongPassFiles;

TEST(PassTally, AFewFilesPostNothingALongPassAtMostOnceASecondAndAtItsEnd) {
  PassTally tally;
  tally.BeginPass();
  for (std::uint64_t i = 0; i < kLong; ++i) tally.Found(10);
  for (std::uint64_t i = 0; i < kLong; ++i) {
    tally.Done(10);
    EXPECT_EQ(tally.Due(i * 2000), std::nullopt) << "a change's few files";
  }
  EXPECT_EQ(tally.Last(), std::nullopt);

  tally.Found(5);  // one more makes the pass a long one
  EXPECT_EQ(tally.Due(100000), (PassCounts{kLong, kLong + 1, 10 * kLong, 10 * kLong + 5}));
  EXPECT_EQ(tally.Due(100999), std::nullopt);
  tally.Done(5);
  const PassCounts all{kLong + 1, kLong + 1, 10 * kLong + 5, 10 * kLong + 5};
  EXPECT_EQ(tally.Due(101000), all);
  EXPECT_EQ(tally.Last(), all);

  tally.BeginPass();
  EXPECT_EQ(tally.Last(), std::nullopt);
  EXPECT_EQ(tally.Due(200000), std::nullopt);
}

// The monitor refuses counts past their totals: done never passes them.
TEST(PassTally, DoneCountsStayWithinTheTotals) {
  PassTally tally;
  tally.BeginPass();
  for (std::uint64_t i = 0; i <= kLong; ++i) tally.Found(100);
  for (std::uint64_t i = 0; i <= kLong + 3; ++i) tally.Done(200);
  const std::optional<PassCounts> counts = tally.Due(0);
  ASSERT_TRUE(counts);
  EXPECT_EQ(counts->files, counts->totalFiles);
  EXPECT_EQ(counts->bytes, counts->totalBytes);
}

}  // namespace
