#pragma once
// Watches a list of folders and reports each change on the thread that created
// the watcher. The waiting happens on a worker thread of the watcher; changes
// reach the owner through a message-only window, so they arrive between the
// owner's other messages. Every member is called on the creating thread.
#include <windows.h>

#include <exception>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "MessageWindow.h"

// What counts as a change of an entry (combinable; the system's own values).
namespace WatchFilter {
constexpr unsigned FileName = FILE_NOTIFY_CHANGE_FILE_NAME;
constexpr unsigned DirectoryName = FILE_NOTIFY_CHANGE_DIR_NAME;
constexpr unsigned Attributes = FILE_NOTIFY_CHANGE_ATTRIBUTES;
constexpr unsigned Size = FILE_NOTIFY_CHANGE_SIZE;
constexpr unsigned LastWrite = FILE_NOTIFY_CHANGE_LAST_WRITE;
constexpr unsigned Security = FILE_NOTIFY_CHANGE_SECURITY;
}  // namespace WatchFilter

struct WatchEntry {
  std::wstring directory;
  int kind = 0;  // the owner's tag, handed back with each change
  bool recursive = false;
  unsigned filter = WatchFilter::LastWrite;
};

// An entry that cannot be added; Message() is the text for the user.
class WatchListError : public std::runtime_error {
 public:
  explicit WatchListError(std::wstring message);
  const std::wstring& Message() const { return message_; }

 private:
  std::wstring message_;
};

class DirectoryWatcher {
 public:
  static constexpr size_t kMaxEntries = 64;
  using ChangeHandler = std::function<void(const std::wstring& directory, int kind)>;
  // Receives what the change handler throws, and failures of the waiting.
  using ErrorHandler = std::function<void(std::exception_ptr)>;

  DirectoryWatcher(ChangeHandler onChange, ErrorHandler onError);
  ~DirectoryWatcher();
  DirectoryWatcher(const DirectoryWatcher&) = delete;
  DirectoryWatcher& operator=(const DirectoryWatcher&) = delete;

  // Throws WatchListError for a 65th entry or a folder that does not exist.
  // Adding to an active watcher starts watching the new entry at once.
  void Add(const WatchEntry& entry);
  // Deactivates the watcher and removes every entry.
  void Clear();
  size_t Count() const { return entries_.size(); }
  const WatchEntry& Entry(size_t index) const { return entries_.at(index); }

  // A folder that cannot be watched at activation (it went away after it was
  // added, another program holds it without sharing) is left out until the
  // next activation; the others are watched. After deactivation no change is
  // reported, not even one already on its way. Throws Win32Error only when
  // the waiting cannot start at all; the watcher then stays inactive.
  void SetActive(bool active);
  bool Active() const { return active_; }
  // The indexes of the entries the current activation could not watch.
  const std::vector<size_t>& Unwatched() const { return unwatched_; }

 private:
  class Waiter;
  void OnMessage(UINT message, WPARAM wParam, LPARAM lParam);
  void OnChange(unsigned generation, size_t index);
  void OnWaitFailed(unsigned generation, DWORD error);
  void Start();
  void Stop();

  ChangeHandler onChange_;
  ErrorHandler onError_;
  std::vector<WatchEntry> entries_;
  MessageWindow window_;
  bool active_ = false;
  unsigned generation_ = 0;  // tells this activation's messages from older ones
  std::unique_ptr<Waiter> waiter_;
  std::vector<size_t> unwatched_;
};
