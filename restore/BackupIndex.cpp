/*
 * Holds a sorted list of the files a backup keeps and answers folder listings, whole-subtree
 * queries and name searches from memory. Build collects the copies place by place, sorts by place
 * and then path, and only then derives the folded names, so positions agree between files_ and
 * nameOffsets_. RangeBelow and LowerBound turn a folder into a range of positions by binary
 * search; List and FilesBelow read that range, while Search scans the folded names. Results point
 * into files_, so they last only as long as the index they came from.
 */
#include "BackupIndex.h"

#include <algorithm>

#include "BackupCatalog.h"
#include "PathText.h"
#include "Text.h"

namespace {

constexpr wchar_t kMyDocuments[] = L"マイドキュメント";
constexpr wchar_t kSpecifiedFiles[] = L"指定ファイル";
constexpr wchar_t kMail[] = L"メール";
constexpr wchar_t kFavorites[] = L"お気に入り";

// Ordinal order with letter case ignored, as the file system compares names.
int ComparePaths(std::wstring_view a, std::wstring_view b) {
  // CompareStringOrdinal answers 1, 2 or 3 for before, equal and after; taking away CSTR_EQUAL (2)
  // gives the usual negative, zero or positive result.
  return CompareStringOrdinal(a.data(), static_cast<int>(a.size()), b.data(), static_cast<int>(b.size()), TRUE) -
         CSTR_EQUAL;
}

// Paths below a folder sort before its path followed by the highest character.
std::wstring PastFolder(std::wstring_view folderWithSlash) { return std::wstring(folderWithSlash) + wchar_t(0xFFFF); }

// Needs at least one copy, with the newest last, because back() supplies the size and time shown.
IndexedFile Summary(std::wstring livePath, size_t place, const std::vector<KeptCopy>& copies) {
  const KeptCopy& newest = copies.back();
  IndexedFile file;
  file.livePath = std::move(livePath);
  file.place = place;
  file.size = newest.size;
  file.lastWrite = newest.lastWrite;
  file.copies = copies.size();
  // A copy without a version is the mirror copy, so one such copy is enough to count the source as
  // present.
  file.deletedAtSource = std::none_of(copies.begin(), copies.end(), [](const KeptCopy& c) { return !c.version; });
  return file;
}

}  // namespace

// The view points into livePath and must not outlive this IndexedFile. A path without a backslash
// is returned whole.
std::wstring_view IndexedFile::Name() const {
  const size_t slash = livePath.rfind(L'\\');
  return std::wstring_view(livePath).substr(slash == std::wstring::npos ? 0 : slash + 1);
}

std::wstring_view IndexedFile::Folder() const {
  const size_t slash = livePath.rfind(L'\\');
  return std::wstring_view(livePath).substr(0, slash == std::wstring::npos ? 0 : slash);
}

std::vector<BrowsePlace> BrowsePlacesOf(const LiveLocations& live, const std::vector<std::wstring>& specifiedFolders) {
  std::vector<BrowsePlace> places;
  if (!live.myDocuments.empty()) places.push_back({kMyDocuments, ExcludeTrailingBackslash(live.myDocuments)});
  for (const std::wstring& folder : specifiedFolders)
    places.push_back({ExcludeTrailingBackslash(folder), ExcludeTrailingBackslash(folder)});
  // The empty folder marks this place as a list of single files; Build, RangeBelow and List each
  // treat it separately.
  if (!live.specifiedFiles.empty()) places.push_back({kSpecifiedFiles, L""});
  if (!live.mailStore.empty()) places.push_back({kMail, ExcludeTrailingBackslash(live.mailStore)});
  if (!live.favorites.empty()) places.push_back({kFavorites, ExcludeTrailingBackslash(live.favorites)});
  return places;
}

BackupIndex BackupIndex::Build(std::wstring_view userFolder, const std::vector<BrowsePlace>& places,
                               const LiveLocations& live, const std::function<bool()>& goOn) {
  BackupIndex index;
  for (size_t place = 0; place < places.size(); ++place) {
    if (goOn && !goOn()) break;
    const std::wstring& folder = places[place].liveFolder;
    if (folder.empty()) {
      for (const std::wstring& path : live.specifiedFiles) {
        // A specified file with no copy in the backup gets no entry, which also keeps Summary from
        // reading an empty list.
        const std::vector<KeptCopy> copies = KeptCopiesOf(userFolder, path, live);
        if (!copies.empty()) index.files_.push_back(Summary(path, place, copies));
      }
      continue;
    }
    const std::wstring base = IncludeTrailingBackslash(folder);
    for (const KeptFile& file : KeptTreeOf(userFolder, folder, live))
      index.files_.push_back(Summary(base + file.relative, place, file.copies));
  }
  // Every binary search below relies on this order, so LowerBound has to compare with the same
  // ComparePaths.
  std::stable_sort(index.files_.begin(), index.files_.end(), [](const IndexedFile& a, const IndexedFile& b) {
    return a.place != b.place ? a.place < b.place : ComparePaths(a.livePath, b.livePath) < 0;
  });
  index.nameOffsets_.reserve(index.files_.size());
  for (const IndexedFile& file : index.files_) {
    // Taken after the sort, so entry i belongs to files_[i]. Names a.txt and b.doc give
    // "A.TXT\nB.DOC\n" with offsets 0 and 6.
    index.nameOffsets_.push_back(index.foldedNames_.size());
    index.foldedNames_ += UpperCase(file.Name());
    index.foldedNames_ += L'\n';
  }
  return index;
}

std::pair<size_t, size_t> BackupIndex::RangeBelow(size_t place, std::wstring_view liveFolder) const {
  const auto placeBegin = std::lower_bound(files_.begin(), files_.end(), place,
                                           [](const IndexedFile& f, size_t p) { return f.place < p; });
  const auto placeEnd = std::upper_bound(placeBegin, files_.end(), place,
                                         [](size_t p, const IndexedFile& f) { return p < f.place; });
  if (liveFolder.empty()) return {placeBegin - files_.begin(), placeEnd - files_.begin()};
  // The closing backslash keeps neighbours out: for C:\Docs the range covers paths starting with
  // "C:\Docs\", not those in C:\Docs2.
  const std::wstring prefix = IncludeTrailingBackslash(liveFolder);
  const size_t first = LowerBound(placeBegin - files_.begin(), placeEnd - files_.begin(), prefix);
  return {first, LowerBound(first, placeEnd - files_.begin(), PastFolder(prefix))};
}

size_t BackupIndex::LowerBound(size_t first, size_t last, std::wstring_view path) const {
  return std::lower_bound(files_.begin() + first, files_.begin() + last, path,
                          [](const IndexedFile& f, std::wstring_view p) { return ComparePaths(f.livePath, p) < 0; }) -
         files_.begin();
}

BackupIndex::Listing BackupIndex::List(size_t place, std::wstring_view liveFolder) const {
  Listing listing;
  const auto [first, last] = RangeBelow(place, liveFolder);
  // The position in each path where the part below the folder begins: 8 for C:\Docs, counting the
  // added backslash.
  const size_t skip = liveFolder.empty() ? 0 : IncludeTrailingBackslash(liveFolder).size();
  for (size_t i = first; i < last;) {
    const std::wstring_view path = files_[i].livePath;
    const size_t slash = path.find(L'\\', skip);
    if (liveFolder.empty() || slash == std::wstring_view::npos) {
      listing.files.push_back(&files_[i++]);
      continue;
    }
    // The files of a subfolder lie next to each other in path order: one step over them all.
    listing.folders.emplace_back(path.substr(skip, slash - skip));
    // After C:\Docs\A\x.txt the search goes on behind everything under C:\Docs\A\, so each
    // subfolder is named once and costs one binary search, however many files it holds.
    i = LowerBound(i, last, PastFolder(path.substr(0, slash + 1)));
  }
  // Path order puts "A2\\" before "A\\"; the list shows names in order.
  std::sort(listing.folders.begin(), listing.folders.end(),
            [](const std::wstring& a, const std::wstring& b) { return ComparePaths(a, b) < 0; });
  // Matters for a place without a folder, where files of many folders are mixed; equal names stay
  // in path order because the sort is stable.
  std::stable_sort(listing.files.begin(), listing.files.end(),
                   [](const IndexedFile* a, const IndexedFile* b) { return ComparePaths(a->Name(), b->Name()) < 0; });
  return listing;
}

std::vector<const IndexedFile*> BackupIndex::FilesBelow(size_t place, std::wstring_view liveFolder) const {
  const auto [first, last] = RangeBelow(place, liveFolder);
  std::vector<const IndexedFile*> files;
  for (size_t i = first; i < last; ++i) files.push_back(&files_[i]);
  return files;
}

std::vector<const IndexedFile*> BackupIndex::Search(std::wstring_view part, size_t limit) const {
  std::vector<const IndexedFile*> found;
  // An empty part would match at every position.
  if (part.empty()) return found;
  const std::wstring folded = UpperCase(part);
  // The line break separates the names, so a part containing one could match across two files.
  if (folded.find(L'\n') != std::wstring::npos) return found;
  // One scan over all names; a hit skips to the next name.
  for (size_t at = foldedNames_.find(folded); at != std::wstring::npos && found.size() < limit;) {
    // The last offset not beyond the hit names the file: with offsets 0 and 6, a hit at 7 gives
    // upper_bound 2, less 1, so file 1.
    const size_t file = std::upper_bound(nameOffsets_.begin(), nameOffsets_.end(), at) - nameOffsets_.begin() - 1;
    found.push_back(&files_[file]);
    // Going on at the next name's start lists a file once even when its name holds the part twice.
    const size_t next = file + 1 < nameOffsets_.size() ? nameOffsets_[file + 1] : foldedNames_.size();
    at = foldedNames_.find(folded, next);
  }
  return found;
}
