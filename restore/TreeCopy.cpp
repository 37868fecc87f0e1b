/*
 * Copies backup files to their live places, either a whole tree where last-write times differ or
 * one flat folder where no file exists yet. Both entry points add trailing backslashes first,
 * because deeper paths are made by plain concatenation.
 */
#include "TreeCopy.h"

#include <windows.h>

#include "DirectoryEnumerator.h"
#include "FileSystem.h"
#include "PathText.h"
#include "RestorePauses.h"
#include "RegText.h"

namespace {

// The enumerator leaves links to folders out; links to files are passed over here.
bool IsPlainFile(const DirectoryEntry& entry) {
  return !entry.IsFolder() && !(entry.attributes & FILE_ATTRIBUTE_REPARSE_POINT);
}

// A missing live file fails the attribute query and so counts as different, which gets it copied.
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
  DirectoryEntry entry;
  for (DirectoryEnumerator list(from); list.Next(entry);) {
    hooks.processMessages();
    const std::wstring target = to + entry.name;
    // Tested for files and folders alike before anything is written to the target.
    if (IsLinkOrJunction(target)) continue;
    if (entry.IsFolder()) {
      // The call stands left of && so that an earlier failure cannot short-circuit it and skip the
      // subtree.
      allCopied = CopyTree(from + entry.name + L"\\", target + L"\\", hooks) && allCopied;
    } else if (IsPlainFile(entry) && !IsUnfinishedCopy(entry.name) && !SameLastWrite(entry.lastWrite, target)) {
      if (!CopyFileW((from + entry.name).c_str(), target.c_str(), FALSE)) allCopied = false;
    }
  }
  return allCopied;
}

}  // namespace

bool CopyNewerTree(std::wstring_view source, std::wstring_view destination, const CopyHooks& hooks) {
  const std::wstring to = IncludeTrailingBackslash(destination);
  // A destination left alone counts as success, not as a failed copy.
  if (!IsRootedPath(to)) return true;
  return CopyTree(IncludeTrailingBackslash(source), to, hooks);
}

void CopyMissingFiles(std::wstring_view source, std::wstring_view destination) {
  const std::wstring from = IncludeTrailingBackslash(source);
  const std::wstring to = IncludeTrailingBackslash(destination);
  if (!IsRootedPath(to)) return;
  DirectoryEntry entry;
  for (DirectoryEnumerator list(from); list.Next(entry);)
    if (IsPlainFile(entry) && !IsUnfinishedCopy(entry.name))
      CopyFileW((from + entry.name).c_str(), (to + entry.name).c_str(), TRUE);
}
