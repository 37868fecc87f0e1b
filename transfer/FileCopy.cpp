#include "FileCopy.h"

#include <memory>
#include <unordered_map>

#include "BackupLayout.h"
#include "ChannelMessages.h"
#include "DirectoryEnumerator.h"
#include "FileSystem.h"
#include "KarumoaCommon.h"
#include "PathText.h"
#include "CopyPauses.h"
#include "ScopedHandle.h"
#include "ShfOperation.h"
#include "SupportLib.h"
#include "Text.h"

namespace {

constexpr wchar_t kDiskFull[] = L"容量がオーバーしました。";
constexpr wchar_t kCannotCopy[] = L"コピー出来ません。E:";
constexpr wchar_t kOverAllowance[] = L"バックアップスペースが「カルモア」規定容量を超えました。E:";
constexpr wchar_t kOverAllowanceCode[] = L"C:BKS";
constexpr wchar_t kExportFailed[] = L"Transfer:レジストリを保存できませんでした。";
constexpr wchar_t kExportPartial[] = L"Transfer:読み取れないレジストリキーを除いて保存しました。";

// Every file-system call of the copying takes its path through here, so
// paths past MAX_PATH work too.
std::wstring Long(const std::wstring& path) { return ExtendedLengthPath(path); }

// Last-write time and size of a file, read without opening it.
struct FileStamp {
  FILETIME written{};
  ULONGLONG size = 0;
};

bool ReadStamp(const std::wstring& path, FileStamp& stamp) {
  WIN32_FILE_ATTRIBUTE_DATA data{};
  if (!GetFileAttributesExW(Long(path).c_str(), GetFileExInfoStandard, &data) ||
      (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
    return false;
  stamp.written = data.ftLastWriteTime;
  stamp.size = (static_cast<ULONGLONG>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
  return true;
}

// Two cheap queries: GetFileInformationByHandle also asks for the volume,
// which costs far more than copying a block.
bool ReadStamp(HANDLE file, FileStamp& stamp) {
  LARGE_INTEGER size{};
  if (!GetFileTime(file, nullptr, nullptr, &stamp.written) || !GetFileSizeEx(file, &size)) return false;
  stamp.size = static_cast<ULONGLONG>(size.QuadPart);
  return true;
}

// A change must never go unnoticed here, so the time is compared exactly.
bool SameStamp(const FileStamp& a, const FileStamp& b) {
  return CompareFileTime(&a.written, &b.written) == 0 && a.size == b.size;
}

// Writes all bytes; a short write is followed by another, so a full disk
// shows as its own error rather than as a missing count.
bool WriteAll(HANDLE file, const char* data, DWORD size, DWORD& error) {
  while (size > 0) {
    DWORD written = 0;
    if (!WriteFile(file, data, size, &written, nullptr)) {
      error = GetLastError();
      return false;
    }
    if (written == 0) {
      error = ERROR_WRITE_FAULT;
      return false;
    }
    data += written;
    size -= written;
  }
  return true;
}

LONGLONG Microseconds() {
  static const LONGLONG frequency = [] {
    LARGE_INTEGER f{};
    QueryPerformanceFrequency(&f);
    return f.QuadPart;
  }();
  LARGE_INTEGER now{};
  QueryPerformanceCounter(&now);
  return now.QuadPart / frequency * 1000000 + now.QuadPart % frequency * 1000000 / frequency;
}

// The backup copies of one folder as one listing gives them: a walk compares
// times in memory instead of asking for every file's time.
class BackupListing {
 public:
  explicit BackupListing(const std::wstring& folder) {
    DirectoryEntry entry;
    for (DirectoryEnumerator list(Long(folder)); list.Next(entry);)
      if (!entry.IsFolder()) files_.emplace(UpperCase(entry.name), entry.lastWrite);
  }
  const FILETIME* Find(const std::wstring& name) const {
    if (files_.empty()) return nullptr;
    const auto it = files_.find(UpperCase(name));
    return it == files_.end() ? nullptr : &it->second;
  }

 private:
  std::unordered_map<std::wstring, FILETIME> files_;  // by upper-case name
};

}  // namespace

void Copier::SetDestination(std::wstring destination) {
  destination_ = std::move(destination);
  backupFolder_ = BackupFolderOf(destination_);
}

void Copier::SetMasks(const StringList& include, const StringList& exclude) {
  includeMasks_ = MaskText(include);
  excludeMasks_ = MaskText(exclude);
}

void Copier::SetNamedFiles(const StringList& names) {
  namedFiles_.clear();
  for (const std::wstring& name : names) namedFiles_.insert(UpperCase(name));
}

// FAT keeps times in two-second steps; a volume that does not answer is
// taken as exact, which at worst copies a file once too often.
void Copier::BeginPass() {
  NoCriticalErrorBoxes quiet;
  wchar_t root[MAX_PATH + 1] = {};
  wchar_t fileSystem[MAX_PATH + 1] = {};
  timeStep_ = GetVolumePathNameW(destination_.c_str(), root, MAX_PATH + 1) &&
                      GetVolumeInformationW(root, nullptr, 0, nullptr, nullptr, nullptr, fileSystem, MAX_PATH + 1)
                  ? TimeStepOf(fileSystem)
                  : TimeStep::Exact;
}

void Copier::Pause(DWORD ms) {
  Sleep(ms);
  host_.ProcessMessages();
  lastMessages_ = GetTickCount64();
}

// A log-off query stops a copy; when the log-off is cancelled, Windows
// says so only after every window of the session has answered, which can
// take longer than the pause before the second attempt. That attempt waits
// for the answer, so a cancelled log-off does not cost the file its copy.
// If the session ends, the process ends here, having written nothing.
void Copier::AwaitLogOffAnswer() {
  const ULONGLONG start = GetTickCount64();
  while (flags_.shutdown && !flags_.cancel && !flags_.abort && GetTickCount64() - start < Pauses::kLogOffAnswerMs)
    Pause(static_cast<DWORD>(Pauses::kMessageIntervalMs));
}

void Copier::KeepResponsive() {
  const ULONGLONG now = GetTickCount64();
  if (now - lastMessages_ < Pauses::kMessageIntervalMs) return;
  host_.ProcessMessages();
  lastMessages_ = now;
}

bool Copier::CopyOne(std::wstring_view code, const std::wstring& source, const std::wstring& target) {
  FileStamp from;
  if (!ReadStamp(source, from)) return true;
  if (smallFileWarning_) {
    // Sizes read by the file's own name: a name the code page cannot spell still has one.
    FileStamp to;
    const int targetSize = ReadStamp(target, to) ? WarningSize(to.size) : -1;
    if (NeedsSmallFileWarning(WarningSize(from.size), targetSize) && !host_.ConfirmSmallerCopy(source)) return true;
  }

  bool copied = CopyOnce(source, target);
  // A destination that went away ends the pass: the entries not yet taken wait for it.
  if (!copied && !flags_.abort && DestinationGone()) {
    host_.Post(ErrorMessage(kNoDestinationText));
    flags_.abort = true;
  }
  if (!copied && !flags_.abort) {
    Pause(Pauses::kBeforeRetryMs);
    AwaitLogOffAnswer();
    copied = CopyOnce(source, target);
    if (!copied) host_.Post(ProgressMessage(kCannotCopy + std::wstring(code) + L" " + source));
  }
  CheckCapacity(code);
  return copied;
}

bool Copier::CopyOnce(const std::wstring& source, const std::wstring& target) {
  return flags_.shellCopyMode ? ShellCopy(source, target) : BlockCopy(source, target);
}

bool Copier::CopyIfChanged(std::wstring_view code, const std::wstring& source, const std::wstring& target) {
  FileStamp from, to;
  if (!ReadStamp(source, from)) return true;
  if (ReadStamp(target, to) && SameWriteTime(from.written, to.written, timeStep_)) return true;
  return CopyOne(code, source, target);
}

void Copier::DiskFull() {
  host_.Post(ErrorMessage(kDiskFull));
  flags_.abort = true;
}

bool Copier::BlockCopy(const std::wstring& source, const std::wstring& target) {
  // Missing, or held exclusively by another program: skipped without a
  // word; the next spooling of its location tries again.
  ScopedHandle in(CreateFileW(Long(source).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
  if (!in) return true;
  FileStamp start;
  if (!ReadStamp(in.Get(), start)) return false;

  // A temporary file that cannot be made (a name too long or not allowed,
  // no access, no folder) is a failed copy, not one with nothing to do.
  const std::wstring temporary = Long(TemporaryName(target));
  ScopedHandle out(CreateFileW(temporary.c_str(), GENERIC_WRITE | FILE_READ_ATTRIBUTES, 0, nullptr, CREATE_ALWAYS,
                               FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!out) {
    if (GetLastError() == ERROR_DISK_FULL) DiskFull();
    return false;
  }

  const auto buffer = std::make_unique<char[]>(kMaxBlockSize);
  DWORD blockSize = kMinBlockSize;
  bool ok = true;
  for (;;) {
    const LONGLONG stepStart = Microseconds();
    DWORD read = 0;
    if (!ReadFile(in.Get(), buffer.get(), blockSize, &read, nullptr)) {
      ok = false;
      break;
    }
    KeepResponsive();
    DWORD error = ERROR_SUCCESS;
    if (read > 0 && !WriteAll(out.Get(), buffer.get(), read, error)) {
      if (error == ERROR_DISK_FULL) DiskFull();
      ok = false;
      break;
    }
    FileStamp now;
    if (!ReadStamp(in.Get(), now) || !SameStamp(now, start)) {  // changed while being copied
      ok = false;
      break;
    }
    KeepResponsive();
    // A shutdown query stops the copy for good, even if the log-off is cancelled later.
    // A cancel lets the file in progress finish: it stops the pass before the next one.
    if (flags_.shutdown) {
      ok = false;
      break;
    }
    if (read == 0) break;
    const LONGLONG step = Microseconds() - stepStart;
    if (step < kFastStepUs && blockSize < kMaxBlockSize) blockSize *= 2;
    else if (step > kSlowStepUs && blockSize > kMinBlockSize) blockSize /= 2;
  }
  if (ok) ok = FinishTemporary(out.Get(), start.written);
  in.Reset();
  out.Reset();
  Pause(Pauses::kAfterCopyMs);
  if (flags_.shutdown) ok = false;

  if (!ok) {
    DeleteFileW(temporary.c_str());
    return false;
  }
  return ReplaceTarget(temporary, target);
}

bool Copier::ShellCopy(const std::wstring& source, const std::wstring& target) {
  FileStamp start;
  if (!ReadStamp(source, start)) return true;
  const std::wstring temporary = TemporaryName(target);
  ShfOperation operation;
  // No error boxes of its own: a failed copy is retried and then reported on the channel.
  operation.SetFlags(FOF_NOCONFIRMATION | FOF_NOCONFIRMMKDIR | FOF_NOERRORUI);
  operation.SetProgressTitle(L"カルモア");
  bool ok = operation.Execute(ShfOperation::Operation::Copy, {source}, temporary);
  FileStamp end;
  ok = ok && ReadStamp(source, end) && SameStamp(end, start);
  if (ok) {
    ScopedHandle file(CreateFileW(Long(temporary).c_str(), GENERIC_WRITE | FILE_READ_ATTRIBUTES, 0, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    ok = file && FinishTemporary(file.Get(), start.written);
  }
  if (!ok) {
    DeleteFileW(Long(temporary).c_str());
    return false;
  }
  return ReplaceTarget(Long(temporary), target);
}

// The time is read back: a copy the backup disk cannot give the source's
// time would look changed on every pass, so it counts as failed. The flush
// puts data and time on the disk before the copy may replace the old one.
bool Copier::FinishTemporary(HANDLE file, const FILETIME& time) {
  FILETIME kept{};
  if (!SetFileTime(file, nullptr, nullptr, &time) || !FlushFileBuffers(file)) {
    if (GetLastError() == ERROR_DISK_FULL) DiskFull();
    return false;
  }
  return GetFileTime(file, nullptr, nullptr, &kept) && SameWriteTime(time, kept, timeStep_);
}

// One rename that replaces, written through: a crash or a power loss leaves
// the old copy or the new one, never neither. When the rename fails the old
// copy stays and the copy counts as failed.
bool Copier::ReplaceTarget(const std::wstring& temporary, const std::wstring& target) {
  const std::wstring targetPath = Long(target);
  const DWORD attributes = GetFileAttributesW(targetPath.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY))
    SetFileAttributesW(targetPath.c_str(), attributes & ~FILE_ATTRIBUTE_READONLY);
  if (!MoveFileExW(temporary.c_str(), targetPath.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    DeleteFileW(temporary.c_str());
    return false;
  }
  Pause(Pauses::kAfterReplaceMs);
  return true;
}

bool Copier::DestinationGone() const {
  NoCriticalErrorBoxes quiet;
  return !DirectoryExists(backupFolder_);
}

bool Copier::FreeSpace(ULARGE_INTEGER& available, ULARGE_INTEGER& total) const {
  if (destination_.size() < 2) return false;
  const std::wstring root = destination_.substr(0, 2) + L"\\";
  NoCriticalErrorBoxes quiet;
  return GetDiskFreeSpaceExW(root.c_str(), &available, &total, nullptr) != FALSE;
}

void Copier::CheckCapacity(std::wstring_view code) {
  ULARGE_INTEGER available{}, total{};
  if (!FreeSpace(available, total)) return;
  const long long allowance = Support::GetBackupPossibleSizeEx(destination_[0]);
  const long long used = static_cast<long long>(total.QuadPart - available.QuadPart);
  if (allowance < used) host_.Post(ErrorMessage(kOverAllowance + std::wstring(code) + L" " + kOverAllowanceCode));
}

// An export that failed, or left out a part it could not read, leaves a line
// in the user's log: the monitor's attention state is for the copying.
void Copier::ExportRegistry(const std::wstring& key, const std::wstring& file) {
  ULARGE_INTEGER available{}, total{};
  if (!FreeSpace(available, total) || available.QuadPart <= kRegistryExportMinFree) return;
  std::wstring problem;
  switch (ExportRegKey(key, file, problem)) {
    case RegKeyExport::Whole: break;
    case RegKeyExport::Partial: WriteLogQuietly(kExportPartial + problem); break;
    case RegKeyExport::Failed: WriteLogQuietly(kExportFailed + problem); break;
  }
}

// Folder by folder from a list of pending ones, so a deep tree costs heap,
// not stack. The backup folder is never walked: a protected folder that
// holds it (a drive root) would otherwise copy the backup into itself,
// one level deeper on every pass.
void Copier::WalkTree(const std::wstring& sourceFolder, const std::wstring& targetFolder, WalkMode mode) {
  if (IsWithinFolder(sourceFolder, backupFolder_)) return;
  std::vector<FolderPair> pending{{IncludeTrailingBackslash(sourceFolder), IncludeTrailingBackslash(targetFolder)}};
  while (!pending.empty() && !flags_.cancel && !flags_.abort) {
    const FolderPair next = std::move(pending.back());
    pending.pop_back();
    WalkFolder(next.first, next.second, mode, pending);
  }
}

// The folder's files first, then its subfolders in the order listed.
void Copier::WalkFolder(const std::wstring& from, const std::wstring& to, WalkMode mode,
                        std::vector<FolderPair>& pending) {
  const BackupListing backup(to);
  StringList folders;
  DirectoryEntry entry;
  for (DirectoryEnumerator list(Long(from)); list.Next(entry);) {
    KeepResponsive();
    if (flags_.cancel || flags_.abort) return;
    if (entry.IsFolder()) {
      if (!IsWithinFolder(from + entry.name, backupFolder_)) folders.push_back(entry.name);
      continue;
    }
    const FILETIME* copy = backup.Find(entry.name);
    if (copy && SameWriteTime(entry.lastWrite, *copy, timeStep_)) continue;  // unchanged
    CopyChanged(from, to, entry.name, mode);
  }
  for (auto name = folders.rbegin(); name != folders.rend(); ++name)
    pending.emplace_back(from + *name + L"\\", to + *name + L"\\");
}

void Copier::CopyChanged(const std::wstring& from, const std::wstring& to, const std::wstring& name, WalkMode mode) {
  const std::wstring source = from + name;
  const std::wstring target = to + name;
  switch (mode) {
    case WalkMode::AllFiles:
      host_.Post(ProgressMessage(source));
      ForceDirectories(Long(to));
      CopyOne(L"F08", source, target);
      break;
    case WalkMode::NamedFiles:
      if (!namedFiles_.count(UpperCase(name))) break;
      host_.Post(ProgressMessage(source));
      ForceDirectories(Long(to));
      CopyOne(L"F11", source, target);
      break;
    case WalkMode::Masks:
      host_.Post(ProgressMessage(source));
      if (Support::MatchMask(name, includeMasks_) && !Support::MatchMask(name, excludeMasks_)) {
        ForceDirectories(Long(to));
        CopyOne(L"F10", source, target);
      }
      break;
  }
}
