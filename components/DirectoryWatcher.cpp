#include "DirectoryWatcher.h"

#include <atomic>
#include <cwchar>

#include "AnsiText.h"
#include "FileSystem.h"
#include "ScopedHandle.h"
#include "Win32Error.h"

namespace {

constexpr UINT kChangeMessage = WM_APP + 1;      // wParam: generation, lParam: entry index
constexpr UINT kWaitFailedMessage = WM_APP + 2;  // wParam: generation, lParam: error code

std::wstring LimitMessage() {
  wchar_t text[128];
  swprintf(text, 128, L"監視対象が規定数 %d を超えました。", static_cast<int>(DirectoryWatcher::kMaxEntries));
  return text;
}

}  // namespace

WatchListError::WatchListError(std::wstring message)
    : std::runtime_error(ToAnsi(message)), message_(std::move(message)) {}

// One activation: a change handle per entry and the thread that waits on
// them. WaitForMultipleObjects takes at most 64 handles, exactly the entry
// limit, so the thread is stopped by an APC during its alertable wait instead
// of by one more handle.
class DirectoryWatcher::Waiter {
 public:
  // Entries whose folder cannot be watched go to unwatched.
  Waiter(const std::vector<WatchEntry>& entries, const MessageWindow& window, unsigned generation,
         std::vector<size_t>& unwatched)
      : window_(window), generation_(generation), pending_(entries.size()) {
    for (size_t i = 0; i < entries.size(); ++i) {
      const WatchEntry& entry = entries[i];
      ScopedChangeNotification handle(
          FindFirstChangeNotificationW(entry.directory.c_str(), entry.recursive, entry.filter));
      if (!handle) {
        unwatched.push_back(i);
        continue;
      }
      handles_.push_back(std::move(handle));
      entryOf_.push_back(i);
    }
    directories_.reserve(entries.size());
    for (const WatchEntry& entry : entries) directories_.push_back(entry.directory);
    thread_ = ScopedHandle(CreateThread(nullptr, 0, ThreadProc, this, 0, nullptr));
    if (!thread_) ThrowLastError("cannot start the watcher thread");
  }

  ~Waiter() {
    if (QueueUserAPC(StopApc, thread_.Get(), reinterpret_cast<ULONG_PTR>(this)))
      WaitForSingleObject(thread_.Get(), INFINITE);
  }

  Waiter(const Waiter&) = delete;
  Waiter& operator=(const Waiter&) = delete;

  // The owner has taken the entry's change; the next one is reported again.
  void Rearm(size_t index) { pending_[index] = false; }

 private:
  static DWORD WINAPI ThreadProc(void* self) {
    static_cast<Waiter*>(self)->Run();
    return 0;
  }

  static void CALLBACK StopApc(ULONG_PTR self) { reinterpret_cast<Waiter*>(self)->stop_ = true; }

  void Run() {
    std::vector<HANDLE> waits;
    std::vector<size_t> entryOf = entryOf_;
    for (const ScopedChangeNotification& handle : handles_) waits.push_back(handle.Get());
    while (!stop_) {
      if (waits.empty()) {
        SleepEx(INFINITE, TRUE);
        continue;
      }
      const DWORD count = static_cast<DWORD>(waits.size());
      const DWORD result = WaitForMultipleObjectsEx(count, waits.data(), FALSE, INFINITE, TRUE);
      if (result == WAIT_IO_COMPLETION) continue;
      if (result >= WAIT_OBJECT_0 + count) {
        window_.Post(kWaitFailedMessage, generation_, static_cast<LPARAM>(GetLastError()));
        waits.clear();
        continue;
      }
      // Every later handle is looked at too, so that one busy folder cannot
      // keep the others from being reported.
      const size_t first = result - WAIT_OBJECT_0;
      for (size_t k = first; k < waits.size();) {
        if (k != first && WaitForSingleObject(waits[k], 0) != WAIT_OBJECT_0) {
          ++k;
          continue;
        }
        const size_t entry = entryOf[k];
        Report(entry);
        if (FindNextChangeNotification(waits[k]) && DirectoryExists(directories_[entry])) {
          ++k;
          continue;
        }
        // The folder went away; its handle would stay signalled for good.
        waits.erase(waits.begin() + static_cast<std::ptrdiff_t>(k));
        entryOf.erase(entryOf.begin() + static_cast<std::ptrdiff_t>(k));
      }
    }
  }

  // One message per entry until the owner has taken it: a burst of changes
  // never floods the owner's queue.
  void Report(size_t entry) {
    if (pending_[entry].exchange(true)) return;
    if (!window_.Post(kChangeMessage, generation_, static_cast<LPARAM>(entry))) pending_[entry] = false;
  }

  const MessageWindow& window_;
  unsigned generation_;
  std::vector<std::atomic<bool>> pending_;
  std::vector<std::wstring> directories_;
  std::vector<ScopedChangeNotification> handles_;
  std::vector<size_t> entryOf_;  // the entry of each handle
  bool stop_ = false;  // set by the APC, on the waiting thread itself
  ScopedHandle thread_;
};

DirectoryWatcher::DirectoryWatcher(ChangeHandler onChange, ErrorHandler onError)
    : onChange_(std::move(onChange)),
      onError_(std::move(onError)),
      window_([this](UINT message, WPARAM wParam, LPARAM lParam) { OnMessage(message, wParam, lParam); }) {}

DirectoryWatcher::~DirectoryWatcher() { Stop(); }

void DirectoryWatcher::Add(const WatchEntry& entry) {
  if (entries_.size() >= kMaxEntries) throw WatchListError(LimitMessage());
  if (!DirectoryExists(entry.directory))
    throw WatchListError(L"監視対象のフォルダが存在しません。\r\n" + entry.directory);
  const bool wasActive = active_;
  Stop();
  entries_.push_back(entry);
  if (wasActive) Start();
}

void DirectoryWatcher::Clear() {
  Stop();
  entries_.clear();
}

void DirectoryWatcher::SetActive(bool active) {
  if (active == active_) return;
  if (active) Start();
  else Stop();
}

void DirectoryWatcher::Start() {
  ++generation_;
  std::vector<size_t> unwatched;
  if (!entries_.empty()) waiter_ = std::make_unique<Waiter>(entries_, window_, generation_, unwatched);
  unwatched_ = std::move(unwatched);
  active_ = true;
}

void DirectoryWatcher::Stop() {
  waiter_.reset();
  unwatched_.clear();
  ++generation_;
  active_ = false;
}

void DirectoryWatcher::OnChange(unsigned generation, size_t index) {
  if (!active_ || generation != generation_ || !waiter_ || index >= entries_.size()) return;
  waiter_->Rearm(index);
  // Copies: the handler may deactivate, clear or even destroy this watcher.
  const std::wstring directory = entries_[index].directory;
  const int kind = entries_[index].kind;
  const ChangeHandler onChange = onChange_;
  const ErrorHandler onError = onError_;
  try {
    onChange(directory, kind);
  } catch (...) {
    // Exceptions must not cross the window procedure; the owner decides.
    try {
      onError(std::current_exception());
    } catch (...) {
    }
  }
}

void DirectoryWatcher::OnWaitFailed(unsigned generation, DWORD error) {
  if (!active_ || generation != generation_) return;
  const ErrorHandler onError = onError_;
  try {
    onError(std::make_exception_ptr(Win32Error("waiting for folder changes failed", error)));
  } catch (...) {
  }
}

void DirectoryWatcher::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == kChangeMessage) OnChange(static_cast<unsigned>(wParam), static_cast<size_t>(lParam));
  else if (message == kWaitFailedMessage) OnWaitFailed(static_cast<unsigned>(wParam), static_cast<DWORD>(lParam));
}
