/*
 * Deletes stored versions either by age or by the room needed, and reports the files and bytes
 * removed. Both ways start from a list sorted oldest first and pass through one guarded delete,
 * which then clears emptied folders. The age way lists the folder afresh on each call; the room
 * way keeps its queue between calls, so the folder must be set first.
 */
#include "VersionRetention.h"

#include <algorithm>

#include "CopySystem.h"
#include "PathText.h"
#include "TreeWalk.h"

std::vector<StoredVersion> ExpiredVersions(const std::vector<StoredVersion>& versions, UtcSeconds now, int days) {
  std::vector<StoredVersion> expired;
  if (days <= 0) return expired;
  // With days at 30, a version exactly 30 days old is kept; one a second older has expired.
  const UtcSeconds oldestKept = now - days * kSecondsPerDay;
  for (const StoredVersion& version : versions)
    if (version.stamp.time < oldestKept) expired.push_back(version);
  return expired;
}

bool SweepDue(std::optional<UtcSeconds> lastSweep, UtcSeconds now) {
  return !lastSweep || *lastSweep > now || now - *lastSweep >= kSecondsPerDay;
}

std::vector<StoredVersion> ListVersions(const std::wstring& versionsFolder, const std::function<bool()>& keepGoing) {
  std::vector<StoredVersion> versions;
  WalkTree(
      versionsFolder, TreeKind::Backup,
      [&](WalkedFolder& folder) {
        for (const TreeEntry& file : folder.files)
          if (const std::optional<ParsedVersion> parsed = ParseVersionName(file.name))
            versions.push_back({folder.path + file.name, parsed->stamp, file.size});
        return true;
      },
      keepGoing);
  // Versions with equal stamps stay in the order the walk found them.
  std::stable_sort(versions.begin(), versions.end(),
                   [](const StoredVersion& a, const StoredVersion& b) { return a.stamp < b.stamp; });
  return versions;
}

VersionRetention::VersionRetention(CopySystem& system) : system_(system) {}

void VersionRetention::SetVersionsFolder(std::wstring versionsFolder) {
  versionsFolder_ = IncludeTrailingBackslash(versionsFolder);
  oldestFirst_.reset();
}

VersionRetention::Deleted VersionRetention::DeleteExpired(UtcSeconds now, int days,
                                                          const std::function<bool()>& keepGoing) {
  Deleted deleted;
  if (days <= 0 || versionsFolder_.empty()) return deleted;
  for (const StoredVersion& version : ExpiredVersions(ListVersions(versionsFolder_, keepGoing), now, days)) {
    if (keepGoing && !keepGoing()) break;
    Delete(version, deleted);
  }
  // The queue may still name files just deleted, so the next DeleteOldest has to list again.
  oldestFirst_.reset();
  return deleted;
}

VersionRetention::Deleted VersionRetention::DeleteOldest(unsigned long long bytes,
                                                         const std::function<bool()>& keepGoing) {
  Deleted deleted;
  if (versionsFolder_.empty()) return deleted;
  if (!oldestFirst_) {
    const std::vector<StoredVersion> listed = ListVersions(versionsFolder_, keepGoing);
    oldestFirst_.emplace(listed.begin(), listed.end());
  }
  // Asked for 100 bytes with sizes 60, 70 and 50, it deletes the first two and returns 130.
  while (!oldestFirst_->empty() && deleted.bytes < bytes && (!keepGoing || keepGoing())) {
    // Taken off before the attempt, so a later call does not retry a version that failed.
    const StoredVersion version = std::move(oldestFirst_->front());
    oldestFirst_->pop_front();
    // One that cannot be deleted (held open) frees nothing: the next one is taken.
    Delete(version, deleted);
  }
  return deleted;
}

bool VersionRetention::Delete(const StoredVersion& version, Deleted& deleted) {
  // Path and name are checked again right before the delete, which runs last.
  if (!IsWithinFolder(version.path, versionsFolder_) || !ParseVersionName(ExtractFileName(version.path)) ||
      !system_.Delete(version.path))
    return false;
  ++deleted.files;
  deleted.bytes += version.size;
  RemoveEmptyFolders(version.path);
  return true;
}

void VersionRetention::RemoveEmptyFolders(const std::wstring& version) {
  const std::wstring top = ExcludeTrailingBackslash(versionsFolder_);
  // Climbs one parent at a time; the length test ends it at the Versions folder itself, which
  // stays even when empty.
  for (std::wstring folder = ExcludeTrailingBackslash(ExtractFilePath(version));
       folder.size() > top.size() && IsWithinFolder(folder, top); folder = ExcludeTrailingBackslash(ExtractFilePath(folder))) {
    // A folder that remains keeps its parents from being empty, so going higher is pointless.
    if (!system_.RemoveFolder(folder)) break;
  }
}
