/*
 * Adds up tree sizes on one worker thread, so that the caller gets figures without waiting for the
 * walks. Requests queue up in a state shared with the worker, and the wake callback, run on the
 * worker's thread, tells the owner to come for progress and results. A figure has at most one
 * valid request: its serial stays in the list of latest ones until the result is taken, and work
 * under an older serial is dropped.
 */
#include "SizeMeter.h"

#include <algorithm>
#include <exception>

unsigned long long SizeMeter::State::Latest(SizeFigure figure) const {
  for (const auto& [f, serial] : latest)
    if (f == figure) return serial;
  return 0;
}

SizeMeter::SizeMeter(TreeSizeFunction treeSize, std::function<void()> wake) : state_(std::make_shared<State>()) {
  state_->treeSize = std::move(treeSize);
  state_->wake = std::move(wake);
  thread_ = std::thread(&SizeMeter::Run, state_);
}

SizeMeter::~SizeMeter() {
  bool idle = false;
  {
    std::lock_guard lock(state_->mutex);
    state_->stop = true;
    state_->queue.clear();
    // A running job may be deep in a long walk, so only an idle worker is joined. A detached one
    // keeps the state alive through its own shared pointer, and may still call wake after this
    // returns.
    idle = !state_->running;
  }
  state_->work.notify_all();
  // A walk under way is left to end by itself: nobody waits for it.
  if (idle) thread_.join();
  else thread_.detach();
}

void SizeMeter::Request(SizeFigure figure, SizeQuery query) {
  {
    std::lock_guard lock(state_->mutex);
    State& state = *state_;
    const unsigned long long serial = state.nextSerial++;
    std::erase_if(state.queue, [&](const Job& job) { return job.figure == figure; });
    // A finished result not yet taken would answer the older query, so it goes too.
    std::erase_if(state.results, [&](const Result& result) { return result.figure == figure; });
    std::erase_if(state.latest, [&](const auto& entry) { return entry.first == figure; });
    state.latest.emplace_back(figure, serial);
    state.queue.push_back({figure, std::move(query), serial});
  }
  state_->work.notify_all();
}

std::vector<SizeMeter::Result> SizeMeter::TakeResults() {
  std::lock_guard lock(state_->mutex);
  std::vector<Result> results = std::move(state_->results);
  state_->results.clear();
  for (const Result& result : results)
    std::erase_if(state_->latest, [&](const auto& entry) { return entry.first == result.figure; });
  return results;
}

bool SizeMeter::Busy() const {
  std::lock_guard lock(state_->mutex);
  return !state_->latest.empty();
}

bool SizeMeter::Pending(SizeFigure figure) const {
  std::lock_guard lock(state_->mutex);
  return state_->Latest(figure) != 0;
}

std::optional<SizeMeter::Progress> SizeMeter::CurrentProgress() const {
  std::lock_guard lock(state_->mutex);
  if (!state_->current) return std::nullopt;
  return Progress{*state_->current, static_cast<int>(state_->queue.size())};
}

void SizeMeter::Run(std::shared_ptr<State> state) {
  std::unique_lock lock(state->mutex);
  for (;;) {
    state->work.wait(lock, [&] { return state->stop || !state->queue.empty(); });
    if (state->stop) return;
    state->running = std::move(state->queue.front());
    state->queue.pop_front();
    // Stays valid while unlocked, since only this thread changes the running job.
    const Job& job = *state->running;
    long long total = job.query.allowance;
    bool current = true;
    for (const TreeSizeItem& item : job.query.items) {
      current = !state->stop && state->Latest(job.figure) == job.serial;
      if (!current) break;
      state->current = item;
      lock.unlock();
      state->wake();
      long long bytes = 0;
      try {
        bytes = state->treeSize(item);
      } catch (...) {
        // What cannot be measured counts as nothing, as a missing folder does.
      }
      total += bytes;
      lock.lock();
    }
    // Checked again because a new request may have come during the last walk. With an allowance of
    // 100 and items of 40 and one that throws, the result is 140.
    current = current && !state->stop && state->Latest(job.figure) == job.serial;
    if (current) state->results.push_back({job.figure, total});
    state->current.reset();
    state->running.reset();
    if (state->stop) return;
    lock.unlock();
    state->wake();
    lock.lock();
  }
}
