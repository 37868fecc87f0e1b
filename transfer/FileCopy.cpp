#include "FileCopy.h"

#include <memory>
#include <vector>

#include "BackupLayout.h"
#include "ChannelMessages.h"
#include "DirectoryEnumerator.h"
#include "FileSystem.h"
#include "KarumoaCommon.h"
#include "PathText.h"
#include "Pauses.h"
#include "ScopedHandle.h"
#include "ShfOperation.h"
#include "SupportLib.h"
#include "Text.h"

namespace {

constexpr wchar_t kDiskFull[] = L"容量がオーバーしました。";
constexpr wchar_t kCannotCopy[] = L"コピー出来ません。E:";
constexpr wchar_t kOverAllowance[] = L"バックアップスペースが「カルモア」規定容量を超えました。E:";
constexpr wchar_t kOverAllowanceCode[] = L"C:BKS";

// Last-write time and size of a file, read without opening it.
struct FileStamp {
  FILETIME written{};
  ULONGLONG size = 0;
};

bool ReadStamp(const std::wstring& path, FileStamp& stamp) {
  WIN32_FILE_ATTRIBUTE_DATA data{};
  if (!GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data) ||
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

bool SetLastWriteTime(const std::wstring& path, const FILETIME& time) {
  ScopedHandle file(CreateFileW(path.c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
  return file && SetFileTime(file.Get(), nullptr, nullptr, &time);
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

}  // namespace

void Copier::SetMasks(const StringList& include, const StringList& exclude) {
  includeMasks_ = MaskText(include);
  excludeMasks_ = MaskText(exclude);
}

void Copier::SetNamedFiles(const StringList& names) {
  namedFiles_.clear();
  for (const std::wstring& name : names) namedFiles_.insert(UpperCase(name));
}

void Copier::Pause(DWORD ms) {
  Sleep(ms);
  host_.ProcessMessages();
  lastMessages_ = GetTickCount64();
}

void Copier::KeepResponsive() {
  const ULONGLONG now = GetTickCount64();
  if (now - lastMessages_ < Pauses::kMessageIntervalMs) return;
  host_.ProcessMessages();
  lastMessages_ = now;
}

bool Copier::CopyOne(std::wstring_view code, const std::wstring& source, const std::wstring& target) {
  if (!FileExists(source)) return true;
  if (smallFileWarning_ && NeedsSmallFileWarning(Support::GetFileSize(source), Support::GetFileSize(target)) &&
      !host_.ConfirmSmallerCopy(source))
    return true;

  bool copied = CopyOnce(source, target);
  if (!copied && !flags_.abort) {
    Pause(Pauses::kBeforeRetryMs);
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
  if (ReadStamp(target, to) && SameFileDateTime(from.written, to.written)) return true;
  return CopyOne(code, source, target);
}

bool Copier::BlockCopy(const std::wstring& source, const std::wstring& target) {
  if (!FileExists(source)) return true;
  // Another program holding the file exclusively: skipped without a word;
  // the next spooling of its location tries again.
  ScopedHandle in(CreateFileW(source.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                              FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
  if (!in) return true;
  FileStamp start;
  if (!ReadStamp(in.Get(), start)) return false;

  const std::wstring temporary = TemporaryName(target);
  ScopedHandle out(
      CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!out) return true;

  const auto buffer = std::make_unique<char[]>(kBlockSize);
  bool ok = true;
  for (;;) {
    DWORD read = 0;
    if (!ReadFile(in.Get(), buffer.get(), kBlockSize, &read, nullptr)) {
      ok = false;
      break;
    }
    KeepResponsive();
    DWORD error = ERROR_SUCCESS;
    if (read > 0 && !WriteAll(out.Get(), buffer.get(), read, error)) {
      if (error == ERROR_DISK_FULL) {
        host_.Post(ErrorMessage(kDiskFull));
        flags_.abort = true;
      }
      ok = false;
      break;
    }
    FileStamp now;
    if (!ReadStamp(in.Get(), now) || !SameStamp(now, start)) {  // changed while being copied
      ok = false;
      break;
    }
    KeepResponsive();
    if (read == 0 || flags_.shutdown) break;
  }
  // The copy carries the source's time before it takes the target's place.
  if (ok && !flags_.shutdown) SetFileTime(out.Get(), nullptr, nullptr, &start.written);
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
  ok = ok && ReadStamp(source, end) && SameStamp(end, start) && SetLastWriteTime(temporary, start.written);
  if (!ok) {
    DeleteFileW(temporary.c_str());
    return false;
  }
  return ReplaceTarget(temporary, target);
}

// One rename that replaces: a crash leaves the old copy or the new one, never
// neither. When the rename fails the old copy stays and the copy counts as failed.
bool Copier::ReplaceTarget(const std::wstring& temporary, const std::wstring& target) {
  const DWORD attributes = GetFileAttributesW(target.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY))
    SetFileAttributesW(target.c_str(), attributes & ~FILE_ATTRIBUTE_READONLY);
  if (!MoveFileExW(temporary.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING)) {
    DeleteFileW(temporary.c_str());
    return false;
  }
  Pause(Pauses::kAfterReplaceMs);
  return true;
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

void Copier::ExportRegistry(const std::wstring& key, const std::wstring& file) {
  ULARGE_INTEGER available{}, total{};
  if (FreeSpace(available, total) && available.QuadPart > kRegistryExportMinFree) ExportRegKey(key, file);
}

void Copier::WalkTree(const std::wstring& sourceFolder, const std::wstring& targetFolder, WalkMode mode) {
  const std::wstring from = IncludeTrailingBackslash(sourceFolder);
  const std::wstring to = IncludeTrailingBackslash(targetFolder);
  DirectoryEntry entry;
  for (DirectoryEnumerator list(from); list.Next(entry);) {
    if (flags_.cancel) break;
    KeepResponsive();
    if (flags_.cancel) break;
    const std::wstring& name = entry.name;
    if (entry.IsFolder()) {
      WalkTree(from + name, to + name, mode);
      continue;
    }
    const std::wstring target = to + name;
    FileStamp backup;
    if (ReadStamp(target, backup) && SameFileDateTime(backup.written, entry.lastWrite)) continue;  // unchanged

    const std::wstring source = from + name;
    switch (mode) {
      case WalkMode::AllFiles:
        host_.Post(ProgressMessage(source));
        ForceDirectories(to);
        CopyOne(L"F08", source, target);
        break;
      case WalkMode::NamedFiles:
        if (!namedFiles_.count(UpperCase(name))) break;
        host_.Post(ProgressMessage(source));
        ForceDirectories(to);
        CopyOne(L"F11", source, target);
        break;
      case WalkMode::Masks:
        host_.Post(ProgressMessage(source));
        if (Support::MatchMask(name, includeMasks_) && !Support::MatchMask(name, excludeMasks_)) {
          ForceDirectories(to);
          CopyOne(L"F10", source, target);
        }
        break;
    }
  }
}
