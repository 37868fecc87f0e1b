/*
 * Records the change notices of one folder on a thread of its own. Run keeps one overlapped read
 * open, stamps what arrives and appends it to events_ under mutex_, where First looks it up from
 * other threads. The stop event ends the thread, and the destructor joins it before closing the
 * handles it uses.
 */
#include "FolderEvents.h"

#include <algorithm>
#include <cwctype>

#include "FileSystem.h"

namespace {

constexpr DWORD kNotices = FILE_NOTIFY_CHANGE_FILE_NAME | FILE_NOTIFY_CHANGE_LAST_WRITE | FILE_NOTIFY_CHANGE_SIZE;

bool EndsWith(std::wstring_view name, std::wstring_view suffix) {
  if (name.size() < suffix.size()) return false;
  return std::equal(suffix.begin(), suffix.end(), name.end() - static_cast<ptrdiff_t>(suffix.size()),
                    [](wchar_t a, wchar_t b) { return std::towupper(a) == std::towupper(b); });
}

}  // namespace

FolderEvents::FolderEvents(const std::wstring& folder) {
  ForceDirectories(folder);
  // Opening a folder needs FILE_FLAG_BACKUP_SEMANTICS; the overlapped flag lets Run wait for
  // notices and the stop event together. Full sharing keeps other programs free to write, rename
  // and delete.
  folder_ = CreateFileW(folder.c_str(), FILE_LIST_DIRECTORY, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                        nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OVERLAPPED, nullptr);
  stop_ = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  if (Watching()) thread_ = std::thread([this] { Run(); });
}

FolderEvents::~FolderEvents() {
  SetEvent(stop_);
  if (thread_.joinable()) thread_.join();
  if (Watching()) CloseHandle(folder_);
  CloseHandle(stop_);
}

void FolderEvents::Run() {
  // ReadDirectoryChangesW requires a buffer aligned to DWORD.
  alignas(DWORD) char buffer[64 * 1024];
  OVERLAPPED overlapped{};
  overlapped.hEvent = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  for (;;) {
    ResetEvent(overlapped.hEvent);
    if (!ReadDirectoryChangesW(folder_, buffer, sizeof buffer, FALSE, kNotices, nullptr, &overlapped, nullptr)) break;
    const HANDLE waits[] = {overlapped.hEvent, stop_};
    if (WaitForMultipleObjects(2, waits, FALSE, INFINITE) != WAIT_OBJECT_0) {
      CancelIo(folder_);
      break;
    }
    // Taken before waiting for the lock, so a busy reader does not shift the time. All notices of
    // one read share it.
    const auto at = Clock::now();
    DWORD size = 0;
    // A size of 0 means the changes did not fit in the buffer and their details are lost; the loop
    // simply reads on.
    if (!GetOverlappedResult(folder_, &overlapped, &size, FALSE) || size == 0) continue;
    std::lock_guard lock(mutex_);
    for (const char* next = buffer;;) {
      const auto* notice = reinterpret_cast<const FILE_NOTIFY_INFORMATION*>(next);
      // FileNameLength counts bytes and the name has no ending zero: 12 bytes are 6 characters.
      events_.push_back({at, notice->Action, std::wstring(notice->FileName, notice->FileNameLength / sizeof(wchar_t))});
      if (!notice->NextEntryOffset) break;
      next += notice->NextEntryOffset;
    }
  }
  CloseHandle(overlapped.hEvent);
}

std::optional<FolderEvents::Clock::time_point> FolderEvents::First(DWORD action, std::wstring_view suffix,
                                                                    Clock::time_point from) const {
  std::lock_guard lock(mutex_);
  // Events are stored in order of arrival, so the first match is also the earliest.
  for (const Event& event : events_)
    if (event.at >= from && event.action == action && EndsWith(event.name, suffix)) return event.at;
  return std::nullopt;
}
