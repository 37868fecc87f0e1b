#pragma once
// Walking the suite's folder trees: a protected (live) tree, which the copy
// worker and the size count walk, or a backup tree (BackupLayout.h), which
// the restore, the optimizer and the backup search walk. The rules every
// such walk keeps are here, once; a new one is written here:
//  - links and junctions are never walked through: DirectoryEnumerator
//    leaves links to folders out of every listing, and in a backup tree
//    links to files are passed over as well, so a backup never leads
//    anywhere else;
//  - in a backup tree the copy worker's unfinished copies (".qv~",
//    IsUnfinishedCopy) are passed over;
//  - paths reach the system in the extended-length form, so trees deeper
//    than MAX_PATH are walked whole;
//  - a walk goes folder by folder from a list of pending ones, each listed
//    whole before the next: a deep tree costs heap, not stack, and one
//    search is open at a time;
//  - "unchanged" (IsUnchanged): a copy carries its source's last-write time
//    exactly, or within two seconds where the backup's volume keeps times in
//    FAT's two-second steps. Comparing in two-second steps everywhere would
//    take a second save within two seconds for no change.
#include <windows.h>

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

enum class TreeKind { Live, Backup };

struct TreeEntry {
  std::wstring name;
  bool folder = false;
  FILETIME lastWrite{};
  ULONGLONG size = 0;
  DWORD attributes = 0;
};

// Called after each listed entry, so long listings stay responsive; false
// stops the listing (and a walk) there.
using EachEntry = std::function<bool()>;

// The entries of one folder by the rules of its kind of tree, in the order
// listed. A folder that cannot be listed has none.
std::vector<TreeEntry> ListTreeFolder(std::wstring_view folder, TreeKind kind, const EachEntry& eachEntry = {});

// The files of one folder by name, letter case ignored: a walk compares with
// the other tree's folder in memory instead of asking for every file.
class FolderIndex {
 public:
  FolderIndex() = default;
  FolderIndex(std::wstring_view folder, TreeKind kind);
  const TreeEntry* Find(std::wstring_view name) const;

 private:
  std::unordered_map<std::wstring, TreeEntry> files_;  // by upper-case name
};

struct WalkedFolder {
  std::wstring path;      // the folder, with its trailing backslash
  std::wstring relative;  // below the walk's root, with a trailing backslash; empty for the root
  std::vector<TreeEntry> files;
  std::vector<TreeEntry> folders;  // walked after this one, in this order; a visitor removes those it skips
};

// Walks the tree below root, depth first, a folder before its subfolders.
// visit gets every folder and returns false to end the walk.
void WalkTree(std::wstring_view root, TreeKind kind, const std::function<bool(WalkedFolder&)>& visit,
              const EachEntry& eachEntry = {});

// How finely a volume keeps last-write times: exactly, or in FAT's
// two-second steps. From the file system's name as the volume reports it.
enum class TimeStep { Exact, TwoSeconds };
TimeStep TimeStepOf(std::wstring_view fileSystemName);
// The step of the volume that holds path; a volume that does not answer is
// taken as exact, which at worst copies a file once too often.
TimeStep VolumeTimeStep(std::wstring_view path);

// The times are the same: exactly, or on a volume of two-second steps less
// than two seconds apart (the volume rounds the time it is given).
bool SameWriteTime(const FILETIME& source, const FILETIME& copy, TimeStep step);
// The copy of a file is unchanged: there is one, and it carries the source's time.
bool IsUnchanged(const FILETIME& source, const TreeEntry* copy, TimeStep step);
