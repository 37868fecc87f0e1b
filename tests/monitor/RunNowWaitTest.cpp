// The run-now's wait for the worker: the end of the pass, the restart of a
// silent worker, a worker that waits for an earlier one, and a cancel that
// keeps being asked for until the worker has ended its pass.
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
  bool StartPending() override { return pending; }
  bool CancelPressed() override { return cancelled; }
  void Cancelling() override { ++cancellings; }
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
  bool done = false, pending = false, cancelled = false, ended = false;
  std::vector<std::wstring> posts;
  std::vector<int> starts;
};

TEST(RunNowWaitTest, AsksForTheShellCopyEveryRoundUntilThePassEnds) {
  ScriptedHost host;
  host.onRound = [](ScriptedHost& h) { h.done = h.round == 3; };
  EXPECT_EQ(RunNowWait(host).Run(), RunNowEnd::Done);
  EXPECT_EQ(host.posts, std::vector<std::wstring>(3, kShellCopyRequest));
  EXPECT_EQ(host.progressShown, 3);
  // Each round waits for messages instead of spinning.
  EXPECT_EQ(host.waitedMs, 3 * RunNowWait::kRoundMs);
  EXPECT_TRUE(host.starts.empty());
}

// A verify-now waits the same way but asks the worker for nothing: its
// progress stays on the channel, and its repairs copy as every copy does.
// A cancel is the delivery's business here too.
TEST(RunNowWaitTest, WithoutARequestNothingIsPosted) {
  for (const bool cancel : {false, true}) {
    SCOPED_TRACE(cancel);
    ScriptedHost host;
    host.onRound = [cancel](ScriptedHost& h) {
      if (h.round == 2) h.cancelled = cancel;
      h.done = h.round == 4;
    };
    EXPECT_EQ(RunNowWait(host, L"").Run(), cancel ? RunNowEnd::Cancelled : RunNowEnd::Done);
    EXPECT_TRUE(host.posts.empty());
    EXPECT_EQ(host.progressShown, cancel ? 2 : 4);
  }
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

// An earlier worker (a pass of the gate's, or one still stopping after a
// cancel) holds the worker's mutex: the run-now's own start waits for its
// end, and the earlier one's end of pass is not the run-now's.
TEST(RunNowWaitTest, AnEarlierWorkersPassIsWaitedForWithoutCountingTowardsARestart) {
  ScriptedHost host;
  host.pending = true;
  host.done = true;  // the earlier worker's "TTerminate"
  const int startsAt = RunNowWait::kRestartRounds + 100;
  host.onRound = [startsAt](ScriptedHost& h) {
    if (h.round == startsAt) h.pending = h.done = false;  // started: a pass of its own begins
    if (h.round == startsAt + 3) h.done = true;
  };
  RunNowWait wait(host);
  EXPECT_EQ(wait.Run(), RunNowEnd::Done);
  EXPECT_EQ(host.round, startsAt + 3);
  EXPECT_EQ(wait.Restarts(), 0);
  EXPECT_EQ(host.Count(kShellCopyRequest), startsAt + 3);
}

// The dialog goes at once; the request is the delivery's business.
TEST(RunNowWaitTest, ACancelEndsTheWaitAtOnce) {
  ScriptedHost host;
  host.onRound = [](ScriptedHost& h) { h.cancelled = h.round == 2; };
  EXPECT_EQ(RunNowWait(host).Run(), RunNowEnd::Cancelled);
  EXPECT_EQ(host.round, 2);
  EXPECT_EQ(host.cancellings, 1);
  EXPECT_EQ(host.Count(kCancelRequest), 0);
}

TEST(RunNowWaitTest, TheEndOfTheApplicationEndsTheWait) {
  ScriptedHost host;
  host.onRound = [](ScriptedHost& h) { h.ended = h.round == 4; };
  EXPECT_EQ(RunNowWait(host).Run(), RunNowEnd::Ended);
  EXPECT_EQ(host.round, 4);
}

// ---------------------------------------------------------------------------
// The cancel's delivery, one round per timer tick.

class DeliveryHost : public CancelDeliveryHost {
 public:
  void Post(std::wstring_view text) override { posts.emplace_back(text); }
  bool TerminateSeen() override { return terminated; }
  bool WorkerRunning() override { return workerRunning; }

  // Rounds until the delivery needs no more; onRound after each, as the timer's messages run.
  int Deliver() {
    CancelDelivery delivery(*this);
    int rounds = 0;
    while (delivery.Round()) {
      ++rounds;
      if (onRound) onRound(*this, rounds);
    }
    return rounds;
  }

  std::function<void(DeliveryHost&, int)> onRound;
  bool terminated = false, workerRunning = true;
  std::vector<std::wstring> posts;
};

TEST(CancelDeliveryTest, TheRequestIsPostedAgainUntilTheWorkerEndsItsPass) {
  // The worker's progress overwrites the first two requests; the third gets through.
  DeliveryHost host;
  host.onRound = [](DeliveryHost& h, int round) { h.terminated = round == 3; };
  EXPECT_EQ(host.Deliver(), 3);
  EXPECT_EQ(host.posts, std::vector<std::wstring>(3, kCancelRequest));
}

TEST(CancelDeliveryTest, TheRequestReachesAWorkerThatShowsUpLate) {
  // Pressed before the worker's window exists; it appears after a second and takes the fourth request.
  DeliveryHost host;
  host.workerRunning = false;
  int seen = 0;
  host.onRound = [&](DeliveryHost& h, int round) {
    if (round == 50) h.workerRunning = true;
    if (h.workerRunning && ++seen == 4) h.terminated = true;
  };
  EXPECT_EQ(host.Deliver(), 53);
  EXPECT_TRUE(host.terminated);
}

TEST(CancelDeliveryTest, RoundsEndWhenTheWorkerIsGoneOrNeverCame) {
  struct Case {
    const char* name;
    std::function<bool(int round)> running;  // whether the worker's window is there after a round
    bool runningAtFirst;
    size_t posts;
  };
  const Case cases[] = {
      // Its end of pass was overwritten by a request; its window goes after round 10.
      {"gone", [](int round) { return round < 10; }, true, 10 + CancelDelivery::kWorkerGoneRounds},
      {"never came", [](int) { return false; }, false, CancelDelivery::kWorkerStartRounds},
      {"ignores the request", [](int) { return true; }, true, CancelDelivery::kLastRound},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DeliveryHost host;
    host.workerRunning = c.runningAtFirst;
    host.onRound = [&](DeliveryHost& h, int round) { h.workerRunning = c.running(round); };
    host.Deliver();
    EXPECT_EQ(host.posts.size(), c.posts);
  }
}

}  // namespace
