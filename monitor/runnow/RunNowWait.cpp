#include "RunNowWait.h"

#include "ChannelMessages.h"

RunNowEnd RunNowWait::Run() {
  int rounds = 0;
  while (!host_.CancelPressed()) {
    if (host_.Ended()) return RunNowEnd::Ended;
    const bool startPending = host_.StartPending();
    if (!startPending && host_.TransferDone()) return RunNowEnd::Done;
    if (!roundRequest_.empty()) host_.Post(roundRequest_);
    host_.ShowProgress();
    host_.LetMessagesRun(kRoundMs);
    // The earlier worker's pass may take long: its rounds do not count.
    if (startPending) continue;
    if (++rounds < kRestartRounds) continue;
    host_.StartWorker();
    ++restarts_;
    host_.LetMessagesRun(0);
    rounds = 0;
  }
  host_.Cancelling();
  return RunNowEnd::Cancelled;
}

// The worker reads the channel before its next file: a request that is there
// then stops it, one that was overwritten is posted again.
bool CancelDelivery::Round() {
  if (host_.TerminateSeen() || rounds_ >= kLastRound) return false;
  ++rounds_;
  if (host_.WorkerRunning()) {
    workerSeen_ = true;
    roundsWithoutWorker_ = 0;
  } else if (++roundsWithoutWorker_ > (workerSeen_ ? kWorkerGoneRounds : kWorkerStartRounds)) {
    return false;
  }
  host_.Post(kCancelRequest);
  return true;
}
