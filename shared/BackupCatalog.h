#pragma once
// What the backup holds of a live file or folder, copy by copy: the mirror
// copy and its previous versions (BackupVersions.h), each with its own
// last-write time, found only through the layout (BackupLayout.h); which of
// them answers "as it was at" a moment; and putting one of them back.
//
// Nothing is lost by a restore: a file that would be overwritten and
// differs from what is restored is first kept in Versions, under the name
// the mirror copy's next version takes, so the restore can itself be undone.
// The restored file is written beside its place and replaces it with one
// rename, so it is never half-written.
#include <windows.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "BackupLayout.h"
#include "BackupVersions.h"

// One copy the backup keeps of a live file.
struct KeptCopy {
  std::wstring path;        // on the backup
  std::wstring mirrorPath;  // the mirror copy it is, or that it is a version of
  ProtectedKind kind = ProtectedKind::DriveFolders;
  FILETIME lastWrite{};     // its own
  ULONGLONG size = 0;
  std::optional<VersionStamp> version;  // nothing for the mirror copy
};

// The copies of the live file livePath at every place the layout keeps one
// (BackupCopiesOf), oldest first by their own last-write times. Empty for a
// file the backup holds nothing of.
std::vector<KeptCopy> KeptCopiesOf(std::wstring_view userFolder, std::wstring_view livePath, const LiveLocations& live);

// The copy that answers "as it was at" the moment at (whole seconds of UTC):
// the newest whose own last-write time is not after it; without a moment the
// newest of all. Of two copies with the same time the mirror copy answers.
// Nothing when every copy is later, or there is none.
std::optional<KeptCopy> CopyAt(const std::vector<KeptCopy>& copies, std::optional<UtcSeconds> at);

// A file below a kept folder, by its path below that folder ("Sub\a.txt").
struct KeptFile {
  std::wstring relative;
  std::vector<KeptCopy> copies;  // oldest first
};
// Every file below the live folder liveFolder that the backup holds a copy
// of: in the mirror's tree, and in its tree of versions (so files deleted at
// their source and removed from the mirror are found too). In the order of
// their relative paths, letter case ignored.
std::vector<KeptFile> KeptTreeOf(std::wstring_view userFolder, std::wstring_view liveFolder, const LiveLocations& live);

// Whether the backup holds livePath as a folder: its mirror folder or its tree of versions exists.
bool IsKeptFolder(std::wstring_view userFolder, std::wstring_view livePath, const LiveLocations& live);

// Whether the user protects livePath: a specified file, a place in one of
// the areas the layout mirrors (My Documents, mail, browser, dictionary), or
// a path in one of the specified folders (whole paths, letter case ignored).
bool IsProtectedPath(std::wstring_view livePath, const LiveLocations& live,
                     const std::vector<std::wstring>& specifiedFolders);

// Whether a folder between base (with its trailing backslash) and the file at
// relative below it is a link or junction: a restore of a tree writes
// nothing through one, as the item routines do not.
bool PassesThroughLink(const std::wstring& base, const std::wstring& relative);

enum class CopyRestore {
  Restored,   // the copy is in place
  Unchanged,  // the file there already is that copy (same size and time): nothing was written
  NotKept,    // the file there differs and could not be kept in Versions: it is left as it was
  Failed,     // the copy could not be written: the file there is as it was
};
// Puts copy back as target (a file path), making its folder when missing.
// A different file at target is kept in Versions first, dated now.
CopyRestore RestoreKeptCopy(std::wstring_view userFolder, const KeptCopy& copy, const std::wstring& target,
                            UtcSeconds now);
