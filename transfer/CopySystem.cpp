/*
 * Carries out the steps of a copy as Windows calls and hands back a handle, a result or an error
 * for the caller to judge. A copy's data goes from the source into a temporary file, which gets
 * its time, is flushed and is then renamed over the target. The class keeps no state, so the order
 * of the calls is the caller's duty. In particular the temporary file's handle must be closed
 * before the rename, since it is opened without any sharing.
 */
#include "CopySystem.h"

#include "DirectoryEnumerator.h"
#include "FileSystem.h"
#include "KarumoaCommon.h"
#include "PathText.h"
#include "SupportLib.h"

namespace {
std::wstring Long(const std::wstring& path) { return ExtendedLengthPath(path); }
}  // namespace

bool CopySystem::Stamp(const std::wstring& path, FileStamp& stamp) {
  WIN32_FILE_ATTRIBUTE_DATA data{};
  if (!GetFileAttributesExW(Long(path).c_str(), GetFileExInfoStandard, &data) ||
      (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
    return false;
  stamp.written = data.ftLastWriteTime;
  // The cast comes before the shift because the high half has only 32 bits: high 1 and low 5 give
  // 4294967301.
  stamp.size = (static_cast<ULONGLONG>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
  return true;
}

bool CopySystem::Stamp(HANDLE file, FileStamp& stamp) {
  LARGE_INTEGER size{};
  // The time may already be filled in when the size query fails, so stamp counts only after a true
  // result.
  if (!GetFileTime(file, nullptr, nullptr, &stamp.written) || !GetFileSizeEx(file, &size)) return false;
  stamp.size = static_cast<ULONGLONG>(size.QuadPart);
  return true;
}

ScopedHandle CopySystem::OpenSource(const std::wstring& path) {
  // Writers are admitted, so the caller has to compare stamps to notice a change. Deleting or
  // renaming is not shared: other programs cannot do either while this handle is open.
  return ScopedHandle(CreateFileW(Long(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                  OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
}

ScopedHandle CopySystem::CreateTemporary(const std::wstring& path, DWORD& error) {
  // GENERIC_WRITE alone does not include reading attributes, which Finish needs to read the time
  // back.
  ScopedHandle file(CreateFileW(Long(path).c_str(), GENERIC_WRITE | FILE_READ_ATTRIBUTES, 0, nullptr, CREATE_ALWAYS,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
  // The success value is set by hand because CREATE_ALWAYS leaves ERROR_ALREADY_EXISTS behind when
  // it replaces a file.
  error = file ? ERROR_SUCCESS : GetLastError();
  return file;
}

// OPEN_EXISTING keeps the content the shell has written; a missing file gives an empty handle.
ScopedHandle CopySystem::OpenTemporary(const std::wstring& path) {
  return ScopedHandle(CreateFileW(Long(path).c_str(), GENERIC_WRITE | FILE_READ_ATTRIBUTES, 0, nullptr, OPEN_EXISTING,
                                  FILE_ATTRIBUTE_NORMAL, nullptr));
}

ScopedHandle CopySystem::OpenLiveToVerify(const std::wstring& path) {
  return ScopedHandle(CreateFileW(Long(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                  nullptr, OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
}

ScopedHandle CopySystem::OpenCopyToVerify(const std::wstring& path, DWORD& error) {
  const std::wstring name = Long(path);
  const auto open = [&](DWORD flags) {
    return ScopedHandle(CreateFileW(name.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, flags, nullptr));
  };
  // Only an invalid-parameter error leads to the second, cached attempt. A missing or locked file
  // fails here at once and keeps its own error code.
  ScopedHandle file = open(FILE_FLAG_NO_BUFFERING | FILE_FLAG_SEQUENTIAL_SCAN);
  // A volume that cannot read past its cache is read through it.
  if (!file && GetLastError() == ERROR_INVALID_PARAMETER) file = open(FILE_FLAG_SEQUENTIAL_SCAN);
  error = file ? ERROR_SUCCESS : GetLastError();
  return file;
}

// The end of the file is a success with read at 0, so callers must look at the count to know when
// to stop.
bool CopySystem::Read(HANDLE file, char* buffer, DWORD size, DWORD& read) {
  return ReadFile(file, buffer, size, &read, nullptr) != FALSE;
}

bool CopySystem::Write(HANDLE file, const char* data, DWORD size, DWORD& error) {
  // With size 0 nothing is written, the result is true and error stays as the caller set it.
  while (size > 0) {
    DWORD written = 0;
    if (!WriteFile(file, data, size, &written, nullptr)) {
      error = GetLastError();
      return false;
    }
    // A write that succeeds without taking a byte would repeat this loop forever, so it is turned
    // into an error.
    if (written == 0) {
      error = ERROR_WRITE_FAULT;
      return false;
    }
    data += written;
    size -= written;
  }
  return true;
}

bool CopySystem::Finish(HANDLE file, const FILETIME& time, FILETIME& kept, DWORD& error) {
  // The time is set before the flush so that the flush covers it, and read back last. Evaluation
  // stops at the first failing call, so GetLastError below belongs to that call.
  if (!SetFileTime(file, nullptr, nullptr, &time) || !FlushFileBuffers(file) ||
      !GetFileTime(file, nullptr, nullptr, &kept)) {
    error = GetLastError();
    return false;
  }
  return true;
}

bool CopySystem::Replace(const std::wstring& temporary, const std::wstring& target) {
  const std::wstring targetPath = Long(target);
  const DWORD attributes = GetFileAttributesW(targetPath.c_str());
  // The value for a missing file has all bits set and would look read-only, hence the first test.
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY))
    SetFileAttributesW(targetPath.c_str(), attributes & ~FILE_ATTRIBUTE_READONLY);
  // Without MOVEFILE_COPY_ALLOWED a rename to another volume fails instead of turning into a copy,
  // so the temporary file has to lie on the target's volume.
  return MoveFileExW(Long(temporary).c_str(), targetPath.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) !=
         FALSE;
}

MoveOutcome CopySystem::MoveAside(const std::wstring& from, const std::wstring& to) {
  return MoveAsideDurably(from, to);
}

bool CopySystem::Delete(const std::wstring& path) {
  const std::wstring file = Long(path);
  // DeleteFileW refuses a read-only file, so that attribute is cleared first.
  const DWORD attributes = GetFileAttributesW(file.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY))
    SetFileAttributesW(file.c_str(), attributes & ~FILE_ATTRIBUTE_READONLY);
  return DeleteFileW(file.c_str()) != FALSE;
}

bool CopySystem::MakeFolder(const std::wstring& folder) { return ForceDirectories(Long(folder)); }

bool CopySystem::RemoveFolder(const std::wstring& folder) {
  // RemoveDirectoryW fails on a folder that still holds something, so no content is lost through
  // this call.
  return RemoveDirectoryW(Long(ExcludeTrailingBackslash(folder)).c_str()) != FALSE;
}

std::vector<std::wstring> CopySystem::FileNames(const std::wstring& folder, const std::wstring& pattern) {
  std::vector<std::wstring> names;
  DirectoryEntry entry;
  // Each name is moved out of entry, which the next round fills again. Folders that match the
  // pattern are left out.
  for (DirectoryEnumerator list(Long(IncludeTrailingBackslash(folder)), pattern); list.Next(entry);)
    if (!entry.IsFolder()) names.push_back(std::move(entry.name));
  return names;
}

FILETIME CopySystem::Now() {
  FILETIME now{};
  GetSystemTimeAsFileTime(&now);
  return now;
}

bool CopySystem::DriveSpace(const std::wstring& root, ULARGE_INTEGER& available, ULARGE_INTEGER& total) {
  // Has to live until the return, so that an empty or missing drive gives false without a message
  // box.
  NoCriticalErrorBoxes quiet;
  // The first figure is what this user may still take, which under a disk quota can be less than
  // the drive's free space.
  return GetDiskFreeSpaceExW(root.c_str(), &available, &total, nullptr) != FALSE;
}

long long CopySystem::BackupAllowance(wchar_t drive) { return Support::GetBackupPossibleSizeEx(drive); }
