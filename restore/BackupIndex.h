#pragma once
// The backup as the file browser shows it, without windows: the places the
// user knows (My Documents, each specified folder under its own path, the
// specified files, mail, favorites) and, built once over a user backup
// folder, every file the backup keeps below them, to list one folder of and
// to search by part of a name.
#include <windows.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "BackupLayout.h"

struct BrowsePlace {
  std::wstring title;
  std::wstring liveFolder;  // empty for the specified files, which lie in many folders
};

// The places in the order the browser shows them; a place this machine does not name is left out.
std::vector<BrowsePlace> BrowsePlacesOf(const LiveLocations& live, const std::vector<std::wstring>& specifiedFolders);

struct IndexedFile {
  std::wstring livePath;
  size_t place = 0;          // index into the places the index was built over
  ULONGLONG size = 0;        // of the newest copy
  FILETIME lastWrite{};      // of the newest copy
  size_t copies = 0;         // the mirror copy and the versions
  bool deletedAtSource = false;  // only versions are left: the source was deleted
  std::wstring_view Name() const;
  std::wstring_view Folder() const;  // without a trailing backslash
};

class BackupIndex {
 public:
  BackupIndex() = default;
  // Walks the copies of every place below userFolder. goOn is asked between
  // places; once it says no, the index holds what was walked so far.
  static BackupIndex Build(std::wstring_view userFolder, const std::vector<BrowsePlace>& places,
                           const LiveLocations& live, const std::function<bool()>& goOn = {});

  struct Listing {
    std::vector<std::wstring> folders;        // names of the subfolders, in order
    std::vector<const IndexedFile*> files;    // directly in the folder, in order of their names
  };
  // One level of a place: below liveFolder (any letter case), or for a place
  // without a folder all its files.
  Listing List(size_t place, std::wstring_view liveFolder) const;
  // Every file of a place below liveFolder, at any depth.
  std::vector<const IndexedFile*> FilesBelow(size_t place, std::wstring_view liveFolder) const;
  // Files whose name holds part, letter case ignored, in path order; at most limit.
  std::vector<const IndexedFile*> Search(std::wstring_view part, size_t limit) const;

  size_t FileCount() const { return files_.size(); }

 private:
  // The files in [first, last) of a place whose path lies below liveFolder.
  std::pair<size_t, size_t> RangeBelow(size_t place, std::wstring_view liveFolder) const;
  // The first file in [first, last) whose path is not before path.
  size_t LowerBound(size_t first, size_t last, std::wstring_view path) const;

  std::vector<IndexedFile> files_;      // by place, then path with letter case ignored
  std::wstring foldedNames_;            // every file's name in upper case, each followed by '\n'
  std::vector<size_t> nameOffsets_;     // where each file's name starts in foldedNames_
};
