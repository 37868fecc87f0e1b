#pragma once
// The wait of a run-now for the copy worker. Each round lets messages run
// for a short, fixed time (kRoundMs), asks the worker for the shell copy
// ("N"; a verify-now asks for nothing) and shows the latest progress; after kRestartRounds rounds without
// the end of the pass the worker is started again (one still running ends
// the new one through its mutex), so with 20 ms rounds a silent worker is
// restarted about every 100 seconds.
//
// The channel keeps only its latest text, so a "CCancel" can be overwritten
// by the worker's own progress before the worker reads it: after a cancel
// the request is posted again every round until the worker ends its pass
// ("TTerminate"), its window is gone (kWorkerGoneRounds rounds without it),
// no worker has shown up (kWorkerStartRounds rounds: a start on a busy
// machine takes a while), or kRestartRounds rounds have passed.
//
// Everything it does goes through RunNowWaitHost, so it is tested without
// windows, channel or worker.
#include <string_view>

#include "ChannelMessages.h"

class RunNowWaitHost {
 public:
  // Lets window messages (channel updates, the cancel button) run for about milliseconds.
  virtual void LetMessagesRun(unsigned milliseconds) = 0;
  virtual void Post(std::wstring_view text) = 0;
  // The progress dialog shows the worker's latest progress and is shown again if it was hidden.
  virtual void ShowProgress() = 0;
  // The worker ended its pass or reported an error since it was started.
  virtual bool TransferDone() = 0;
  // The worker posted "TTerminate" since it was started.
  virtual bool TerminateSeen() = 0;
  virtual bool CancelPressed() = 0;
  // The cancel was seen: the dialog goes while the request is delivered.
  virtual void Cancelling() = 0;
  virtual bool WorkerRunning() = 0;
  virtual void StartWorker() = 0;
  // The application is ending.
  virtual bool Ended() = 0;

 protected:
  ~RunNowWaitHost() = default;
};

enum class RunNowEnd { Done, Cancelled, Ended };

class RunNowWait {
 public:
  static constexpr unsigned kRoundMs = 20;
  static constexpr int kRestartRounds = 5001;
  static constexpr int kWorkerGoneRounds = 25;
  static constexpr int kWorkerStartRounds = 1500;

  // roundRequest: posted every round; empty, nothing is.
  explicit RunNowWait(RunNowWaitHost& host, std::wstring_view roundRequest = kShellCopyRequest)
      : host_(host), roundRequest_(roundRequest) {}

  // Waits until the pass is over, the user cancels or the application ends;
  // after a cancel, sees that the worker got the request.
  RunNowEnd Run();
  // How often the worker was started again.
  int Restarts() const { return restarts_; }

 private:
  void DeliverCancel();

  RunNowWaitHost& host_;
  std::wstring_view roundRequest_;
  int restarts_ = 0;
};
