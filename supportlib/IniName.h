#pragma once
// GetINIFName's answer: the per-user base name of the suite's files.
#include <string>
#include <string_view>

// The per-user base name of the settings, log and identity files and of the
// user backup folder: the Windows user name made safe as a file name on FAT
// and NTFS alike, or the maker-key override "INIFName".
std::wstring IniBaseName();
// Characters invalid in file names or outside the system code page become "_",
// trailing dots and blanks go, device names get a "_" in front, at most 64 characters.
std::wstring SafeFileName(std::wstring_view name);
