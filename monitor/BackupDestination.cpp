/*
 * Composes the paths of the backup folder and its identity file, writes and reads that file, and
 * searches drive roots for folders that hold one. SaveIdentityFile stores the identity through
 * ToAnsi, and IdentityMatches converts the same way before comparing it with the line from
 * ReadIdentityLine. No state is kept between calls.
 */
#include "BackupDestination.h"

#include <windows.h>

#include "AnsiText.h"
#include "FileSystem.h"
#include "KarumoaCommon.h"
#include "ScopedHandle.h"
#include "Win32Error.h"

namespace {

// An identity is a short text; a first line longer than this is not one.
constexpr DWORD kMaxIdentityRead = 64 * 1024;

bool IsBackupFolderName(std::wstring_view name) { return SameText(name, L"KARUMOA"); }

void SearchRoot(const std::wstring& root, std::wstring_view iniName, std::vector<std::wstring>& found) {
  WIN32_FIND_DATAW data;
  HANDLE find = FindFirstFileW((root + L"*").c_str(), &data);
  if (find == INVALID_HANDLE_VALUE) return;
  do {
    // The pattern also finds plain files. A skipped entry still reaches FindNextFileW, because
    // continue jumps to the loop's condition.
    if (!(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) || !IsBackupFolderName(data.cFileName)) continue;
    const std::wstring folder = root + data.cFileName;
    if (FileExists(folder + L"\\" + std::wstring(iniName) + L".BID")) found.push_back(folder);
  } while (FindNextFileW(find, &data));
  FindClose(find);
}

}  // namespace

std::wstring BackupFolderOf(std::wstring_view destination) {
  return IncludeTrailingBackslash(destination) + L"karumoa\\";
}

std::wstring IdentityFileOf(std::wstring_view destination, std::wstring_view iniName) {
  return BackupFolderOf(destination) + std::wstring(iniName) + L".BID";
}

std::optional<std::string> ReadIdentityLine(const std::wstring& path) {
  NoCriticalErrorBoxes quiet;
  const ScopedHandle file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                     OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) return std::nullopt;
  std::string text(kMaxIdentityRead, '\0');
  DWORD read = 0;
  if (!ReadFile(file.Get(), text.data(), kMaxIdentityRead, &read, nullptr) || read == 0) return std::nullopt;
  text.resize(read);
  // Without a line break find_first_of gives npos and the whole text is kept: "ABC\r\nkey" and
  // "ABC" both yield "ABC".
  return text.substr(0, text.find_first_of("\r\n"));
}

bool IdentityMatches(const std::string& line, std::wstring_view identity) {
  return !identity.empty() && line == ToAnsi(identity);
}

bool SaveIdentityFile(const std::wstring& path, std::wstring_view identity, std::wstring_view osVersionKey) {
  NoCriticalErrorBoxes quiet;
  // A hidden system file is not replaced otherwise.
  SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_ARCHIVE);
  try {
    ReplaceFileContents(path, ToAnsi(std::wstring(identity) + L"\r\n" + std::wstring(osVersionKey) + L"\r\n"));
  } catch (const Win32Error&) {
    return false;
  }
  // Set only after the replacement has succeeded, since these attributes would block it.
  SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM);
  return true;
}

std::vector<std::wstring> SearchBackupFolders(std::wstring_view iniName) {
  NoCriticalErrorBoxes quiet;
  std::vector<std::wstring> found;
  for (wchar_t letter = L'C'; letter <= L'Z'; ++letter) {
    const std::wstring root{letter, L':', L'\\'};
    const UINT type = GetDriveTypeW(root.c_str());
    // Readiness is asked of removable drives only; the short-circuit spares fixed ones the check.
    if (type == DRIVE_FIXED || (type == DRIVE_REMOVABLE && IsDriveReady(letter))) SearchRoot(root, iniName, found);
  }
  return found;
}
