#pragma once
// The restore tool's command line for one file or folder, apart from any
// file or window:
//
//   Restore.exe /FILE "<original path>" [/AT "YYYY-MM-DD HH:MM:SS"] [/TO "<folder>"]
//
// /AT asks for the file as it was at that local time, /TO for a restore
// into that folder instead of the original place. Switches in any letter
// case, /AT and /TO in either order.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "BackupVersions.h"

// The first argument that selects this command line.
bool IsFileRestoreSwitch(std::wstring_view argument);
// "/BROWSE" in any letter case: the window "ファイルの復元" instead of a command.
bool IsBrowseSwitch(std::wstring_view argument);

struct FileRestoreRequest {
  std::wstring path;
  // The local time asked for, counted as seconds since 1601 as if it were
  // UTC (BackupVersions.h); the tool turns it into UTC by the time zone's
  // rules for that day.
  std::optional<UtcSeconds> localTime;
  std::wstring toFolder;  // empty: the original place
};

// The request of the arguments after the program's name; nothing, with the
// problem (a text for the user and the log), when they do not form one.
std::optional<FileRestoreRequest> ParseFileRestore(const std::vector<std::wstring>& arguments, std::wstring& problem);

// "YYYY-MM-DD HH:MM:SS" of a real date and time; nothing for anything else.
std::optional<UtcSeconds> ParseLocalTime(std::wstring_view text);
// The same form of such a value.
std::wstring FormatLocalTime(UtcSeconds time);
