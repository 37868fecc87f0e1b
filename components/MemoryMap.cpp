/*
 * Passes short texts between processes through a shared block guarded by a named semaphore. A post
 * replaces the text, raises the poster's counter and signals the other slots; in a receiver a
 * waiting thread compares counters and posts a window message, and the activating thread then runs
 * the handler. Attaching comes before the window and the thread are made, and stopping ends the
 * thread first, because it uses both the view and the window. The last seen counters are atomic
 * since both threads use them.
 */
#include "MemoryMap.h"

#include <cstring>

#include "AnsiText.h"
#include "Win32Error.h"

namespace {

constexpr char kSignature[16] = "MemMapEvt 2";
constexpr UINT kCheckMessage = WM_APP + 1;
constexpr int kCounterModulo = 10000;
// A holder never keeps the semaphore longer than a copy of the block takes;
// after this long it has died while holding it, and the lock is taken over.
constexpr DWORD kLockTimeoutMs = 1000;

bool ProcessAlive(DWORD processId) {
  if (processId == 0) return false;
  const ScopedHandle process(OpenProcess(SYNCHRONIZE, FALSE, processId));
  // A process that may not be opened still exists, so access denied counts as alive.
  if (!process) return GetLastError() == ERROR_ACCESS_DENIED;
  return WaitForSingleObject(process.Get(), 0) == WAIT_TIMEOUT;
}

}  // namespace

// Attached processes all map this same layout, so a changed field has to come with a changed
// signature.
struct MemMapEvt::Block {
  char signature[16];
  LONG processMask;
  DWORD processIds[kProcessMax];
  LONG counters[kProcessMax];
  LONG writer;  // the slot whose post the text is, -1 for none
  char text[kTextSize];
};

class MemMapEvt::SemaphoreLock {
 public:
  explicit SemaphoreLock(HANDLE semaphore) : semaphore_(semaphore) { WaitForSingleObject(semaphore_, kLockTimeoutMs); }
  // After a take-over the release brings the count back to 1; otherwise it is the normal release.
  ~SemaphoreLock() { ReleaseSemaphore(semaphore_, 1, nullptr); }
  SemaphoreLock(const SemaphoreLock&) = delete;
  SemaphoreLock& operator=(const SemaphoreLock&) = delete;

 private:
  HANDLE semaphore_;
};

MemMapEvt::~MemMapEvt() { Deactivate(); }

std::string MemMapEvt::FitText(std::wstring_view text, size_t capacity) {
  std::string ansi = ToAnsi(text);
  ansi.resize(strnlen(ansi.c_str(), ansi.size()));  // the block ends the text at its first zero anyway
  if (capacity == 0) return {};
  const size_t limit = capacity - 1;
  if (ansi.size() <= limit) return ansi;
  // With capacity 5 the limit is 4: three single bytes followed by a two-byte character stop at 3,
  // as the pair would end at 5.
  size_t end = 0;
  while (end < ansi.size()) {
    const size_t len = IsDBCSLeadByte(static_cast<BYTE>(ansi[end])) ? 2 : 1;
    if (end + len > limit) break;
    end += len;
  }
  ansi.resize(end);
  return ansi;
}

bool MemMapEvt::Activate() {
  if (Active()) return true;
  if (mapName_.empty()) return false;
  if (!Attach()) {
    Detach();
    return false;
  }
  try {
    window_ = std::make_unique<MessageWindow>([this](UINT message, WPARAM, LPARAM) {
      if (message == kCheckMessage) OnCheckMessage();
    });
  } catch (const Win32Error&) {
    Deactivate();
    return false;
  }
  stopEvent_ = ScopedHandle(CreateEventW(nullptr, TRUE, FALSE, nullptr));
  if (!stopEvent_) {
    Deactivate();
    return false;
  }
  waiter_ = std::thread([this] { WaitForPosts(); });
  return true;
}

bool MemMapEvt::Attach() {
  semaphore_ = ScopedHandle(CreateSemaphoreW(nullptr, 1, 1, (mapName_ + L"Semaphore").c_str()));
  if (!semaphore_) return false;
  mapping_ = ScopedHandle(
      CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, sizeof(Block), mapName_.c_str()));
  if (!mapping_) return false;
  view_ = static_cast<Block*>(MapViewOfFile(mapping_.Get(), FILE_MAP_ALL_ACCESS, 0, 0, sizeof(Block)));
  if (!view_) return false;

  // One lock covers the signature, the clean-up and the slot choice, so that two processes
  // starting together do not claim the same slot.
  SemaphoreLock lock(semaphore_.Get());
  static constexpr char kBlank[sizeof kSignature] = {};
  if (std::memcmp(view_->signature, kBlank, sizeof kBlank) == 0) {
    std::memcpy(view_->signature, kSignature, sizeof kSignature);  // a new block is all zeros
    view_->writer = -1;
  } else if (std::memcmp(view_->signature, kSignature, sizeof kSignature) != 0)
    return false;

  for (int i = 0; i < kProcessMax; ++i)
    if ((view_->processMask & (1L << i)) && !ProcessAlive(view_->processIds[i])) {
      view_->processMask &= ~(1L << i);
      view_->processIds[i] = 0;
    }
  // The lowest clear bit wins: a mask of binary 1011 gives slot 2.
  int slot = 0;
  while (slot < kProcessMax && (view_->processMask & (1L << slot))) ++slot;
  if (slot == kProcessMax) return false;

  wakeEvent_ = ScopedHandle(CreateEventW(nullptr, FALSE, FALSE, (mapName_ + L"Event" + std::to_wstring(slot)).c_str()));
  if (!wakeEvent_) return false;
  view_->processMask |= 1L << slot;
  view_->processIds[slot] = GetCurrentProcessId();
  slot_ = slot;
  // Only posts made from now on are news.
  for (int i = 0; i < kProcessMax; ++i) seen_[i] = view_->counters[i];
  return true;
}

void MemMapEvt::Deactivate() {
  if (waiter_.joinable()) {
    SetEvent(stopEvent_.Get());
    waiter_.join();
  }
  window_.reset();
  stopEvent_.Reset();
  Detach();
}

void MemMapEvt::Detach() {
  if (view_) {
    // A failed attach can arrive here without a slot, and then there is nothing to give back in
    // the block.
    if (slot_ >= 0) {
      SemaphoreLock lock(semaphore_.Get());
      view_->processMask &= ~(1L << slot_);
      view_->processIds[slot_] = 0;
    }
    UnmapViewOfFile(view_);
    view_ = nullptr;
  }
  slot_ = -1;
  for (auto& held : held_) held.reset();
  wakeEvent_.Reset();
  mapping_.Reset();
  semaphore_.Reset();
  checkPending_ = false;
}

bool MemMapEvt::Post(std::wstring_view text) {
  if (!Active()) return false;
  const std::string ansi = FitText(text);
  LONG mask = 0;
  {
    SemaphoreLock lock(semaphore_.Get());
    const LONG writer = view_->writer;
    // Only another slot's text not yet handled here is kept. If slot 1 stands at 7 and was last
    // seen at 6, its text is stored with the 7.
    if (writer >= 0 && writer < kProcessMax && writer != slot_ && view_->counters[writer] != seen_[writer])
      held_[writer] = HeldText{view_->counters[writer], std::string(view_->text, strnlen(view_->text, kTextSize))};
    std::memcpy(view_->text, ansi.c_str(), ansi.size() + 1);
    // Counters are compared only for being different, so the step from 9999 to 0 counts as a
    // change.
    view_->counters[slot_] = (view_->counters[slot_] + 1) % kCounterModulo;
    view_->writer = slot_;
    mask = view_->processMask;
  }
  SignalOthers(mask);
  if (!journal_.empty()) AppendJournal(ansi);
  return true;
}

std::wstring MemMapEvt::Text() const {
  // Inside the handler the kept text wins, because the block has been overwritten since.
  if (handling_) return *handling_;
  if (!Active()) return {};
  std::string copy;
  {
    SemaphoreLock lock(semaphore_.Get());
    copy.assign(view_->text, strnlen(view_->text, kTextSize));
  }
  return FromAnsi(copy);
}

void MemMapEvt::SignalOthers(LONG mask) {
  for (int i = 0; i < kProcessMax; ++i) {
    if (i == slot_ || !(mask & (1L << i))) continue;
    const ScopedHandle event(OpenEventW(EVENT_MODIFY_STATE, FALSE, (mapName_ + L"Event" + std::to_wstring(i)).c_str()));
    if (event) SetEvent(event.Get());
  }
}

// The waiting thread only decides that the main thread should look; all
// handling happens there.
void MemMapEvt::WaitForPosts() {
  const HANDLE handles[] = {stopEvent_.Get(), wakeEvent_.Get()};
  const auto countersMoved = [this] {
    for (int i = 0; i < kProcessMax; ++i)
      if (i != slot_ && *static_cast<volatile LONG*>(&view_->counters[i]) != seen_[i]) return true;
    return false;
  };
  for (;;) {
    const DWORD woke = WaitForMultipleObjects(2, handles, FALSE, kSafetyPollMs);
    if (woke == WAIT_OBJECT_0 || woke == WAIT_FAILED) return;
    // Both a signal and the timeout come here, so a lost signal only makes the update late.
    if (!countersMoved()) continue;
    // While one message is pending no further one is posted. The flag is cleared before the
    // counters are read, so a post during the handling can raise a new message.
    if (!checkPending_.exchange(true)) window_->Post(kCheckMessage);
  }
}

void MemMapEvt::CheckCounters() {
  checkPending_ = false;  // a post after this point asks again
  // Active() is asked each round because the handler may deactivate the object, which unmaps the
  // view.
  for (int i = 0; i < kProcessMax && Active(); ++i) {
    if (i == slot_) continue;
    const LONG counter = *static_cast<volatile LONG*>(&view_->counters[i]);
    if (counter == seen_[i]) continue;
    // Marked as seen before the handler runs, so an update whose handler throws is not repeated;
    // later slots stay unseen and are found at a following wake-up.
    seen_[i] = counter;
    std::optional<HeldText> held = std::exchange(held_[i], std::nullopt);
    if (!onUpdate_) continue;
    // A text kept at counter 7 is stale once the counter is 8; it is then dropped and Text reads
    // the block.
    if (held && held->counter == counter) handling_ = FromAnsi(held->text);
    try {
      onUpdate_(i);
    } catch (...) {
      handling_.reset();
      throw;
    }
    handling_.reset();
  }
}

void MemMapEvt::CheckNow() {
  if (Active()) CheckCounters();
}

void MemMapEvt::AppendJournal(const std::string& text) const {
  // Append access puts each write at the file's end, so several processes can share a journal. A
  // failure here is silent, and the post still counts.
  const ScopedHandle file(CreateFileW(journal_.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                     OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) return;
  const std::string line = text + "\r\n";
  DWORD written = 0;
  WriteFile(file.Get(), line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
}

// An exception of the update handler must not cross the window procedure.
void MemMapEvt::OnCheckMessage() {
  try {
    CheckCounters();
  } catch (...) {
    // A newer exception replaces one that has not been taken yet.
    handlerError_ = std::current_exception();
  }
}
