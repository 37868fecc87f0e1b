#include "SpoolEntry.h"

#include <windows.h>

#include <atomic>
#include <cwchar>

#include "AnsiText.h"
#include "FileSystem.h"
#include "KarumoaCommon.h"
#include "PathText.h"
#include "ScopedHandle.h"
#include "Text.h"
#include "Win32Error.h"

namespace {

constexpr int kReplaceAttempts = 40;
constexpr DWORD kReplaceRetryMs = 25;

// "~sp" + process + "-" + serial: no dot, so neither the name nor its short
// name ever matches the worker's "*." + ini name.
std::wstring TemporaryEntryName() {
  static std::atomic<unsigned> serial{0};
  wchar_t name[40];
  swprintf(name, 40, L"~sp%lx-%x", GetCurrentProcessId(), serial.fetch_add(1));
  return name;
}

// A new temporary file in the folder holding bytes, flushed; throws Win32Error.
std::wstring WriteTemporaryEntry(const std::wstring& folder, const std::string& bytes) {
  for (;;) {
    const std::wstring path = folder + TemporaryEntryName();
    ScopedHandle file(CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) {
      if (GetLastError() == ERROR_FILE_EXISTS) continue;  // left behind by an earlier run
      ThrowLastError("cannot create a spool entry in " + ToAnsi(folder));
    }
    DWORD written = 0;
    const bool ok = (bytes.empty() || (WriteFile(file.Get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written,
                                                 nullptr) &&
                                       written == bytes.size())) &&
                    FlushFileBuffers(file.Get());
    if (ok) return path;
    const DWORD error = GetLastError();
    file.Reset();
    DeleteFileW(path.c_str());
    throw Win32Error("cannot write a spool entry in " + ToAnsi(folder), error);
  }
}

}  // namespace

std::wstring SpoolFolder() { return GetDataFolder() + L"spool\\"; }

std::string EntryText(const StringList& lines) {
  std::wstring text;
  for (const std::wstring& line : lines) text += line + L"\r\n";
  return ToAnsi(text);
}

bool WriteEntry(const std::wstring& folder, std::wstring_view name, const StringList& lines, EntryWrite mode) {
  const std::wstring target = IncludeTrailingBackslash(folder) + std::wstring(name);
  const std::wstring temp = WriteTemporaryEntry(IncludeTrailingBackslash(folder), EntryText(lines));
  const DWORD flags = MOVEFILE_WRITE_THROUGH | (mode == EntryWrite::Replace ? MOVEFILE_REPLACE_EXISTING : 0);
  DWORD error = ERROR_SUCCESS;
  for (int attempt = 0; attempt < kReplaceAttempts; ++attempt) {
    if (MoveFileExW(temp.c_str(), target.c_str(), flags)) return true;
    error = GetLastError();
    // The worker has the entry open for a moment while it reads it.
    if (error != ERROR_ACCESS_DENIED && error != ERROR_SHARING_VIOLATION) break;
    Sleep(kReplaceRetryMs);
  }
  DeleteFileW(temp.c_str());
  if (mode == EntryWrite::KeepExisting && (error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS)) return false;
  throw Win32Error("cannot write the spool entry " + ToAnsi(target), error);
}

bool ReadEntryLines(const std::wstring& path, StringList& lines) {
  const std::optional<std::string> bytes = ReadFileContents(path);
  if (!bytes) return false;
  // Decoded first: ANSI text is never cut as bytes.
  lines = SplitLines(FromAnsi(*bytes));
  return true;
}
