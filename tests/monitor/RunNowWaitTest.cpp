// The run-now's wait for the worker: the end of the pass, the restart of a
// silent worker, and a cancel that keeps being asked for until the worker
// has ended its pass.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ChannelMessages.h"
#include "runnow/RunNowWait.h"

namespace {

// A scripted monitor: `onRound` runs once per round of messages and plays the worker and the user.
class ScriptedHost : public RunNowWaitHost {
 public:
  void LetMessagesRun(unsigned milliseconds) override {
    if (milliseconds == RunNowWait::kRoundMs) waitedMs += milliseconds;
    ++round;
    if (onRound) onRound(*this);
  }
  void Post(std::wstring_view text) override { posts.emplace_back(text); }
  void ShowProgress() override { ++progressShown; }
  bool TransferDone() override { return done; }
  bool TerminateSeen() override { return terminated; }
  bool CancelPressed() override { return cancelled; }
  void Cancelling() override { ++cancellings; }
  bool WorkerRunning() override { return workerRunning; }
  void StartWorker() override { starts.push_back(round); }
  bool Ended() override { return ended; }

  int Count(std::wstring_view text) const {
    int count = 0;
    for (const std::wstring& post : posts) count += post == text;
    return count;
  }

  std::function<void(ScriptedHost&)> onRound;
  int round = 0;
  unsigned long long waitedMs = 0;
  int progressShown = 0;
  int cancellings = 0;
  bool done = false, terminated = false, cancelled = false, workerRunning = true, ended = false;
  std::vector<std::wstring> posts;
  std::vector<int> starts;
};

TEST(RunNowWaitTest, AsksForTheShellCopyEveryRoundUntilThePassEnds) {
  ScriptedHost host;
  host.onRound = [](ScriptedHost& h) { h.done = h.terminated = h.round == 3; };
  EXPECT_EQ(RunNowWait(host).Run(), RunNowEnd::Done);
  EXPECT_EQ(host.posts, std::vector<std::wstring>(3, kShellCopyRequest));
  EXPECT_EQ(host.progressShown, 3);
  // Each round waits for messages instead of spinning.
  EXPECT_EQ(host.waitedMs, 3 * RunNowWait::kRoundMs);
  EXPECT_TRUE(host.starts.empty());
}

// A verify-now waits the same way but asks the worker for nothing: its
// progress stays on the channel, and its repairs copy as every copy does.
TEST(RunNowWaitTest, WithoutARequestNothingIsPostedButTheCancel) {
  ScriptedHost host;
  host.onRound = [](ScriptedHost& h) {
    if (h.round == 2) h.cancelled = true;
    h.terminated = h.round == 4;
  };
  EXPECT_EQ(RunNowWait(host, L"").Run(), RunNowEnd::Cancelled);
  EXPECT_EQ(host.posts.size(), static_cast<size_t>(host.Count(kCancelRequest)));
  EXPECT_GE(host.Count(kCancelRequest), 1);
}

TEST(RunNowWaitTest, AnErrorEndsTheWaitWithoutATerminate) {
  ScriptedHost host;
  host.onRound = [](ScriptedHost& h) { h.done = true; };
  EXPECT_EQ(RunNowWait(host).Run(), RunNowEnd::Done);
  EXPECT_EQ(host.Count(kCancelRequest), 0);
}

TEST(RunNowWaitTest, ASilentWorkerIsStartedAgainAfterEveryRestartCount) {
  ScriptedHost host;
  const int rounds = 2 * (RunNowWait::kRestartRounds + 1) + 10;  // a restart round lets messages run once more
  host.onRound = [rounds](ScriptedHost& h) { h.done = h.round == rounds; };
  RunNowWait wait(host);
  EXPECT_EQ(wait.Run(), RunNowEnd::Done);
  EXPECT_EQ(wait.Restarts(), 2);
  ASSERT_EQ(host.starts.size(), 2u);
  EXPECT_EQ(host.starts[0], RunNowWait::kRestartRounds);
  EXPECT_EQ(host.starts[1], 2 * RunNowWait::kRestartRounds + 1);
}

TEST(RunNowWaitTest, ACancelIsPostedAgainUntilTheWorkerEndsItsPass) {
  // The worker's progress overwrites the first two requests; the third gets through.
  ScriptedHost host;
  int cancelsSeen = 0;
  host.onRound = [&](ScriptedHost& h) {
    if (h.round == 2) h.cancelled = true;
    if (!h.posts.empty() && h.posts.back() == kCancelRequest && ++cancelsSeen == 3) h.done = h.terminated = true;
  };
  EXPECT_EQ(RunNowWait(host).Run(), RunNowEnd::Cancelled);
  EXPECT_EQ(host.Count(kCancelRequest), 3);
  EXPECT_EQ(host.posts.back(), kCancelRequest);
  EXPECT_EQ(host.cancellings, 1);
}

TEST(RunNowWaitTest, ACancelReachesAWorkerThatShowsUpLate) {
  // Pressed before the worker's window exists; it appears after a second and takes the fourth request.
  ScriptedHost host;
  host.cancelled = true;
  host.workerRunning = false;
  int cancelsSeen = 0;
  host.onRound = [&](ScriptedHost& h) {
    if (h.round == 50) h.workerRunning = true;
    if (h.workerRunning && h.posts.back() == kCancelRequest && ++cancelsSeen == 4) h.terminated = true;
  };
  EXPECT_EQ(RunNowWait(host).Run(), RunNowEnd::Cancelled);
  EXPECT_TRUE(host.terminated);
  EXPECT_EQ(host.round, 53);
}

TEST(RunNowWaitTest, ACancelIsGivenUpWhenNoWorkerShowsUp) {
  ScriptedHost host;
  host.cancelled = true;
  host.workerRunning = false;
  EXPECT_EQ(RunNowWait(host).Run(), RunNowEnd::Cancelled);
  EXPECT_EQ(host.Count(kCancelRequest), RunNowWait::kWorkerStartRounds);
}

TEST(RunNowWaitTest, ACancelEndsSoonAfterTheWorkersWindowIsGone) {
  // The worker's end of pass was overwritten by a request; its window goes at round 10.
  ScriptedHost host;
  host.cancelled = true;
  host.onRound = [](ScriptedHost& h) { h.workerRunning = h.round < 10; };
  EXPECT_EQ(RunNowWait(host).Run(), RunNowEnd::Cancelled);
  EXPECT_EQ(host.Count(kCancelRequest), 10 + RunNowWait::kWorkerGoneRounds);
}

TEST(RunNowWaitTest, AWorkerThatIgnoresTheCancelIsGivenUpAfterTheRestartCount) {
  ScriptedHost host;
  host.cancelled = true;
  EXPECT_EQ(RunNowWait(host).Run(), RunNowEnd::Cancelled);
  EXPECT_EQ(host.Count(kCancelRequest), RunNowWait::kRestartRounds);
}

TEST(RunNowWaitTest, TheEndOfTheApplicationEndsTheWait) {
  ScriptedHost host;
  host.onRound = [](ScriptedHost& h) { h.ended = h.round == 4; };
  EXPECT_EQ(RunNowWait(host).Run(), RunNowEnd::Ended);
  EXPECT_EQ(host.round, 4);
}

}  // namespace
