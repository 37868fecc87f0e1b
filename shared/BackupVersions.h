#pragma once
// Previous versions of backup copies: what the copy worker keeps of a copy
// it replaces and the optimizer of a copy it would delete, so neither an
// overwrite nor a deletion destroys the only good copy. One definition of
// where they live, how they are named and which kinds keep them, for the
// worker that makes them, the retention that deletes them and the restore
// that lists them:
//
//   <user backup folder>\Versions\<the copy's path below the user backup folder>
//   with " (YYYY_MM_DD HH_MM_SS UTC)" inserted before the extension: the
//   moment the copy was displaced, in UTC, so summer time and a change of
//   time zone never reorder versions. A second version in the same second
//   gets " (2)" after the time, a third " (3)":
//
//   Versions\DR\C\Data\報告書 (2026_12_17 04_40_05 UTC).doc
//   Versions\DR\C\Data\報告書 (2026_12_17 04_40_05 UTC) (2).doc
//
// A version keeps the last-write time of its contents. Whatever lies in
// Versions without a name of this form is not a version and is never
// deleted by the retention.
//
// Pure text, no <windows.h>. userFolder arguments are a user backup folder
// with its trailing backslash (BackupLayout.h).
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ProtectedKinds.h"

// A moment in whole seconds of UTC since 1601-01-01, the epoch of the system's file times.
using UtcSeconds = long long;
inline constexpr UtcSeconds kSecondsPerMinute = 60;
inline constexpr UtcSeconds kSecondsPerDay = 86400;
// The whole seconds of a file time (100-nanosecond ticks since 1601).
UtcSeconds UtcSecondsOfFileTime(unsigned long long ticks);

// "YYYY_MM_DD HH_MM_SS", the time as a version's name carries it.
std::wstring FormatVersionTime(UtcSeconds time);
// Exactly that form of a real date and time from 1601 to 9999; nothing for anything else.
std::optional<UtcSeconds> ParseVersionTime(std::wstring_view text);

// The kinds whose copies keep versions: the folders and My Documents (DR),
// the specified files (Files), the mail store and the address book (OE),
// the user dictionary (UserDic) and the favorites (IE\Favorites). History
// and cookies change by themselves all day, and the registry exports are
// written anew each time: they are replaced without versions.
bool KeepsVersions(ProtectedKind kind);

// "Versions\", with its trailing backslash.
std::wstring VersionsFolder(std::wstring_view userFolder);

struct VersionStamp {
  UtcSeconds time = 0;
  int sequence = 1;  // 1 for the first version of its second, then 2, 3 ...
  bool operator==(const VersionStamp&) const = default;
  auto operator<=>(const VersionStamp&) const = default;
};
// The name of a version of the file fileName (a name, no folder).
std::wstring VersionName(std::wstring_view fileName, const VersionStamp& stamp);

struct ParsedVersion {
  std::wstring fileName;  // the copy's name
  VersionStamp stamp;
};
// What a name in Versions is a version of, and when it was displaced;
// nothing for a name VersionName does not make.
std::optional<ParsedVersion> ParseVersionName(std::wstring_view name);

// The folder below Versions that holds the versions of the copy at
// copyPath, with its trailing backslash; nothing for a path that is not
// strictly below the user backup folder, or lies in Versions itself.
std::optional<std::wstring> VersionFolderOf(std::wstring_view userFolder, std::wstring_view copyPath);
// The folder below Versions that mirrors the backup folder copyFolder: the
// versions of the files of its tree lie in the same tree below it. With its
// trailing backslash; nothing as for VersionFolderOf.
std::optional<std::wstring> VersionTreeOf(std::wstring_view userFolder, std::wstring_view copyFolder);
// The path of one version of that copy.
std::optional<std::wstring> VersionPathOf(std::wstring_view userFolder, std::wstring_view copyPath,
                                          const VersionStamp& stamp);
// The copy a version is of (its path below the user backup folder, outside
// Versions), and when it was displaced; nothing for a path that is not a version.
struct VersionOrigin {
  std::wstring copyPath;
  VersionStamp stamp;
};
std::optional<VersionOrigin> CopyOfVersion(std::wstring_view userFolder, std::wstring_view versionPath);

// A pattern of the system's wildcards that finds at least every version of
// fileName in its version folder ("報告書 (*"); what it finds is parsed.
std::wstring VersionSearchPattern(std::wstring_view fileName);
// The newest of the versions of fileName among the names of its version
// folder (letter case ignored); nothing when none is.
std::optional<VersionStamp> NewestVersionOf(const std::vector<std::wstring>& names, std::wstring_view fileName);
// Whether a copy displaced now becomes a version: at most one a minutes
// (0 or less: every time), counted from the file's newest version. A newest
// version later than now (the clock was put back) does not hold one back.
bool DueForVersion(const std::optional<VersionStamp>& newest, UtcSeconds now, int minutes);

// Moving a copy into Versions is a rename on the backup's volume, never a
// copy: the copy is under its own name or in Versions at every moment.
enum class MoveOutcome { Moved, NameTaken, Failed };
struct VersionMover {
  // Creates the folder with its parents; true when it exists afterwards.
  std::function<bool(const std::wstring& folder)> makeFolder;
  // Renames from to to, never over an existing file (NameTaken then).
  std::function<MoveOutcome(const std::wstring& from, const std::wstring& to)> move;
};
// Moves the copy at copyPath into Versions under the first free name for
// the moment now; the version's path, or nothing when it could not be moved
// (it is then still under its own name).
std::optional<std::wstring> MoveIntoVersions(std::wstring_view userFolder, const std::wstring& copyPath, UtcSeconds now,
                                             const VersionMover& mover);
