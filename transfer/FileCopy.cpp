#include "FileCopy.h"

#include <memory>
#include <vector>

#include "BackupLayout.h"
#include "BackupVersions.h"
#include "ChannelMessages.h"
#include "CopyPauses.h"
#include "FileSystem.h"
#include "KarumoaCommon.h"
#include "PathText.h"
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

}  // namespace

Copier::Copier(CopyHost& host, WorkerFlags& flags, CopySystem& system) : host_(host), flags_(flags), system_(system) {}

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

void Copier::SetVersions(const Settings::VersionSettings& versions, std::wstring userFolder) {
  versions_ = versions;
  userFolder_ = std::move(userFolder);
  retention_.SetVersionsFolder(userFolder_.empty() ? std::wstring() : VersionsFolder(userFolder_));
}

void Copier::BeginPass() {
  timeStep_ = VolumeTimeStep(destination_);
  pace_.BeginPass();
  tally_.BeginPass();
  allowance_.reset();
}

void Copier::EndPass() {
  if (const std::optional<PassCounts> counts = tally_.Last()) host_.Post(PassProgressMessage(*counts));
}

void Copier::Tally(std::uint64_t bytes) {
  tally_.Done(bytes);
  if (const std::optional<PassCounts> counts = tally_.Due(GetTickCount64())) host_.Post(PassProgressMessage(*counts));
}

UtcSeconds Copier::Now() { return UtcSecondsOf(system_.Now()); }

void Copier::Pause(DWORD ms) {
  host_.Pause(ms);
  lastMessages_ = GetTickCount64();
}

void Copier::PauseAfterFile(DWORD ms) {
  if (pauses_)
    Pause(ms);
  else
    KeepResponsive();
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

bool Copier::KeepResponsive() {
  const ULONGLONG now = GetTickCount64();
  if (now - lastMessages_ >= Pauses::kMessageIntervalMs) {
    host_.ProcessMessages();
    lastMessages_ = now;
  }
  return !flags_.cancel && !flags_.abort;
}

bool Copier::CopyOne(ProtectedKind kind, const std::wstring& source, const std::wstring& target) {
  const std::wstring_view code = InfoOf(kind).copyCode;
  FileStamp from;
  if (!system_.Stamp(source, from)) return true;
  if (smallFileWarning_) {
    // Sizes read by the file's own name: a name the code page cannot spell still has one.
    FileStamp to;
    const int targetSize = system_.Stamp(target, to) ? WarningSize(to.size) : -1;
    if (NeedsSmallFileWarning(WarningSize(from.size), targetSize) && !host_.ConfirmSmallerCopy(source)) return true;
  }

  pauses_ = pace_.KeepsPauses(GetTickCount64(), [this] { return host_.BusyWithOtherWork(); });
  bool copied = CopyOnce(kind, source, target);
  // A destination that went away ends the pass: the entries not yet taken wait for it.
  if (!copied && !flags_.abort && DestinationGone()) {
    host_.Post(ErrorMessage(kNoDestinationText));
    flags_.abort = true;
  }
  if (!copied && !flags_.abort) {
    Pause(Pauses::kBeforeRetryMs);
    AwaitLogOffAnswer();
    copied = CopyOnce(kind, source, target);
    if (!copied) host_.Post(ProgressMessage(kCannotCopy + std::wstring(code) + L" " + source));
  }
  CheckCapacity(code);
  return copied;
}

bool Copier::CopyOnce(ProtectedKind kind, const std::wstring& source, const std::wstring& target) {
  return flags_.shellCopyMode ? ShellCopy(kind, source, target) : BlockCopy(kind, source, target);
}

bool Copier::CopyIfChanged(ProtectedKind kind, const std::wstring& source, const std::wstring& target) {
  FileStamp from, to;
  if (!system_.Stamp(source, from)) return true;
  if (system_.Stamp(target, to) && SameWriteTime(from.written, to.written, timeStep_)) return true;
  tally_.Found(from.size);
  const bool copied = CopyOne(kind, source, target);
  Tally(from.size);
  return copied;
}

void Copier::DiskFull() {
  host_.Post(ErrorMessage(kDiskFull));
  flags_.abort = true;
}

bool Copier::BlockCopy(ProtectedKind kind, const std::wstring& source, const std::wstring& target) {
  // Missing, or held exclusively by another program: skipped without a
  // word; the next spooling of its location tries again.
  ScopedHandle in = system_.OpenSource(source);
  if (!in) return true;
  FileStamp start;
  if (!system_.Stamp(in.Get(), start)) return false;

  // A temporary file that cannot be made (a name too long or not allowed,
  // no access, no folder) is a failed copy, not one with nothing to do.
  const std::wstring temporary = TemporaryName(target);
  DWORD error = ERROR_SUCCESS;
  ScopedHandle out = system_.CreateTemporary(temporary, error);
  if (!out) {
    if (error == ERROR_DISK_FULL) DiskFull();
    return false;
  }
  bool ok = CopyBlocks(in.Get(), out.Get(), start) && FinishTemporary(out.Get(), start.written);
  in.Reset();
  out.Reset();
  PauseAfterFile(Pauses::kAfterCopyMs);
  if (flags_.shutdown) ok = false;

  if (!ok) {
    system_.Delete(temporary);
    return false;
  }
  return ReplaceCopy(kind, temporary, target);
}

bool Copier::CopyBlocks(HANDLE in, HANDLE out, const FileStamp& start) {
  // One buffer for the worker's life: a fresh megabyte for each file cost
  // more than copying a small file.
  if (!buffer_) buffer_ = std::make_unique_for_overwrite<char[]>(BlockSize::kMaxBytes);
  char* const buffer = buffer_.get();
  BlockSize blockSize;
  for (;;) {
    blockSize.StepStarts();
    DWORD read = 0;
    if (!system_.Read(in, buffer, blockSize.Bytes(), read)) return false;
    KeepResponsive();
    DWORD error = ERROR_SUCCESS;
    if (read > 0 && !system_.Write(out, buffer, read, error)) {
      if (error == ERROR_DISK_FULL) DiskFull();
      return false;
    }
    FileStamp now;
    if (!system_.Stamp(in, now) || !SameStamp(now, start)) return false;  // changed while being copied
    KeepResponsive();
    // A shutdown query stops the copy for good, even if the log-off is cancelled later.
    // A cancel lets the file in progress finish: it stops the pass before the next one.
    if (flags_.shutdown) return false;
    if (read == 0) return true;
    blockSize.StepEnds();
  }
}

bool Copier::ShellCopy(ProtectedKind kind, const std::wstring& source, const std::wstring& target) {
  FileStamp start;
  if (!system_.Stamp(source, start)) return true;
  const std::wstring temporary = TemporaryName(target);
  ShfOperation operation;
  // No error boxes of its own: a failed copy is retried and then reported on the channel.
  operation.SetFlags(FOF_NOCONFIRMATION | FOF_NOCONFIRMMKDIR | FOF_NOERRORUI);
  operation.SetProgressTitle(L"カルモア");
  bool ok = operation.Execute(ShfOperation::Operation::Copy, {source}, temporary);
  FileStamp end;
  ok = ok && system_.Stamp(source, end) && SameStamp(end, start);
  if (ok) {
    ScopedHandle file = system_.OpenTemporary(temporary);
    ok = file && FinishTemporary(file.Get(), start.written);
  }
  if (!ok) {
    system_.Delete(temporary);
    return false;
  }
  return ReplaceCopy(kind, temporary, target);
}

// The time is read back: a copy the backup disk cannot give the source's
// time would look changed on every pass, so it counts as failed. The flush
// puts data and time on the disk before the copy may replace the old one.
bool Copier::FinishTemporary(HANDLE file, const FILETIME& time) {
  FILETIME kept{};
  DWORD error = ERROR_SUCCESS;
  if (!system_.Finish(file, time, kept, error)) {
    if (error == ERROR_DISK_FULL) DiskFull();
    return false;
  }
  return SameWriteTime(time, kept, timeStep_);
}

// The copy is on the disk (flushed) before anything is renamed. Then, with
// a version, two renames on the backup's volume, each written through: the
// old copy into Versions, the new copy into its place. Whatever moment a
// crash or a power cut strikes, the old copy is under its name or in
// Versions (between the two renames the target's name is free, and the
// next pass copies the file again), and the new copy is complete wherever
// it lies. Without a version, one rename that replaces, as before.
bool Copier::ReplaceCopy(ProtectedKind kind, const std::wstring& temporary, const std::wstring& target) {
  std::optional<std::wstring> version;
  if (MakesVersion(kind, target)) {
    const VersionMover mover{[this](const std::wstring& folder) { return system_.MakeFolder(folder); },
                             [this](const std::wstring& from, const std::wstring& to) {
                               return system_.MoveAside(from, to);
                             }};
    version = MoveIntoVersions(userFolder_, target, Now(), mover);
    // The old copy cannot be moved (another program holds it open): it
    // stays as it is, and the new copy waits for the next pass.
    if (!version) {
      system_.Delete(temporary);
      return false;
    }
  }
  if (!system_.Replace(temporary, target)) {
    // Back under its name, so the mirror stays whole; should that fail too, it is safe in Versions.
    if (version) system_.MoveAside(*version, target);
    system_.Delete(temporary);
    return false;
  }
  PauseAfterFile(Pauses::kAfterReplaceMs);
  return true;
}

bool Copier::MakesVersion(ProtectedKind kind, const std::wstring& target) {
  if (!versions_.keep || !KeepsVersions(kind) || userFolder_.empty()) return false;
  FileStamp old;
  if (!system_.Stamp(target, old)) return false;  // nothing is displaced
  const std::optional<std::wstring> folder = VersionFolderOf(userFolder_, target);
  if (!folder) return false;
  const std::wstring name = ExtractFileName(target);
  const std::optional<VersionStamp> newest = NewestVersionOf(system_.FileNames(*folder, VersionSearchPattern(name)), name);
  return DueForVersion(newest, Now(), versions_.minutes);
}

VersionRetention::Deleted Copier::DeleteExpiredVersions() {
  return retention_.DeleteExpired(Now(), versions_.days, [this] { return KeepResponsive(); });
}

bool Copier::DestinationGone() const {
  NoCriticalErrorBoxes quiet;
  return !DirectoryExists(backupFolder_);
}

bool Copier::FreeSpace(ULARGE_INTEGER& available, ULARGE_INTEGER& total) const {
  if (destination_.size() < 2) return false;
  return system_.DriveSpace(destination_.substr(0, 2) + L"\\", available, total);
}

unsigned long long Copier::OverAllowance() {
  ULARGE_INTEGER available{}, total{};
  if (!FreeSpace(available, total)) return 0;
  // A share of the drive's size: asked once a pass, the used space after every copy.
  if (!allowance_) allowance_ = system_.BackupAllowance(destination_[0]);
  const long long used = static_cast<long long>(total.QuadPart - available.QuadPart);
  return *allowance_ < used ? static_cast<unsigned long long>(used - *allowance_) : 0;
}

void Copier::CheckCapacity(std::wstring_view code) {
  unsigned long long over = OverAllowance();
  // Each round frees what the disk said was too much; a round that deletes
  // nothing (no versions left) ends it.
  while (over > 0 && retention_.DeleteOldest(over, [this] { return KeepResponsive(); }).files > 0) over = OverAllowance();
  if (over > 0) host_.Post(ErrorMessage(kOverAllowance + std::wstring(code) + L" " + kOverAllowanceCode));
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

// The backup folder is never walked: a protected folder that holds it (a
// drive root) would otherwise copy the backup into itself, one level deeper
// on every pass. The copies are compared as their folder lists them, all
// of them: a live file named "*.qv~" has a copy of that name.
void Copier::WalkTree(ProtectedKind kind, const std::wstring& sourceFolder, const std::wstring& targetFolder) {
  if (IsWithinFolder(sourceFolder, backupFolder_)) return;
  const std::wstring target = IncludeTrailingBackslash(targetFolder);
  const auto visit = [&](WalkedFolder& folder) {
    const std::wstring to = target + folder.relative;
    const FolderIndex copies(to, TreeKind::Live);
    // The folder's changed files are counted before the first is copied.
    struct Changed {
      const TreeEntry* file;
      bool selected;
    };
    std::vector<Changed> changed;
    for (const TreeEntry& file : folder.files) {
      if (IsUnchanged(file.lastWrite, copies.Find(file.name), timeStep_)) continue;
      changed.push_back({&file, Selected(kind, file.name)});
      if (changed.back().selected) tally_.Found(file.size);
    }
    for (const Changed& each : changed) {
      if (!KeepResponsive()) return false;
      CopyChanged(kind, folder.path, to, each.file->name, each.selected);
      if (each.selected) Tally(each.file->size);
    }
    std::erase_if(folder.folders,
                  [&](const TreeEntry& sub) { return IsWithinFolder(folder.path + sub.name, backupFolder_); });
    return KeepResponsive();
  };
  ::WalkTree(sourceFolder, TreeKind::Live, visit, [this] { return KeepResponsive(); });
}

bool Copier::Selected(ProtectedKind kind, const std::wstring& name) const {
  switch (WalkModeOf(kind)) {
    case WalkMode::AllFiles: return true;
    case WalkMode::NamedFiles: return namedFiles_.count(UpperCase(name)) > 0;
    case WalkMode::Masks: return Support::MatchMask(name, includeMasks_) && !Support::MatchMask(name, excludeMasks_);
  }
  return false;
}

// A changed file the masks leave out is still announced.
void Copier::CopyChanged(ProtectedKind kind, const std::wstring& from, const std::wstring& to,
                         const std::wstring& name, bool selected) {
  if (!selected && WalkModeOf(kind) != WalkMode::Masks) return;
  const std::wstring source = from + name;
  host_.Post(ProgressMessage(source));
  if (!selected) return;
  system_.MakeFolder(to);
  CopyOne(kind, source, to + name);
}
