#pragma once
// The backup destination on disk: its backup folder "karumoa\", the backup
// identity file in it (identity on line 1, OS version key on line 2), and the
// search of the local drives for backup folders.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// destination + "karumoa\", the destination with a trailing backslash added when missing.
std::wstring BackupFolderOf(std::wstring_view destination);
// The backup folder + ini name + ".BID".
std::wstring IdentityFileOf(std::wstring_view destination, std::wstring_view iniName);

// Line 1 of an identity file as the bytes on disk; nothing when the file
// cannot be read or holds no line at all (an empty file).
std::optional<std::string> ReadIdentityLine(const std::wstring& path);
// True when line 1 holds exactly the identity (byte for byte, as stored).
bool IdentityMatches(const std::string& line, std::wstring_view identity);

// Writes the two lines, replacing the file whole, and leaves it hidden and
// system. False when the file cannot be written (no backup folder, disk full).
bool SaveIdentityFile(const std::wstring& path, std::wstring_view identity, std::wstring_view osVersionKey);

// The folders "KARUMOA" (any case) directly below the roots of C: to Z: that
// hold the ini name's ".BID" file, as found ("E:\karumoa", no trailing
// backslash), in drive order. Fixed disks are searched, removable disks only
// when ready, other drives never; no system box for a drive without a medium.
std::vector<std::wstring> SearchBackupFolders(std::wstring_view iniName);
