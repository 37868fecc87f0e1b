/*
 * Runs the given work on a detached thread while the calling thread dispatches its messages, until
 * an event reports the end or the application terminates. Both threads hold the same Job, which
 * brings an exception of the work back to the caller.
 */
#include "BackgroundWork.h"

#include <windows.h>

#include <exception>
#include <thread>

#include "Application.h"
#include "ScopedHandle.h"
#include "Win32Error.h"

namespace Ui {
namespace {

// Shared by the caller and the thread, so either may go first.
struct Job {
  std::function<void()> work;
  ScopedHandle done;
  std::exception_ptr error;
};

}  // namespace

bool RunInBackground(std::function<void()> work) { return RunInBackground(std::move(work), {}); }

bool RunInBackground(std::function<void()> work, const std::function<void()>& meanwhile) {
  if (Application::Terminated()) return false;
  auto job = std::make_shared<Job>();
  job->work = std::move(work);
  // Manual reset: work that ends while meanwhile still runs leaves the event set, and the first
  // wait returns at once.
  job->done.Reset(CreateEventW(nullptr, TRUE, FALSE, nullptr));
  if (!job->done) ThrowLastError("CreateEvent");
  std::thread([job] {
    try {
      job->work();
    } catch (...) {
      job->error = std::current_exception();
    }
    SetEvent(job->done.Get());
  }).detach();
  if (meanwhile) meanwhile();

  const HANDLE done = job->done.Get();
  for (;;) {
    // MWMO_INPUTAVAILABLE also wakes for messages that were already in the queue.
    const DWORD woken = MsgWaitForMultipleObjectsEx(1, &done, INFINITE, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
    if (woken == WAIT_OBJECT_0) break;
    Application::ProcessMessages();
    if (Application::Terminated()) return false;
  }
  if (job->error) std::rethrow_exception(job->error);
  return true;
}

}  // namespace Ui
