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
// Starts the Registry Editor exporting key into file; does not wait. Always true.
bool ExportRegKey(std::wstring_view key, std::wstring_view file);
// True when the folder holds a one-letter subfolder (a drive folder).
// Folders are rooted paths ("X:\...", "\\server\share..."): any other text
// ("", "/") names no folder here, so these three touch nothing for it.
bool HasDriveFolders(std::wstring_view folder);
// Copies a backup tree without ever overwriting a file (RestoreCopy.h: no
// links followed in the source or the target, no unfinished copies);
// failures are passed over. Always true.
bool CopyFolderTree(std::wstring_view source, std::wstring_view target);
// Copies every drive folder X of the folder back to X:\ (CopyFolderTree). Always true.
bool RestoreDriveFolders(std::wstring_view folder);
