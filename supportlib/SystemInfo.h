#pragma once
// Facts of this machine the library reports: the Windows version and the
// space a backup may take on a drive.
#include <string_view>

// The real Windows version (not the one a manifest pretends), or the
// maker-key override "OSVersion" given as "major,minor".
void OsVersion(int& major, int& minor);

// The ceiling for a drive's used space up to which backups may fill it: a
// share of the drive's total size. The planner (GetBackupPossibleSize) keeps
// 10 % of the drive free; the worker's hard limit (GetBackupPossibleSizeEx)
// keeps 5 %, so a plan that fits never trips the worker's check at once.
// Overrides: "BackupShare" and "BackupShareEx" (percent, 1-100). 0 for a
// drive that does not answer.
inline constexpr int kBackupSharePercent = 90;
inline constexpr int kBackupShareExPercent = 95;
long long BackupPossibleSize(wchar_t driveLetter, bool extended);
