#pragma once
// The entries of one folder, one after the other, as the file system lists
// them; "." and ".." are never returned.
//
// Links and junctions to folders (reparse points) are left out of every
// listing: a walk built on this enumerator never goes through one. A link
// leading back into the tree would make the walk endless, and the copy
// worker, the folder tree and the size count must agree on what a tree
// holds. Links to files are listed like files.
//
// The search handle closes when the enumerator goes, whatever way the caller
// leaves its loop (break, return, an exception):
//
//   DirectoryEntry entry;
//   for (DirectoryEnumerator list(folder); list.Next(entry);) ...
#include <windows.h>

#include <string>
#include <string_view>

#include "ScopedHandle.h"

struct DirectoryEntry {
  std::wstring name;
  DWORD attributes = 0;
  FILETIME lastWrite{};
  ULONGLONG size = 0;

  bool IsFolder() const { return (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0; }
};

class DirectoryEnumerator {
 public:
  enum class Listing { All, FoldersOnly };

  // folder with or without its trailing backslash; pattern as the system
  // matches it ("*", "*.Reg"). A folder that cannot be listed, and an empty
  // path, have no entries.
  explicit DirectoryEnumerator(std::wstring_view folder, std::wstring_view pattern = L"*",
                               Listing listing = Listing::All);

  // The next entry; false when there is none left.
  bool Next(DirectoryEntry& entry);

 private:
  bool Accepts() const;

  Listing listing_;
  WIN32_FIND_DATAW data_{};
  ScopedFindHandle find_;
  bool pending_ = false;  // data_ holds an entry not yet returned
};
