#pragma once
// What happens in one folder, as the file system reports it, with the moment
// each report arrived: a thread of its own reads the folder's change
// notices, so the steps of a backup (the spool entry written and taken, the
// temporary copy made and renamed, the copy's time set) can be timed from
// outside the programs. Changes directly in the folder only.
#include <windows.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

class FolderEvents {
 public:
  using Clock = std::chrono::steady_clock;
  struct Event {
    Clock::time_point at;
    DWORD action;  // FILE_ACTION_ADDED, _REMOVED, _MODIFIED, _RENAMED_OLD_NAME, _RENAMED_NEW_NAME
    std::wstring name;
  };

  // Starts following the folder (made when missing); false from Watching() when it cannot be.
  explicit FolderEvents(const std::wstring& folder);
  ~FolderEvents();
  FolderEvents(const FolderEvents&) = delete;
  FolderEvents& operator=(const FolderEvents&) = delete;

  bool Watching() const { return folder_ != INVALID_HANDLE_VALUE; }
  // The first report of that action on a name that ends with suffix (case
  // ignored), arriving at from or later.
  std::optional<Clock::time_point> First(DWORD action, std::wstring_view suffix, Clock::time_point from) const;

 private:
  void Run();

  HANDLE folder_ = INVALID_HANDLE_VALUE;
  HANDLE stop_ = nullptr;
  mutable std::mutex mutex_;
  std::vector<Event> events_;
  std::thread thread_;
};
