#include "startup/StartupArgs.h"

#include <gtest/gtest.h>

namespace {

struct PauseCase {
  ArgumentList args;
  int pauses;
};

class StartupPauseTest : public testing::TestWithParam<PauseCase> {};

TEST_P(StartupPauseTest, CountsOneSecondPausesOfTheFirstWaitArgument) {
  EXPECT_EQ(StartupPauseCount(GetParam().args), GetParam().pauses);
}

INSTANTIATE_TEST_SUITE_P(
    WaitArguments, StartupPauseTest,
    testing::Values(PauseCase{{}, 0}, PauseCase{{L"/S"}, 0},
                    // "/W" alone, a zero, a text and a word beginning with /W all wait the default.
                    PauseCase{{L"/W"}, 11}, PauseCase{{L"/W:0"}, 11}, PauseCase{{L"/W:abc"}, 11},
                    PauseCase{{L"/WAIT"}, 11}, PauseCase{{L"/W:"}, 11}, PauseCase{{L"/W:5x"}, 11},
                    PauseCase{{L"/W:5"}, 6}, PauseCase{{L"/w:5"}, 6}, PauseCase{{L"/W: 7 "}, 8},
                    PauseCase{{L"/W:+2"}, 3}, PauseCase{{L"/Wx:3"}, 4},
                    // Negative: no wait at all.
                    PauseCase{{L"/W:-1"}, 0}, PauseCase{{L"/W:-30"}, 0},
                    // Too big for an int is not a number.
                    PauseCase{{L"/W:99999999999"}, 11},
                    // Only the first /W argument counts; short arguments are passed over.
                    PauseCase{{L"/", L"/W:2", L"/W:-1"}, 3}, PauseCase{{L"/W:-1", L"/W:2"}, 0},
                    PauseCase{{L"x", L"/S", L"/W:1"}, 2}));

TEST(StartupArgsTest, SilentOnlyForAnExactSlashS) {
  EXPECT_TRUE(IsSilentStart({L"/S"}));
  EXPECT_TRUE(IsSilentStart({L"/s"}));
  EXPECT_TRUE(IsSilentStart({L"/W:3", L"/S"}));
  EXPECT_FALSE(IsSilentStart({L"/S2"}));
  EXPECT_FALSE(IsSilentStart({L"/s2"}));
  EXPECT_FALSE(IsSilentStart({L"/SETUP"}));
  EXPECT_FALSE(IsSilentStart({}));
}

TEST(StartupArgsTest, SetupOnlyAsTheOneArgument) {
  EXPECT_TRUE(IsSetupStart({L"/SETUP"}));
  EXPECT_TRUE(IsSetupStart({L"/setup"}));
  EXPECT_FALSE(IsSetupStart({L"/SETUP", L"/S"}));
  EXPECT_FALSE(IsSetupStart({L"/S", L"/SETUP"}));
  EXPECT_FALSE(IsSetupStart({L"/SETUPX"}));
  EXPECT_FALSE(IsSetupStart({}));
}

}  // namespace
