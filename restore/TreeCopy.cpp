#include "TreeCopy.h"

#include <windows.h>

#include "AnsiText.h"
#include "FileSystem.h"
#include "Pauses.h"
#include "RegText.h"
#include "RestoreSources.h"

namespace {

constexpr DWORD kLink = FILE_ATTRIBUTE_REPARSE_POINT;

// Calls visit(data) for every entry of folder but "." and ".." and links or junctions.
template <typename Visit>
void ForEachPlainEntry(const std::wstring& folder, Visit visit) {
  WIN32_FIND_DATAW data;
  HANDLE find = FindFirstFileW((folder + L"*").c_str(), &data);
  if (find == INVALID_HANDLE_VALUE) return;
  do {
    const std::wstring_view name = data.cFileName;
    if (name == L"." || name == L".." || (data.dwFileAttributes & kLink)) continue;
    visit(data);
  } while (FindNextFileW(find, &data));
  FindClose(find);
}

bool IsLink(const std::wstring& path) {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & kLink);
}

bool SameLastWrite(const FILETIME& backup, const std::wstring& live) {
  WIN32_FILE_ATTRIBUTE_DATA data{};
  return GetFileAttributesExW(live.c_str(), GetFileExInfoStandard, &data) &&
         CompareFileTime(&data.ftLastWriteTime, &backup) == 0;
}

bool CopyTree(const std::wstring& from, const std::wstring& to, const CopyHooks& hooks) {
  if (!DirectoryExists(to)) {
    ForceDirectories(to);
    hooks.pause(Pauses::kFolderCreatedMs);
  }
  bool allCopied = true;
  ForEachPlainEntry(from, [&](const WIN32_FIND_DATAW& data) {
    hooks.processMessages();
    const std::wstring target = to + data.cFileName;
    if (IsLink(target)) return;
    if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
      allCopied = CopyTree(from + data.cFileName + L"\\", target + L"\\", hooks) && allCopied;
    } else if (!IsUnfinishedCopy(data.cFileName) && !SameLastWrite(data.ftLastWriteTime, target)) {
      if (!CopyFileW((from + data.cFileName).c_str(), target.c_str(), FALSE)) allCopied = false;
    }
  });
  return allCopied;
}

}  // namespace

bool CopyNewerTree(std::wstring_view source, std::wstring_view destination, const CopyHooks& hooks) {
  const std::wstring to = IncludeTrailingBackslash(destination);
  if (!IsRootedPath(to)) return true;
  return CopyTree(IncludeTrailingBackslash(source), to, hooks);
}

void CopyMissingFiles(std::wstring_view source, std::wstring_view destination) {
  const std::wstring from = IncludeTrailingBackslash(source);
  const std::wstring to = IncludeTrailingBackslash(destination);
  if (!IsRootedPath(to)) return;
  ForEachPlainEntry(from, [&](const WIN32_FIND_DATAW& data) {
    if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) return;
    if (IsUnfinishedCopy(data.cFileName)) return;
    CopyFileW((from + data.cFileName).c_str(), (to + data.cFileName).c_str(), TRUE);
  });
}
