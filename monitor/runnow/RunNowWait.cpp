#include "RunNowWait.h"

#include "ChannelMessages.h"

RunNowEnd RunNowWait::Run() {
  int rounds = 0;
  while (!host_.TransferDone() && !host_.CancelPressed()) {
    if (host_.Ended()) return RunNowEnd::Ended;
    if (!roundRequest_.empty()) host_.Post(roundRequest_);
    host_.ShowProgress();
    host_.LetMessagesRun(kRoundMs);
    if (++rounds < kRestartRounds) continue;
    host_.StartWorker();
    ++restarts_;
    host_.LetMessagesRun(0);
    rounds = 0;
  }
  if (!host_.CancelPressed()) return RunNowEnd::Done;
  host_.Cancelling();
  DeliverCancel();
  return RunNowEnd::Cancelled;
}

// The worker reads the channel before its next file: a request that is there
// then stops it, one that was overwritten is posted again.
void RunNowWait::DeliverCancel() {
  int roundsWithoutWorker = 0;
  bool workerSeen = false;
  for (int round = 0; round < kRestartRounds; ++round) {
    if (host_.TerminateSeen() || host_.Ended()) return;
    if (host_.WorkerRunning()) {
      workerSeen = true;
      roundsWithoutWorker = 0;
    } else if (++roundsWithoutWorker > (workerSeen ? kWorkerGoneRounds : kWorkerStartRounds)) {
      return;
    }
    host_.Post(kCancelRequest);
    host_.LetMessagesRun(kRoundMs);
  }
}
