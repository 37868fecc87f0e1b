/*
 * Brings a user's backup folder in line with the selection by removing copies, never by making
 * them. OptimizeItem tells the pruner the kind, then picks the routine for it; that routine lists
 * folders through BackupFileSystem and leaves each removal to BackupPruner. There a path has to
 * pass MayDelete before a file reaches Discard, which deletes it or moves it into Versions.
 * Discard decides by the time given to KeepVersions and the kind given to SetKind, so both calls
 * have to come before the removals they are meant for.
 */
#include "Optimize.h"

#include <windows.h>

#include <algorithm>

#include "BackupLayout.h"
#include "CommaText.h"
#include "FileSystem.h"
#include "KarumoaCommon.h"
#include "LookupNames.h"
#include "PathText.h"
#include "Text.h"
#include "TreeWalk.h"

namespace {

// Ignores case and matches at any position, not just at the start; an empty part is found in every
// text.
bool ContainsText(std::wstring_view text, std::wstring_view part) {
  return UpperCase(text).find(UpperCase(part)) != std::wstring::npos;
}

bool AnyContains(const StringList& paths, std::wstring_view part) {
  return std::any_of(paths.begin(), paths.end(), [&](const std::wstring& path) { return ContainsText(path, part); });
}

// The folder lies inside one of the paths (each ending in a backslash).
bool BelowAny(const StringList& paths, std::wstring_view folder) {
  // The added backslashes make the match end at a whole name: "C:\DATA\" is no prefix of
  // "C:\DATABASE\", though "C:\DATA" would be one.
  const std::wstring inner = UpperCase(IncludeTrailingBackslash(folder));
  return std::any_of(paths.begin(), paths.end(), [&](const std::wstring& path) {
    const std::wstring outer = UpperCase(IncludeTrailingBackslash(path));
    // Strictly longer, so a folder is not below itself; PruneToChecked then handles a checked
    // folder itself through its substring test.
    return inner.size() > outer.size() && inner.compare(0, outer.size(), outer) == 0;
  });
}

class Win32BackupFileSystem final : public BackupFileSystem {
 public:
  // Everything the walk lists of the folder, unfinished copies too: they
  // have no source, and go like any copy whose source is gone.
  std::vector<BackupEntry> List(const std::wstring& folder) override {
    std::vector<BackupEntry> entries;
    for (const TreeEntry& entry : ListTreeFolder(folder, TreeKind::Live))
      entries.push_back({entry.name, entry.folder, (entry.attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0});
    return entries;
  }
  bool IsLink(const std::wstring& path) override {
    // MayDelete passes the user folder with its trailing backslash; it is taken off so that the
    // query names the folder entry itself.
    const DWORD attributes = GetFileAttributesW(ExcludeTrailingBackslash(path).c_str());
    // The failure value has all bits set, so without the first test a missing path would look like
    // a link.
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT);
  }
  // The leading "::" is needed: inside the class the plain name would find this method and call it
  // without end.
  bool FileExists(const std::wstring& path) override { return ::FileExists(path); }
  bool FolderExists(const std::wstring& path) override { return DirectoryExists(path); }
  bool PathExists(const std::wstring& path) override {
    // True for files and folders alike, so a copied file stays even if its name now belongs to a
    // folder at the source.
    return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
  }
  bool RemoveFile(const std::wstring& path) override {
    // DeleteFileW refuses a read-only file, so the attribute goes first. The result of the reset
    // is ignored; the deletion's own result counts.
    SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
    return DeleteFileW(path.c_str()) != FALSE;
  }
  bool RemoveFolder(const std::wstring& path) override {
    SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
    return RemoveDirectoryW(ExcludeTrailingBackslash(path).c_str()) != FALSE;
  }
  bool MakeFolder(const std::wstring& path) override { return ForceDirectories(ExtendedLengthPath(path)); }
  MoveOutcome MoveAside(const std::wstring& from, const std::wstring& to) override {
    return MoveAsideDurably(from, to);
  }
};

}  // namespace

BackupFileSystem& SystemBackupFileSystem() {
  // Made at the first call and kept until the program ends, so a pruner can hold the reference for
  // as long as it likes.
  static Win32BackupFileSystem files;
  return files;
}

// The file system is held by reference and must outlive the pruner. The stored user folder ends in
// a backslash, which MayDelete needs for its prefix test.
BackupPruner::BackupPruner(BackupFileSystem& files, std::wstring userFolder, std::function<void()> letMessagesRun)
    : files_(files), userFolder_(IncludeTrailingBackslash(userFolder)), letMessagesRun_(std::move(letMessagesRun)) {}

bool BackupPruner::MayDelete(const std::wstring& path) {
  // A drive root such as "C:\" has three characters, so the minimum of four rules out a root or an
  // empty user folder. A path no longer than the user folder cannot lie below it.
  if (userFolder_.size() < 4 || path.size() <= userFolder_.size() || !SameText(path.substr(0, userFolder_.size()), userFolder_))
    return false;
  // Without this, a folder passed as "Mail\" would end in an empty component and be refused below.
  const std::wstring rest = ExcludeTrailingBackslash(path.substr(userFolder_.size()));
  // A slash also separates folders in Win32 paths, but the split below sees only backslashes; a
  // colon can name a stream of a file.
  if (rest.empty() || rest.find_first_of(L"/:") != std::wstring::npos) return false;
  if (files_.IsLink(userFolder_)) return false;
  std::wstring walked = userFolder_;
  size_t start = 0;
  // With rest "Mail\a.dbx" (10 characters) the first round takes "Mail" and sets start to 5; the
  // second finds no backslash, takes "a.dbx" up to 10 and sets start to 11, which ends the loop.
  while (start <= rest.size()) {
    const size_t end = std::min(rest.find(L'\\', start), rest.size());
    const std::wstring component = rest.substr(start, end - start);
    if (component.empty() || component == L"." || component == L"..") return false;
    walked += component;
    // Tested at each level, because a link anywhere on the way would lead the deletion out of the
    // user folder.
    if (files_.IsLink(walked)) return false;
    walked += L'\\';
    start = end + 1;
  }
  return true;
}

void BackupPruner::KeepVersions(UtcSeconds now) { versionsAt_ = now; }

// Discard does no path check of its own, so the order matters: it runs only after MayDelete has
// agreed.
bool BackupPruner::RemoveFile(const std::wstring& path) { return MayDelete(path) && Discard(path); }

bool BackupPruner::Discard(const std::wstring& path) {
  // A missing time, a missing kind or a kind without versions each leads to plain deletion. The
  // kind is read only once it is known to be set.
  if (!versionsAt_ || !kind_ || !KeepsVersions(*kind_)) return files_.RemoveFile(path);
  const VersionMover mover{[this](const std::wstring& folder) { return files_.MakeFolder(folder); },
                           [this](const std::wstring& from, const std::wstring& to) {
                             return files_.MoveAside(from, to);
                           }};
  // A move that gives no result is reported as false and not followed by a deletion here.
  return MoveIntoVersions(userFolder_, path, *versionsAt_, mover).has_value();
}

bool BackupPruner::DeleteTree(const std::wstring& path) {
  if (!MayDelete(path)) return false;
  const std::wstring folder = IncludeTrailingBackslash(path);
  bool all = true;
  // The list is a finished copy, so removing entries during the loop does not disturb it.
  for (const BackupEntry& entry : files_.List(folder)) {
    const std::wstring inner = folder + entry.name;
    if (entry.link) all = false;  // neither followed nor removed
    else if (entry.folder) all = DeleteTree(inner) && all;
    else all = Discard(inner) && all;
    Walked();
  }
  // Files moved into Versions count as gone, so their emptied folder is removed too.
  return all && files_.RemoveFolder(path);
}

// A source that is not known (an empty location) is not a source that is gone: nothing is deleted.
void BackupPruner::MirrorPrune(const std::wstring& backup, const std::wstring& source) {
  const std::wstring from = IncludeTrailingBackslash(backup);
  const std::wstring at = IncludeTrailingBackslash(source);
  if (source.empty() || !MayDelete(from)) return;
  for (const BackupEntry& entry : files_.List(from)) {
    // Links are passed over before the folder test, so the walk never enters one.
    if (entry.link) continue;
    if (entry.folder) {
      // A name that is now a file at the source fails this test as well, and the copied folder
      // goes.
      if (files_.FolderExists(at + entry.name)) MirrorPrune(from + entry.name, at + entry.name);
      else DeleteTree(from + entry.name);
    } else if (!files_.PathExists(at + entry.name)) {
      RemoveFile(from + entry.name);
    }
    Walked();
  }
}

void BackupPruner::PruneToChecked(const std::wstring& backup, const std::wstring& source, const StringList& checkedPaths) {
  const std::wstring from = IncludeTrailingBackslash(backup);
  const std::wstring at = IncludeTrailingBackslash(source);
  if (source.empty() || !MayDelete(from)) return;
  for (const BackupEntry& entry : files_.List(from)) {
    if (entry.link) continue;
    if (entry.folder) {
      // With "C:\Docs\Work\" checked, "C:\Docs" and "C:\Docs\Work" are parts of that text and are
      // walked. "C:\Docs\Work\Old" is longer than it, so only BelowAny can keep it. "C:\Temp"
      // matches neither way and its copy is deleted.
      const std::wstring sourceFolder = at + entry.name;
      // Inside a checked folder every subfolder is protected, listed in the tree or not: kept while it exists.
      // Elsewhere a substring test: a checked "Data2" keeps its sibling "Data" to be walked, not deleted.
      const bool walk = BelowAny(checkedPaths, sourceFolder) ? files_.FolderExists(sourceFolder)
                                                             : AnyContains(checkedPaths, sourceFolder);
      if (walk) PruneToChecked(from + entry.name, sourceFolder, checkedPaths);
      else DeleteTree(from + entry.name);
    } else if (!files_.PathExists(at + entry.name)) {
      RemoveFile(from + entry.name);
    }
    Walked();
  }
}

void BackupPruner::DeleteFilesIn(const std::wstring& folder) {
  const std::wstring from = IncludeTrailingBackslash(folder);
  if (!MayDelete(from)) return;
  for (const BackupEntry& entry : files_.List(from)) {
    // The source is not consulted: files that still exist there lose their copies too.
    if (!entry.folder && !entry.link) RemoveFile(from + entry.name);
    Walked();
  }
}

void BackupPruner::Walked() {
  // The callback is optional, and calling an empty std::function would throw.
  if (letMessagesRun_) letMessagesRun_();
}

void OptimizeMail(const std::wstring& folder, const StringList& mailFiles, BackupPruner& pruner, BackupFileSystem& files) {
  const std::wstring from = IncludeTrailingBackslash(folder);
  for (const BackupEntry& entry : files.List(from)) {
    // Names are compared without their folder. With an empty list nothing counts as listed, and
    // everything but links goes.
    const bool listed = std::any_of(mailFiles.begin(), mailFiles.end(),
                                    [&](const std::wstring& name) { return SameText(name, entry.name); });
    if (listed || entry.link) continue;
    if (entry.folder) pruner.DeleteTree(from + entry.name);
    else pruner.RemoveFile(from + entry.name);
  }
}

// A copy in "Files\\" stays while a specified file of its name does (BackupLayout.h).
void OptimizeFiles(const OptimizeSelection& selection, BackupPruner& pruner, BackupFileSystem& files) {
  LiveLocations live;
  live.specifiedFiles = selection.specifiedFiles;
  const std::wstring area = SpecifiedFilesFolder(selection.userFolder);
  for (const BackupEntry& entry : files.List(area)) {
    // An empty livePath means that no specified file accounts for this copy.
    if (entry.link || !LiveOriginOf(selection.userFolder, area + entry.name, live).livePath.empty()) continue;
    if (entry.folder) pruner.DeleteTree(area + entry.name);
    else pruner.RemoveFile(area + entry.name);
  }
}

// The folder area holds a folder per drive and one for My Documents; the
// layout says which live folder each stands for (BackupLayout.h).
void OptimizeFolders(const OptimizeSelection& selection, BackupPruner& pruner, BackupFileSystem& files) {
  const StringList area = SplitCommaText(selection.backupFolderText(InfoOf(ProtectedKind::DriveFolders).backupCode));
  // Without a known folder area there is nothing to compare, so nothing is deleted.
  if (area.empty() || area[0].empty()) return;
  const std::wstring folderArea = IncludeTrailingBackslash(area[0]);
  LiveLocations live;
  live.myDocuments = ExcludeTrailingBackslash(selection.regFolder(Lookup::kMyDocuments));
  for (const BackupEntry& entry : files.List(folderArea)) {
    // Files lying directly in the area are left alone.
    if (!entry.folder || entry.link) continue;
    const std::wstring backup = folderArea + entry.name;
    const std::wstring source = LiveOriginOf(selection.userFolder, backup, live).livePath;
    if (source.empty()) continue;  // neither a drive's folder nor My Documents'
    // One checked path containing the source is enough for a walk; with none, the whole copy goes.
    if (AnyContains(selection.checkedPaths, source)) pruner.PruneToChecked(backup, source, selection.checkedPaths);
    else pruner.DeleteTree(backup);
  }
  // Only some subfolders of a partly checked folder are protected: its own files go.
  for (const std::wstring& path : selection.partialPaths) {
    const std::vector<BackupCopy> copies = BackupCopiesOf(selection.userFolder, path, live);
    // There may be no copy, and front() needs a list that is not empty.
    if (!copies.empty()) pruner.DeleteFilesIn(copies.front().path);
  }
}

namespace {

// The live folder a selected browser item's backup mirrors.
const wchar_t* BrowserFolderOf(ProtectedKind kind) {
  switch (kind) {
    case ProtectedKind::Favorites: return Lookup::kFavorites;
    case ProtectedKind::History: return Lookup::kHistory;
    case ProtectedKind::Cookies: return Lookup::kCookies;
    default: return nullptr;
  }
}

}  // namespace

bool OptimizeItem(ProtectedKind kind, const OptimizeSelection& selection, BackupPruner& pruner,
                  BackupFileSystem& files) {
  // Has to come before any removal, since Discard looks at the kind; otherwise the previous item's
  // kind would still apply.
  pruner.SetKind(kind);
  if (kind == ProtectedKind::SpecifiedFiles) {
    OptimizeFiles(selection, pruner, files);
    return true;
  }
  if (kind == ProtectedKind::MyDocuments || kind == ProtectedKind::DriveFolders) {
    OptimizeFolders(selection, pruner, files);
    return true;
  }
  // The first field is the folder; for the registry exports the second is the file name, so "X,Y"
  // becomes "X\Y".
  const StringList items = SplitCommaText(selection.backupFolderText(InfoOf(kind).backupCode));
  if (items.empty() || items[0].empty()) return true;
  // The registry exports are files; the other items' backups are folders.
  const bool isFile = kind == ProtectedKind::Accounts || kind == ProtectedKind::Rules;
  if (isFile && items.size() < 2) return true;
  const std::wstring backup = isFile ? IncludeTrailingBackslash(items[0]) + items[1] : items[0];
  // A backup that does not exist leaves nothing to remove and counts as success.
  if (isFile ? !files.FileExists(backup) : !files.FolderExists(backup)) return true;

  // A selected item that is neither the mail store nor a browser folder is left untouched, because
  // BrowserFolderOf returns null for it.
  if (selection.isItemSelected(kind)) {
    if (kind == ProtectedKind::MailStore) OptimizeMail(backup, selection.mailFiles, pruner, files);
    else if (const wchar_t* folder = BrowserFolderOf(kind)) pruner.MirrorPrune(backup, selection.regFolder(folder));
    return true;
  }
  // The address book's backup is its folder: an unselected one goes as a whole, like the mail store's.
  return isFile ? pruner.RemoveFile(backup) : pruner.DeleteTree(backup);
}
