#include "DirectoryEnumerator.h"

#include "PathText.h"

DirectoryEnumerator::DirectoryEnumerator(std::wstring_view folder, std::wstring_view pattern, Listing listing)
    : listing_(listing) {
  // An empty path would list the current drive's root.
  if (folder.empty()) return;
  const std::wstring search = IncludeTrailingBackslash(folder) + std::wstring(pattern);
  // Basic information (no short names) and large fetches: the fastest form of the listing.
  const FINDEX_SEARCH_OPS searchOperation =
      listing == Listing::FoldersOnly ? FindExSearchLimitToDirectories : FindExSearchNameMatch;
  find_ = ScopedFindHandle(
      FindFirstFileExW(search.c_str(), FindExInfoBasic, &data_, searchOperation, nullptr, FIND_FIRST_EX_LARGE_FETCH));
  pending_ = static_cast<bool>(find_);
}

// FindExSearchLimitToDirectories is only a hint to the file system: files
// may still come and are passed over here.
bool DirectoryEnumerator::Accepts() const {
  const std::wstring_view name = data_.cFileName;
  if (name == L"." || name == L"..") return false;
  const bool folder = data_.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY;
  if (folder && (data_.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)) return false;
  return folder || listing_ == Listing::All;
}

bool DirectoryEnumerator::Next(DirectoryEntry& entry) {
  while (pending_) {
    const bool accepted = Accepts();
    if (accepted) {
      entry.name = data_.cFileName;
      entry.attributes = data_.dwFileAttributes;
      entry.lastWrite = data_.ftLastWriteTime;
      entry.size = (static_cast<ULONGLONG>(data_.nFileSizeHigh) << 32) | data_.nFileSizeLow;
    }
    pending_ = FindNextFileW(find_.Get(), &data_) != FALSE;
    if (!pending_) find_.Reset();
    if (accepted) return true;
  }
  return false;
}
