/*
 * Lists folders, walks whole trees and decides whether a copy still matches its source. WalkTree
 * gets each folder's entries from ListTreeFolder, and so does FolderIndex, so both apply the same
 * filter. A caller comparing trees can look a file up in a FolderIndex and give the result to
 * IsUnchanged, with the time step taken from VolumeTimeStep.
 */
#include "TreeWalk.h"

#include "BackupLayout.h"
#include "DirectoryEnumerator.h"
#include "FileSystem.h"
#include "PathText.h"
#include "Text.h"

namespace {

constexpr ULONGLONG kTwoSeconds = 20000000;  // in 100-nanosecond units

// Joins the two halves into one 64-bit count, so times can be subtracted.
ULONGLONG Ticks(const FILETIME& time) {
  return (static_cast<ULONGLONG>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
}

// Live trees keep every entry the enumerator yields; in a backup tree only files are filtered
// here.
bool PassedOver(const DirectoryEntry& entry, TreeKind kind) {
  if (kind == TreeKind::Live || entry.IsFolder()) return false;
  return (entry.attributes & FILE_ATTRIBUTE_REPARSE_POINT) || IsUnfinishedCopy(entry.name);
}

}  // namespace

std::vector<TreeEntry> ListTreeFolder(std::wstring_view folder, TreeKind kind, const EachEntry& eachEntry) {
  std::vector<TreeEntry> entries;
  // Without a root the folder would be the current drive's.
  if (!IsRootedPath(folder)) return entries;
  DirectoryEntry entry;
  for (DirectoryEnumerator list(ExtendedLengthPath(IncludeTrailingBackslash(folder))); list.Next(entry);) {
    if (!PassedOver(entry, kind))
      entries.push_back({std::move(entry.name), entry.IsFolder(), entry.lastWrite, entry.size, entry.attributes});
    // Called for passed-over entries too. A stop keeps what was listed so far, so the result may
    // be partial.
    if (eachEntry && !eachEntry()) break;
  }
  return entries;
}

FolderIndex::FolderIndex(std::wstring_view folder, TreeKind kind) {
  // The key is made before emplace moves the entry. Of names differing only in case, the first
  // listed stays.
  for (TreeEntry& entry : ListTreeFolder(folder, kind))
    if (!entry.folder) files_.emplace(UpperCase(entry.name), std::move(entry));
}

// The pointer is into the index and lasts only as long as it does.
const TreeEntry* FolderIndex::Find(std::wstring_view name) const {
  if (files_.empty()) return nullptr;
  const auto it = files_.find(UpperCase(name));
  return it == files_.end() ? nullptr : &it->second;
}

void WalkTree(std::wstring_view root, TreeKind kind, const std::function<bool(WalkedFolder&)>& visit,
              const EachEntry& eachEntry) {
  bool going = true;
  // Records the answer as well as returning it, because the returned list alone does not show that
  // it was cut short.
  const EachEntry listed = [&] { return going = !eachEntry || eachEntry(); };
  std::vector<WalkedFolder> pending(1);
  pending.back().path = IncludeTrailingBackslash(root);
  while (!pending.empty() && going) {
    WalkedFolder folder = std::move(pending.back());
    pending.pop_back();
    for (TreeEntry& entry : ListTreeFolder(folder.path, kind, listed))
      (entry.folder ? folder.folders : folder.files).push_back(std::move(entry));
    // A folder whose listing was stopped never reaches visit. The subfolders are read after visit,
    // so its removals take effect.
    if (!going || !visit(folder)) return;
    // Pushed in reverse, so the first listed is walked first.
    for (auto sub = folder.folders.rbegin(); sub != folder.folders.rend(); ++sub) {
      WalkedFolder next;
      next.path = folder.path + sub->name + L"\\";
      next.relative = folder.relative + sub->name + L"\\";
      pending.push_back(std::move(next));
    }
  }
}

// "FAT", "FAT12", "FAT16", "FAT32"; exFAT keeps 10 ms.
TimeStep TimeStepOf(std::wstring_view fileSystemName) {
  return SameText(fileSystemName.substr(0, 3), L"FAT") ? TimeStep::TwoSeconds : TimeStep::Exact;
}

TimeStep VolumeTimeStep(std::wstring_view path) {
  NoCriticalErrorBoxes quiet;
  const std::wstring target(path);
  wchar_t root[MAX_PATH + 1] = {};
  wchar_t fileSystem[MAX_PATH + 1] = {};
  // The order counts: the first call fills root, which the second needs.
  return !target.empty() && GetVolumePathNameW(target.c_str(), root, MAX_PATH + 1) &&
                 GetVolumeInformationW(root, nullptr, 0, nullptr, nullptr, nullptr, fileSystem, MAX_PATH + 1)
             ? TimeStepOf(fileSystem)
             : TimeStep::Exact;
}

bool SameWriteTime(const FILETIME& source, const FILETIME& copy, TimeStep step) {
  const ULONGLONG a = Ticks(source), b = Ticks(copy);
  if (step == TimeStep::Exact) return a == b;
  // Unsigned, so the smaller is taken from the larger. One second apart (10000000) is the same
  // time, exactly two seconds is not.
  return (a > b ? a - b : b - a) < kTwoSeconds;
}

bool IsUnchanged(const FILETIME& source, const TreeEntry* copy, TimeStep step) {
  // A null copy, as Find returns for a missing file, counts as changed.
  return copy && SameWriteTime(source, copy->lastWrite, step);
}
