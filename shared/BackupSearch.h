#pragma once
// The search of the local drives for this user's backups: what the monitor
// offers at the first start on a new installation of Windows, and what a
// restore starts from.
#include <string>
#include <string_view>
#include <vector>

// The backup folders (BackupLayout.h, any letter case) directly below the
// roots of C: to Z: that hold the ini name's identity file, as found
// ("E:\KarumoA", no trailing backslash), in drive order. Fixed disks are
// searched, removable disks only when ready, other drives never; no system
// box for a drive without a medium.
std::vector<std::wstring> SearchBackupFolders(std::wstring_view iniName);
