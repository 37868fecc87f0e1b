/*
 * Answers path questions from file attributes, creates folder chains, and reads and replaces files
 * whole. Both public readers go through one helper that separates an absent file (an empty
 * optional) from an unreadable one (an exception); the limited reader turns that exception into an
 * empty result too. Replacing writes a temporary file in the target's own folder, flushes it,
 * closes it and then renames it, in that order. Calls share no state except the process-wide error
 * mode, which the class at the end sets and puts back.
 */
#include "FileSystem.h"

#include <windows.h>

#include <algorithm>

#include "AnsiText.h"
#include "PathText.h"
#include "ScopedHandle.h"
#include "Win32Error.h"

bool FileExists(std::wstring_view path) {
  if (path.empty()) return false;
  const DWORD attributes = GetFileAttributesW(std::wstring(path).c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool DirectoryExists(std::wstring_view path) {
  if (path.empty()) return false;
  const DWORD attributes = GetFileAttributesW(std::wstring(path).c_str());
  // INVALID_FILE_ATTRIBUTES has every bit set, so a missing path would pass the folder test if it
  // were not ruled out first.
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool IsLinkOrJunction(std::wstring_view path) {
  if (path.empty()) return false;
  const DWORD attributes = GetFileAttributesW(std::wstring(path).c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT);
}

namespace {

// "C:", also in the extended-length form "\\?\C:": the top, where creating stops.
bool IsDriveName(std::wstring_view folder) {
  constexpr std::wstring_view kPrefix = L"\\\\?\\";
  if (folder.rfind(kPrefix, 0) == 0) folder.remove_prefix(kPrefix.size());
  return folder.size() == 2 && folder[1] == L':';
}

}  // namespace

bool ForceDirectories(std::wstring_view path) {
  const std::wstring folder = ExcludeTrailingBackslash(path);
  if (folder.empty()) return false;
  // A drive cannot be created, so "C:" is tested as its root "C:\" and the recursion ends. For
  // "C:\a\b" with neither folder there, the calls go down to "C:\a" and "C:", then create a and b
  // on the way back.
  if (DirectoryExists(folder) || IsDriveName(folder)) return DirectoryExists(folder + L"\\");
  const std::wstring parent = ExtractFilePath(folder);
  if (!parent.empty() && !ForceDirectories(parent)) return false;
  // Made by someone else meanwhile counts; a file of that name does not.
  return CreateDirectoryW(folder.c_str(), nullptr) ||
         (GetLastError() == ERROR_ALREADY_EXISTS && DirectoryExists(folder));
}

namespace {

// The one reader of whole files: up to limit bytes of the file's start.
std::optional<std::string> ReadFileStart(const std::wstring& path, FileSharing sharing, size_t limit) {
  const DWORD share = sharing == FileSharing::Others ? FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE : 0;
  const ScopedHandle file(
      CreateFileW(path.c_str(), GENERIC_READ, share, nullptr, OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
  if (!file) {
    const DWORD error = GetLastError();
    if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) return std::nullopt;
    throw Win32Error("cannot open " + ToAnsi(path), error);
  }
  LARGE_INTEGER size{};
  if (!GetFileSizeEx(file.Get(), &size)) ThrowLastError("cannot read " + ToAnsi(path));
  // A file of 5000 bytes with a limit of 100 gives 100. The size check below looks at this figure,
  // so a huge file can still be read in part.
  const unsigned long long wanted = std::min<unsigned long long>(static_cast<unsigned long long>(size.QuadPart), limit);
  if (wanted >= (1ULL << 31)) throw Win32Error("too large to read: " + ToAnsi(path), ERROR_FILE_TOO_LARGE);
  std::string data(static_cast<size_t>(wanted), '\0');
  DWORD read = 0;
  if (!data.empty() && !ReadFile(file.Get(), data.data(), static_cast<DWORD>(data.size()), &read, nullptr))
    ThrowLastError("cannot read " + ToAnsi(path));
  // A file that shrank after its size was taken gives fewer bytes; that is an error, not a shorter
  // result.
  if (read != data.size()) throw Win32Error("cannot read all of " + ToAnsi(path), ERROR_HANDLE_EOF);
  return data;
}

}  // namespace

std::optional<std::string> ReadWholeFile(const std::wstring& path, FileSharing sharing) {
  return ReadFileStart(path, sharing, SIZE_MAX);
}

std::optional<std::string> ReadFileContents(const std::wstring& path, size_t limit) {
  try {
    return ReadFileStart(path, FileSharing::Others, limit);
  } catch (const Win32Error&) {
    return std::nullopt;
  }
}

void ReplaceFileContents(const std::wstring& path, std::string_view bytes) {
  std::wstring folder = ExtractFilePath(path);
  if (folder.empty()) folder = L".\\";
  wchar_t temp[MAX_PATH + 1] = {};
  // With 0 as the number the call also creates the empty file, which reserves the name; a failure
  // from here on has to delete it.
  if (!GetTempFileNameW(folder.c_str(), L"kmt", 0, temp))
    ThrowLastError("cannot create a temporary file for " + ToAnsi(path));

  ScopedHandle file(CreateFileW(temp, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
  bool ok = static_cast<bool>(file);
  DWORD error = ok ? ERROR_SUCCESS : GetLastError();
  if (ok) {
    DWORD written = 0;
    ok = (bytes.empty() || (WriteFile(file.Get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
                            written == bytes.size())) &&
         FlushFileBuffers(file.Get());
    if (!ok) error = GetLastError();
    // The file was opened without sharing, so the rename needs this handle closed first.
    file.Reset();
  }
  if (ok && !MoveFileExW(temp, path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    ok = false;
    error = GetLastError();
  }
  if (!ok) {
    DeleteFileW(temp);
    throw Win32Error("cannot write " + ToAnsi(path), error);
  }
}

std::wstring ProgramFolder() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD len = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    // A path that does not fit returns the full buffer size, so only a smaller length is complete;
    // 260 characters then grow to 520.
    if (len < path.size()) {
      path.resize(len);
      break;
    }
    path.resize(path.size() * 2);
  }
  return ExtractFilePath(path);
}

NoCriticalErrorBoxes::NoCriticalErrorBoxes() : previous_(SetErrorMode(SEM_FAILCRITICALERRORS)) {}
NoCriticalErrorBoxes::~NoCriticalErrorBoxes() { SetErrorMode(previous_); }
