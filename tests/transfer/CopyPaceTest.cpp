// When a copied file keeps its two pauses: a clock and a load of the test's
// own, stepped file by file.
#include "CopyPace.h"

#include <gtest/gtest.h>

namespace {

struct FileStep {
  ULONGLONG nowMs;
  bool busy;         // what the load would say if asked now
  bool keepsPauses;  // the answer expected for this file
  bool looks;        // whether the load is asked for it
};

class CopyPaceTest : public testing::Test {
 protected:
  // Copies the pass's gentle files first, at time 0, while the machine is idle.
  void PassTheGentleFiles() {
    for (int i = 0; i < CopyPace::kGentleFiles; ++i) {
      SCOPED_TRACE(i);
      EXPECT_TRUE(Copy(0, false));
    }
    EXPECT_EQ(looks_, 0);
  }
  bool Copy(ULONGLONG nowMs, bool busy) {
    return pace_.KeepsPauses(nowMs, [&] {
      ++looks_;
      return busy;
    });
  }
  void Expect(const std::vector<FileStep>& steps) {
    for (size_t i = 0; i < steps.size(); ++i) {
      SCOPED_TRACE(i);
      const int before = looks_;
      EXPECT_EQ(Copy(steps[i].nowMs, steps[i].busy), steps[i].keepsPauses);
      EXPECT_EQ(looks_ - before, steps[i].looks ? 1 : 0);
    }
  }

  CopyPace pace_;
  int looks_ = 0;
};

}  // namespace

// The first files of a pass keep the pauses without a look at the load,
// idle or not: a change-triggered copy goes on as it always did.
TEST_F(CopyPaceTest, TheFirstFilesOfAPassKeepThePausesWhateverTheLoad) {
  PassTheGentleFiles();
  Expect({{0, false, false, true}});
}

// Past them, the load is looked at once a second at most, between files;
// the answer holds until the next look, busy or idle, whichever way it changes.
TEST_F(CopyPaceTest, PastThemTheLoadDecidesAndIsAskedAtMostOnceASecond) {
  PassTheGentleFiles();
  Expect({
      {0, false, false, true},     // idle: no pauses
      {400, true, false, false},   // busy now, but not looked at yet
      {999, true, false, false},
      {1000, true, true, true},    // a second on: busy, pauses
      {1500, false, true, false},  // idle again, still the last answer
      {2100, false, false, true},
      {2200, true, false, false},
      {9000, true, true, true},    // a long file: the next look comes with the next file
  });
}

// A new pass starts counting again, from its own first file.
TEST_F(CopyPaceTest, ANewPassKeepsThePausesForItsFirstFilesAgain) {
  PassTheGentleFiles();
  Expect({{0, false, false, true}});
  pace_.BeginPass();
  looks_ = 0;
  PassTheGentleFiles();
  Expect({{5000, true, true, true}});
}
