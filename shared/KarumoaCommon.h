#pragma once
// Small routines every program of the suite shares: the data folder, the OS
// version key, the log, the backup identity test, drive tests, file masks,
// and the copy and export helpers of the restore side and the copy worker.
// They keep no state between calls. Stored tree items are in TreePaths.h.
#include <windows.h>

#include <string>
#include <string_view>
#include <vector>

#include "BackupVersions.h"

class IniFile;

using StringList = std::vector<std::wstring>;

// AppData + "Quorvane Inc\karumoa\", always with its trailing backslash; not created here.
std::wstring GetDataFolder();
// The user's settings file: the data folder + ini name + ".ini".
std::wstring GetSettingsFileName();
// Whole seconds of UTC since 1601 of a file time, and of the time now: how
// previous versions are dated (BackupVersions.h).
UtcSeconds UtcSecondsOf(const FILETIME& time);
UtcSeconds UtcNow();
// One rename on the same volume that never replaces (NameTaken when to
// exists), written through: how a copy moves into Versions and back, for
// the copy worker, the optimizer and the restore alike. Paths past MAX_PATH work.
MoveOutcome MoveAsideDurably(const std::wstring& from, const std::wstring& to);
// "major,minor", for example "5,1".
std::wstring GetOSVersionText();
// Deletes the "*.Reg" files of a folder that passes IsBackupFolder; always true.
bool DeleteRegFiles(std::wstring_view folder);
void OpenHomePage(HWND wnd);
// True only for the letter of a fixed disk ("C" or "c"); longer texts give false.
bool IsFixedDrive(std::wstring_view letter);
// Appends "yyyy/mm/dd hh:nn:ss text" to the user's log. Throws Win32Error on I/O failure.
void WriteLog(std::wstring_view text);
// WriteLog where logging must never add a failure of its own to the one being logged.
void WriteLogQuietly(std::wstring_view text) noexcept;
// True when root (such as "D:\") carries this user's backup identity file
// (IdentityFile.h) naming this user's identity "BackID".
bool CheckBackupID(std::wstring_view root);
// True when path is non-empty, its drive answers, it exists as a folder and its
// drive root carries this user's backup identity.
bool IsBackupFolder(std::wstring_view path);
// True when the drive (letter of either case) answers a size query; no system box.
bool IsDriveReady(wchar_t letter);
// Appends the checked masks of "CLB_Tar" (or "*") and "CLB_Neg".
void ReadFileMasks(const IniFile& settings, StringList& include, StringList& exclude);
// How ExportRegKey went.
enum class RegKeyExport {
  Whole,    // the key with everything below it
  Partial,  // written without the subkeys that could not be read
  Failed,   // the key could not be read or the file not written: the previous export stays
};
// Writes the export of key (a full key path, "HKEY_CURRENT_USER\...") with
// everything below it into file, in the Registry Editor's format, read here
// without starting the editor: no window, no prompt, no process to wait for.
// The file is replaced whole. Subkeys that cannot be read are left out, as
// the editor leaves them out. problem says, for the log, what was left out
// or why nothing was written.
RegKeyExport ExportRegKey(std::wstring_view key, std::wstring_view file, std::wstring& problem);
// True when the folder holds a one-letter subfolder (a drive folder).
// Folders are rooted paths ("X:\...", "\\server\share..."): any other text
// ("", "/") names no folder here, so these three touch nothing for it.
bool HasDriveFolders(std::wstring_view folder);
// Copies a backup tree without ever overwriting a file (RestoreCopy.h: no
// links followed in the source or the target, no unfinished copies); a
// failure is passed over and the rest still copied. False when a file could
// not be copied (one already there is kept and is no failure): the user may
// not write there.
bool CopyFolderTree(std::wstring_view source, std::wstring_view target);
// Copies every drive folder X of the folder back to X:\ (CopyFolderTree);
// false when a file could not be copied.
bool RestoreDriveFolders(std::wstring_view folder);
