#pragma once
// The file list of the version information window: every program and
// library file of a folder with its date, size and version strings, sorted
// by name as the list shows them.
#include <string>
#include <string_view>
#include <vector>

struct ProgramFileRow {
  std::wstring name;
  std::wstring date;            // last write, local time, the user's date and time format
  std::wstring size;            // bytes, decimal
  std::wstring productVersion;  // "ProductVersion" of the version resource
  std::wstring fileVersion;     // "FileVersion"
};

// Shown for a string that the file's version table lacks.
inline constexpr wchar_t kUnknownVersion[] = L"UnKnown";

// True for the extensions ".exe" and ".dll", in any letter case.
bool IsProgramFile(std::wstring_view fileName);

// The rows for the files of folder (with a trailing backslash): programs and
// libraries only, no folders, ordered by name without regard to case.
std::vector<ProgramFileRow> ListProgramFiles(const std::wstring& folder);
