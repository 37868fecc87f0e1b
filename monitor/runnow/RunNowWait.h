#pragma once
// The wait of a run-now for the copy worker, and the delivery of its cancel.
//
// RunNowWait: each round lets messages run for a short, fixed time
// (kRoundMs), asks the worker for the shell copy ("N"; a verify-now asks for
// nothing) and shows the latest progress; after kRestartRounds rounds
// without the end of the pass the worker is started again (one still running ends the new one through its
// mutex), so with 20 ms rounds a silent worker is restarted about every 100
// seconds. While the run-now's own worker waits for an earlier one to end
// (its start is pending), the rounds wait without counting and the earlier
// worker's end of pass is not taken for the run-now's.
//
// CancelDelivery: the channel keeps only its latest text, so a "CCancel" can
// be overwritten by the worker's own progress before the worker reads it.
// After a cancel the request is posted again every round until the worker
// ends its pass ("TTerminate"), its window is gone (kWorkerGoneRounds rounds
// without it), no worker has shown up (kWorkerStartRounds rounds: a start on
// a busy machine takes a while), or kRestartRounds rounds have passed. The
// monitor drives the rounds from a timer, so the settings window is the
// user's again as soon as the run-now dialog has gone.
//
// Everything they do goes through their hosts, so they are tested without
// windows, channel or worker.
#include <string_view>

#include "ChannelMessages.h"

inline constexpr unsigned kRunNowRoundMs = 20;
inline constexpr int kRunNowRestartRounds = 5001;

class RunNowWaitHost {
 public:
  // Lets window messages (channel updates, the cancel button) run for about milliseconds.
  virtual void LetMessagesRun(unsigned milliseconds) = 0;
  virtual void Post(std::wstring_view text) = 0;
  // The progress dialog shows the worker's latest progress and is shown again if it was hidden.
  virtual void ShowProgress() = 0;
  // The worker ended its pass or reported an error since it was started.
  virtual bool TransferDone() = 0;
  // The run-now's worker waits for an earlier one to end.
  virtual bool StartPending() = 0;
  virtual bool CancelPressed() = 0;
  // The cancel was seen: the dialog goes; the request is delivered afterwards.
  virtual void Cancelling() = 0;
  virtual void StartWorker() = 0;
  // The application is ending.
  virtual bool Ended() = 0;

 protected:
  ~RunNowWaitHost() = default;
};

enum class RunNowEnd { Done, Cancelled, Ended };

class RunNowWait {
 public:
  static constexpr unsigned kRoundMs = kRunNowRoundMs;
  static constexpr int kRestartRounds = kRunNowRestartRounds;

  // roundRequest: posted every round; empty, nothing is.
  explicit RunNowWait(RunNowWaitHost& host, std::wstring_view roundRequest = kShellCopyRequest)
      : host_(host), roundRequest_(roundRequest) {}

  // Waits until the pass is over, the user cancels or the application ends.
  RunNowEnd Run();
  // How often the worker was started again.
  int Restarts() const { return restarts_; }

 private:
  RunNowWaitHost& host_;
  std::wstring_view roundRequest_;
  int restarts_ = 0;
};

class CancelDeliveryHost {
 public:
  virtual void Post(std::wstring_view text) = 0;
  // The worker posted "TTerminate" since it was started.
  virtual bool TerminateSeen() = 0;
  virtual bool WorkerRunning() = 0;

 protected:
  ~CancelDeliveryHost() = default;
};

class CancelDelivery {
 public:
  static constexpr unsigned kRoundMs = kRunNowRoundMs;
  static constexpr int kWorkerGoneRounds = 25;
  static constexpr int kWorkerStartRounds = 1500;
  static constexpr int kLastRound = kRunNowRestartRounds;

  explicit CancelDelivery(CancelDeliveryHost& host) : host_(host) {}

  // One round, every kRoundMs: the request is posted again unless the
  // worker got it. False once it needs no more rounds.
  bool Round();

 private:
  CancelDeliveryHost& host_;
  int rounds_ = 0;
  int roundsWithoutWorker_ = 0;
  bool workerSeen_ = false;
};
