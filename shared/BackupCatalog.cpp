#include "BackupCatalog.h"

#include <algorithm>
#include <map>

#include "DirectoryEnumerator.h"
#include "FileSystem.h"
#include "KarumoaCommon.h"
#include "PathText.h"
#include "ScopedHandle.h"
#include "Text.h"
#include "TreeWalk.h"

namespace {

std::wstring Long(const std::wstring& path) { return ExtendedLengthPath(path); }

ULONGLONG SizeOf(DWORD high, DWORD low) { return (static_cast<ULONGLONG>(high) << 32) | low; }

// A backup never leads elsewhere: links are no copies (TreeWalk.h).
constexpr DWORD kNoCopy = FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT;

// The mirror copy at a place; nothing for a folder, a link or a missing file.
std::optional<KeptCopy> MirrorCopyAt(const BackupCopy& place) {
  WIN32_FILE_ATTRIBUTE_DATA data{};
  if (!GetFileAttributesExW(Long(place.path).c_str(), GetFileExInfoStandard, &data) ||
      (data.dwFileAttributes & kNoCopy) || IsUnfinishedCopy(ExtractFileName(place.path)))
    return std::nullopt;
  return KeptCopy{place.path, place.path, place.kind, data.ftLastWriteTime, SizeOf(data.nFileSizeHigh, data.nFileSizeLow),
                  std::nullopt};
}

void AddVersionsOf(std::wstring_view userFolder, const BackupCopy& place, std::vector<KeptCopy>& copies) {
  const std::optional<std::wstring> folder = VersionFolderOf(userFolder, place.path);
  if (!folder) return;
  const std::wstring name = ExtractFileName(place.path);
  DirectoryEntry entry;
  for (DirectoryEnumerator list(Long(*folder), VersionSearchPattern(name)); list.Next(entry);) {
    if (entry.attributes & kNoCopy) continue;
    const std::optional<ParsedVersion> parsed = ParseVersionName(entry.name);
    if (!parsed || !SameText(parsed->fileName, name)) continue;
    copies.push_back({*folder + entry.name, place.path, place.kind, entry.lastWrite, entry.size, parsed->stamp});
  }
}

UtcSeconds SecondsOf(const KeptCopy& copy) { return UtcSecondsOf(copy.lastWrite); }

// Oldest first; of the same second a version before the mirror copy, so the mirror answers ties.
bool Older(const KeptCopy& a, const KeptCopy& b) {
  const UtcSeconds ta = SecondsOf(a), tb = SecondsOf(b);
  if (ta != tb) return ta < tb;
  if (a.version.has_value() != b.version.has_value()) return a.version.has_value();
  return a.version && b.version && *a.version < *b.version;
}

void SortOldestFirst(std::vector<KeptCopy>& copies) { std::stable_sort(copies.begin(), copies.end(), Older); }

// The place of a live folder's copies: the first the layout names (a folder is never a specified file).
std::optional<BackupCopy> FolderPlace(std::wstring_view userFolder, std::wstring_view liveFolder,
                                      const LiveLocations& live) {
  for (const BackupCopy& place : BackupCopiesOf(userFolder, liveFolder, live))
    if (place.kind != ProtectedKind::SpecifiedFiles) return place;
  return std::nullopt;
}

}  // namespace

std::vector<KeptCopy> KeptCopiesOf(std::wstring_view userFolder, std::wstring_view livePath, const LiveLocations& live) {
  std::vector<KeptCopy> copies;
  for (const BackupCopy& place : BackupCopiesOf(userFolder, livePath, live)) {
    if (std::optional<KeptCopy> mirror = MirrorCopyAt(place)) copies.push_back(std::move(*mirror));
    AddVersionsOf(userFolder, place, copies);
  }
  SortOldestFirst(copies);
  return copies;
}

std::optional<KeptCopy> CopyAt(const std::vector<KeptCopy>& copies, std::optional<UtcSeconds> at) {
  std::optional<KeptCopy> chosen;
  for (const KeptCopy& copy : copies) {
    if (at && SecondsOf(copy) > *at) continue;
    if (!chosen || !Older(copy, *chosen)) chosen = copy;
  }
  return chosen;
}

std::vector<KeptFile> KeptTreeOf(std::wstring_view userFolder, std::wstring_view liveFolder, const LiveLocations& live) {
  std::map<std::wstring, KeptFile> files;  // by upper-case relative path
  const auto add = [&](const std::wstring& relative, KeptCopy copy) {
    KeptFile& file = files[UpperCase(relative)];
    if (file.relative.empty()) file.relative = relative;
    file.copies.push_back(std::move(copy));
  };
  const std::optional<BackupCopy> place = FolderPlace(userFolder, liveFolder, live);
  if (!place) return {};
  const std::wstring mirror = IncludeTrailingBackslash(place->path);
  WalkTree(mirror, TreeKind::Backup, [&](WalkedFolder& folder) {
    for (const TreeEntry& entry : folder.files)
      add(folder.relative + entry.name, {folder.path + entry.name, folder.path + entry.name, place->kind,
                                         entry.lastWrite, entry.size, std::nullopt});
    return true;
  });
  if (const std::optional<std::wstring> versions = VersionTreeOf(userFolder, place->path)) {
    WalkTree(*versions, TreeKind::Backup, [&](WalkedFolder& folder) {
      for (const TreeEntry& entry : folder.files) {
        const std::optional<ParsedVersion> parsed = ParseVersionName(entry.name);
        if (!parsed) continue;
        const std::wstring relative = folder.relative + parsed->fileName;
        add(relative, {folder.path + entry.name, mirror + relative, place->kind, entry.lastWrite, entry.size,
                       parsed->stamp});
      }
      return true;
    });
  }
  std::vector<KeptFile> tree;
  tree.reserve(files.size());
  for (auto& [key, file] : files) {
    SortOldestFirst(file.copies);
    tree.push_back(std::move(file));
  }
  return tree;
}

bool IsKeptFolder(std::wstring_view userFolder, std::wstring_view livePath, const LiveLocations& live) {
  const std::optional<BackupCopy> place = FolderPlace(userFolder, livePath, live);
  if (!place) return false;
  if (DirectoryExists(Long(place->path))) return true;
  const std::optional<std::wstring> versions = VersionTreeOf(userFolder, place->path);
  return versions && DirectoryExists(Long(*versions));
}

bool IsProtectedPath(std::wstring_view livePath, const LiveLocations& live,
                     const std::vector<std::wstring>& specifiedFolders) {
  // Any user folder will do: only the kind of the place counts here.
  const std::vector<BackupCopy> places = BackupCopiesOf(L"X:\\", livePath, live);
  if (places.empty()) return false;
  if (places.front().kind != ProtectedKind::DriveFolders) return true;
  return std::any_of(specifiedFolders.begin(), specifiedFolders.end(), [&](const std::wstring& folder) {
    return IsRootedPath(folder) && IsWithinFolder(livePath, folder);
  });
}

namespace {

// Names tried for the restore's temporary file beside its target.
constexpr int kMaxTemporaryNames = 100;

enum class Overwrite { Yes, No };

// A copy of from at to, with from's last-write time, on the disk before it returns.
bool CopyToDisk(const std::wstring& from, const std::wstring& to, Overwrite overwrite) {
  const std::wstring copy = Long(to);
  if (!CopyFileW(Long(from).c_str(), copy.c_str(), overwrite == Overwrite::No)) return false;
  // A read-only copy cannot be opened for the flush; it gets its attribute back after.
  const DWORD attributes = GetFileAttributesW(copy.c_str());
  const bool readOnly = attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY);
  if (readOnly) SetFileAttributesW(copy.c_str(), attributes & ~FILE_ATTRIBUTE_READONLY);
  bool flushed = false;
  {
    ScopedHandle file(CreateFileW(copy.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    flushed = file && FlushFileBuffers(file.Get());
  }
  if (readOnly) SetFileAttributesW(copy.c_str(), attributes);
  return flushed;
}

void DeleteQuietly(const std::wstring& path) {
  SetFileAttributesW(Long(path).c_str(), FILE_ATTRIBUTE_NORMAL);
  DeleteFileW(Long(path).c_str());
}

std::optional<DirectoryEntry> FileAt(const std::wstring& path) {
  WIN32_FILE_ATTRIBUTE_DATA data{};
  if (!GetFileAttributesExW(Long(path).c_str(), GetFileExInfoStandard, &data) ||
      (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
    return std::nullopt;
  return DirectoryEntry{ExtractFileName(path), data.dwFileAttributes, data.ftLastWriteTime,
                        SizeOf(data.nFileSizeHigh, data.nFileSizeLow)};
}

// The displaced file may lie on another volume than the backup, so it is
// first copied into the version folder under a name every walk passes over,
// then renamed (the worker's durable rename) to the mirror copy's next
// version name. The file itself stays where it is until the restore
// replaces it.
bool KeepInVersions(std::wstring_view userFolder, const KeptCopy& copy, const std::wstring& displaced, UtcSeconds now) {
  const std::optional<std::wstring> folder = VersionFolderOf(userFolder, copy.mirrorPath);
  if (!folder || !ForceDirectories(Long(*folder))) return false;
  const std::wstring temporary = TemporaryName(*folder + ExtractFileName(copy.mirrorPath));
  if (!CopyToDisk(displaced, temporary, Overwrite::Yes)) {
    DeleteQuietly(temporary);
    return false;
  }
  const VersionMover mover{[](const std::wstring& versionFolder) { return ForceDirectories(Long(versionFolder)); },
                           [&](const std::wstring&, const std::wstring& version) {
                             return MoveAsideDurably(temporary, version);
                           }};
  if (MoveIntoVersions(userFolder, copy.mirrorPath, now, mover)) return true;
  DeleteQuietly(temporary);
  return false;
}

// The copy of from in a new temporary file beside target, whose name every
// walk passes over; a file of that name there is the user's and is never
// overwritten. Its path, or nothing.
std::optional<std::wstring> CopyBeside(const std::wstring& from, const std::wstring& target) {
  for (int n = 1; n <= kMaxTemporaryNames; ++n) {
    const std::wstring temporary =
        n == 1 ? TemporaryName(target) : ChangeFileExt(TemporaryName(target), L" (" + std::to_wstring(n) + L").qv~");
    if (CopyToDisk(from, temporary, Overwrite::No)) return temporary;
    if (GetLastError() != ERROR_FILE_EXISTS && GetLastError() != ERROR_ALREADY_EXISTS) {
      DeleteQuietly(temporary);
      return std::nullopt;
    }
  }
  return std::nullopt;
}

bool ReplaceWith(const std::wstring& temporary, const std::wstring& target) {
  const DWORD attributes = GetFileAttributesW(Long(target).c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY))
    SetFileAttributesW(Long(target).c_str(), attributes & ~FILE_ATTRIBUTE_READONLY);
  return MoveFileExW(Long(temporary).c_str(), Long(target).c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != FALSE;
}

}  // namespace

bool PassesThroughLink(const std::wstring& base, const std::wstring& relative) {
  for (size_t slash = relative.find(L'\\'); slash != std::wstring::npos; slash = relative.find(L'\\', slash + 1))
    if (IsLinkOrJunction(base + relative.substr(0, slash))) return true;
  return false;
}

CopyRestore RestoreKeptCopy(std::wstring_view userFolder, const KeptCopy& copy, const std::wstring& target,
                            UtcSeconds now) {
  if (!IsRootedPath(target) || IsLinkOrJunction(target)) return CopyRestore::Failed;
  if (const std::optional<DirectoryEntry> existing = FileAt(target)) {
    if (existing->size == copy.size && SameWriteTime(copy.lastWrite, existing->lastWrite, TimeStep::Exact))
      return CopyRestore::Unchanged;
    if (!KeepInVersions(userFolder, copy, target, now)) return CopyRestore::NotKept;
  } else if (DirectoryExists(target)) {
    return CopyRestore::Failed;
  }
  const std::wstring folder = ExtractFilePath(target);
  if (!DirectoryExists(folder) && !ForceDirectories(Long(folder))) return CopyRestore::Failed;
  const std::optional<std::wstring> temporary = CopyBeside(copy.path, target);
  if (!temporary) return CopyRestore::Failed;
  if (!ReplaceWith(*temporary, target)) {
    DeleteQuietly(*temporary);
    return CopyRestore::Failed;
  }
  return CopyRestore::Restored;
}
