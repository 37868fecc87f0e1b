#pragma once
// A named block of shared memory through which a few processes pass short
// text messages. The block holds only the latest zero-terminated ANSI text;
// every attached process has a slot with an update counter, and a process is
// told (on the thread that activated it) once for every other process whose
// counter moved since it last looked. Nothing is queued: a text that is
// overwritten by a third process before the other side reads it is gone. A
// process's own post never takes an unread text from it: the post keeps that
// text aside first, and the update handler reads it from there.
//
// Named objects, all derived from the map name:
//   map name                  the file mapping (header + text area)
//   map name + "Semaphore"    held around every write and read of the block
//   map name + "Event" + n    wakes the process in slot n after a post
// A poster signals the other slots' events, so a receiver wakes within a few
// milliseconds and an idle receiver uses no processor time; a slow safety
// poll catches a wake-up that was missed.
#include <windows.h>

#include <array>
#include <atomic>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

#include "MessageWindow.h"
#include "ScopedHandle.h"

class MemMapEvt {
 public:
  static constexpr int kProcessMax = 5;
  static constexpr size_t kTextSize = 1024;  // including the terminating zero
  static constexpr DWORD kSafetyPollMs = 1000;

  // Called with the slot of the process whose counter moved.
  using UpdateHandler = std::function<void(int slot)>;

  MemMapEvt() = default;
  ~MemMapEvt();
  MemMapEvt(const MemMapEvt&) = delete;
  MemMapEvt& operator=(const MemMapEvt&) = delete;

  void SetMapName(std::wstring name) { mapName_ = std::move(name); }
  const std::wstring& MapName() const { return mapName_; }
  void SetOnUpdate(UpdateHandler handler) { onUpdate_ = std::move(handler); }
  // Every posted text is also appended to this file (ANSI, one line each); empty = none.
  void SetJournalFile(std::wstring path) { journal_ = std::move(path); }

  // Opens the block (creating it when this is the first process) and takes a
  // free slot; slots of processes that have ended are taken back first.
  // False without a map name, when the objects cannot be opened, when the
  // block is not one of ours, or when all slots are taken.
  bool Activate();
  void Deactivate();
  bool Active() const { return view_ != nullptr; }
  int Slot() const { return slot_; }

  // Copies the text into the block (cut to fit, see FitText) and raises this
  // process's counter. False when inactive.
  bool Post(std::wstring_view text);
  // The text in the block now; in the update handler, the text of the
  // update being handled.
  std::wstring Text() const;

  // Looks at the counters now, on the activating thread, instead of waiting
  // for the wake-up: the update handler runs for every post not yet handled.
  void CheckNow();

  // An exception thrown by the update handler, caught at the window boundary; null when none.
  std::exception_ptr TakeHandlerError() { return std::exchange(handlerError_, nullptr); }

  // The ANSI form of text, cut at a character boundary so that it fits into
  // capacity bytes together with its terminating zero.
  static std::string FitText(std::wstring_view text, size_t capacity = kTextSize);

 private:
  struct Block;
  class SemaphoreLock;

  bool Attach();
  void Detach();
  void CheckCounters();
  void SignalOthers(LONG mask);
  void WaitForPosts();
  void AppendJournal(const std::string& text) const;
  void OnCheckMessage();

  std::wstring mapName_;
  std::wstring journal_;
  UpdateHandler onUpdate_;
  std::exception_ptr handlerError_;

  ScopedHandle mapping_;
  ScopedHandle semaphore_;
  ScopedHandle wakeEvent_;  // this slot's event
  ScopedHandle stopEvent_;  // ends the waiting thread
  Block* view_ = nullptr;
  int slot_ = -1;
  std::unique_ptr<MessageWindow> window_;  // on the activating thread
  std::thread waiter_;
  std::array<std::atomic<LONG>, kProcessMax> seen_{};  // counters as last handled
  std::atomic<bool> checkPending_{false};
  // Another slot's text that this process's post replaced before it was
  // handled, with that slot's counter at the time.
  struct HeldText {
    LONG counter;
    std::string text;
  };
  std::array<std::optional<HeldText>, kProcessMax> held_;
  std::optional<std::wstring> handling_;  // the text of the update being handled
};
