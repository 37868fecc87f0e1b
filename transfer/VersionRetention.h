#pragma once
// The retention of previous versions (BackupVersions.h): the copy worker
// deletes, at the end of a pass and at most once a day, the versions older
// than the kept days, and when the destination is over its allowance the
// oldest versions first until it is below again. Only files whose names
// are version names, below the user's Versions folder, are ever deleted;
// folders emptied on the way go too.
//
// The decisions are plain functions on lists; VersionRetention carries
// them out through the copy engine's system (CopySystem.h).
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "BackupVersions.h"

class CopySystem;

struct StoredVersion {
  std::wstring path;
  VersionStamp stamp;  // when it was displaced
  unsigned long long size = 0;
};

// The versions displaced more than days days before now; none when days is
// 0 or less (kept until the room is needed).
std::vector<StoredVersion> ExpiredVersions(const std::vector<StoredVersion>& versions, UtcSeconds now, int days);
// A sweep by days is due when none is known, a day has passed since the
// last one, or the last one lies ahead of now (the clock was put back).
bool SweepDue(std::optional<UtcSeconds> lastSweep, UtcSeconds now);

// Every version below the Versions folder (links and unfinished copies
// passed over, as in any backup tree), oldest first. keepGoing is asked
// after each listed entry; false ends the listing there.
std::vector<StoredVersion> ListVersions(const std::wstring& versionsFolder, const std::function<bool()>& keepGoing);

class VersionRetention {
 public:
  struct Deleted {
    int files = 0;
    unsigned long long bytes = 0;
  };

  explicit VersionRetention(CopySystem& system);

  // The Versions folder of the user backup folder (with its trailing
  // backslash); forgets what was listed of another one.
  void SetVersionsFolder(std::wstring versionsFolder);
  // Deletes the versions older than days days. keepGoing: false stops it.
  Deleted DeleteExpired(UtcSeconds now, int days, const std::function<bool()>& keepGoing);
  // Deletes the oldest versions until their sizes add up to bytes. The
  // versions are listed once; a version made later in the pass waits for
  // the next one.
  Deleted DeleteOldest(unsigned long long bytes, const std::function<bool()>& keepGoing);

 private:
  bool Delete(const StoredVersion& version, Deleted& deleted);
  // Removes the version's folder and its parents up to Versions while they are empty.
  void RemoveEmptyFolders(const std::wstring& version);

  CopySystem& system_;
  std::wstring versionsFolder_;
  std::optional<std::deque<StoredVersion>> oldestFirst_;  // what DeleteOldest has left of its listing
};
