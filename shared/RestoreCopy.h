#pragma once
// Copying a backup tree back to its live place: what the restore tool's
// items and the common routine that puts the specified folders back on
// their drives do. The backup is read by the walk's rules (TreeWalk.h: no
// links, no unfinished copies); nothing is written through a link or
// junction below the destination, and a destination that is not a rooted
// path is left alone. The destination itself is the item's place on this
// machine, whatever it is. A destination folder is made when the first file
// is copied into it, so empty backup folders are not reproduced.
#include <functional>
#include <string_view>

#include "TreeWalk.h"

struct RestoreCopyOptions {
  enum class Overwrite {
    Never,    // a live file that exists stays as it is
    Changed,  // a live file is replaced unless it is unchanged (IsUnchanged), older or newer
  };
  Overwrite overwrite = Overwrite::Never;
  bool subfolders = true;                  // false: only the files directly in the source
  TimeStep backupTimeStep = TimeStep::Exact;  // of the backup's volume (VolumeTimeStep)
  std::function<void()> processMessages;   // after each entry; may be empty
  std::function<void()> folderMade;        // after a destination folder was made; may be empty
};

// False when a copy failed; the other files are still copied.
bool RestoreCopy(std::wstring_view source, std::wstring_view destination, const RestoreCopyOptions& options);
