#pragma once
// Work that would keep a window from answering for long (measuring a large
// folder) runs on a thread of its own while the calling thread goes on
// processing its messages: windows keep painting, animations keep moving and
// buttons keep answering. The work must not touch windows; it reports back
// through what it owns.
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

namespace Ui {

// Runs work on a new thread and processes this thread's messages until it
// has ended; an exception it throws is thrown here. False when the
// application was terminated first: the work then runs on to its end unseen,
// so it must own (or share) everything it touches.
bool RunInBackground(std::function<void()> work);
// The same with meanwhile run on this thread as soon as the work has
// started, before any message is processed: for work that must stay on this
// thread and may as well overlap the other.
bool RunInBackground(std::function<void()> work, const std::function<void()>& meanwhile);

// The same for work with a result; nullopt when the application was terminated first.
template <typename T>
std::optional<T> ComputeInBackground(std::function<T()> work, const std::function<void()>& meanwhile = {}) {
  auto result = std::make_shared<T>();
  if (!RunInBackground([result, work = std::move(work)] { *result = work(); }, meanwhile)) return std::nullopt;
  return std::move(*result);
}

// Work started on a thread of its own while the window goes on as usual,
// whose result the window takes when it is told: done runs on the work's
// thread once the result is there, and must do no more than post a message
// (it must stay callable after this object is gone). Only the latest start
// counts: starting anew, or destroying the object, leaves a run under way to
// end unseen, so the work must own (or share) everything it touches.
template <typename T>
class BackgroundResult {
 public:
  void Start(std::function<T()> work, std::function<void()> done) {
    auto run = std::make_shared<Run>();
    {
      std::lock_guard lock(mutex_);
      latest_ = run;
    }
    std::thread([run, work = std::move(work), done = std::move(done)] {
      std::optional<T> result;
      std::exception_ptr error;
      try {
        result = work();
      } catch (...) {
        error = std::current_exception();
      }
      {
        std::lock_guard lock(run->mutex);
        run->result = std::move(result);
        run->error = error;
        run->over = true;
      }
      done();
    }).detach();
  }
  // A start whose result has not been taken.
  bool Pending() const {
    std::lock_guard lock(mutex_);
    return latest_ != nullptr;
  }
  // The latest start's result once it is there (once only; an exception of
  // the work is thrown here instead); nullopt before, and for the result of
  // an earlier start.
  std::optional<T> Take() {
    std::shared_ptr<Run> run;
    {
      std::lock_guard lock(mutex_);
      if (!latest_) return std::nullopt;
      std::lock_guard runLock(latest_->mutex);
      if (!latest_->over) return std::nullopt;
      run = std::move(latest_);
    }
    std::lock_guard runLock(run->mutex);
    if (run->error) std::rethrow_exception(run->error);
    return std::move(run->result);
  }

 private:
  struct Run {
    std::mutex mutex;
    bool over = false;
    std::optional<T> result;
    std::exception_ptr error;
  };
  mutable std::mutex mutex_;
  std::shared_ptr<Run> latest_;
};

}  // namespace Ui
