#pragma once
// Work that would keep a window from answering for long (measuring a large
// folder) runs on a thread of its own while the calling thread goes on
// processing its messages: windows keep painting, animations keep moving and
// buttons keep answering. The work must not touch windows; it reports back
// through what it owns.
#include <functional>
#include <memory>
#include <optional>

namespace Ui {

// Runs work on a new thread and processes this thread's messages until it
// has ended; an exception it throws is thrown here. False when the
// application was terminated first: the work then runs on to its end unseen,
// so it must own (or share) everything it touches.
bool RunInBackground(std::function<void()> work);

// The same for work with a result; nullopt when the application was terminated first.
template <typename T>
std::optional<T> ComputeInBackground(std::function<T()> work) {
  auto result = std::make_shared<T>();
  if (!RunInBackground([result, work = std::move(work)] { *result = work(); })) return std::nullopt;
  return *result;
}

}  // namespace Ui
