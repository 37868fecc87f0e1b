/*
 * Builds the rows of a folder's file list as ready-made display text. ListProgramFiles walks the
 * folder, keeps the names IsProgramFile accepts, formats date and size, adds the version strings
 * and sorts the result. A file whose date or version can't be read still gets its row, with those
 * cells left empty or marked as unknown.
 */
#include "ProgramFiles.h"

#include <windows.h>

#include <algorithm>
#include <cwctype>

#include "DirectoryEnumerator.h"
#include "FileVersionInfo.h"

namespace {

// Works from the last dot and keeps it in the result: "Setup.EXE" gives ".exe", "a.dll.bak" gives
// ".bak", and a name without a dot gives an empty string.
std::wstring LowerExtension(std::wstring_view fileName) {
  const size_t dot = fileName.rfind(L'.');
  if (dot == std::wstring_view::npos) return {};
  std::wstring extension(fileName.substr(dot));
  for (wchar_t& c : extension) c = static_cast<wchar_t>(std::towlower(c));
  return extension;
}

// The two version cells: empty without a string table, "UnKnown" for a string the table lacks.
void ReadVersions(const std::wstring& path, ProgramFileRow& row) {
  const FileVersionInfo info(path);
  if (!info.HasStringTable()) return;
  row.productVersion = info.String(L"ProductVersion").value_or(kUnknownVersion);
  row.fileVersion = info.String(L"FileVersion").value_or(kUnknownVersion);
}

// A strict "less than", as the sort requires: equal names are not before each other. A failed
// comparison returns 0 and so also counts as not before.
bool NameBefore(const ProgramFileRow& a, const ProgramFileRow& b) {
  // The list view's own sort order: the user's locale, letter case ignored.
  return CompareStringW(LOCALE_USER_DEFAULT, NORM_IGNORECASE, a.name.c_str(), static_cast<int>(a.name.size()),
                        b.name.c_str(), static_cast<int>(b.name.size())) == CSTR_LESS_THAN;
}

// Local time in the user's short date and long time format.
std::wstring FormatFileTime(const FILETIME& lastWrite) {
  FILETIME local{};
  SYSTEMTIME time{};
  // A time that can't be converted yields an empty date cell rather than an error.
  if (!FileTimeToLocalFileTime(&lastWrite, &local) || !FileTimeToSystemTime(&local, &time)) return {};
  wchar_t date[64] = {};
  wchar_t clock[64] = {};
  GetDateFormatW(LOCALE_USER_DEFAULT, DATE_SHORTDATE, &time, nullptr, date, ARRAYSIZE(date));
  GetTimeFormatW(LOCALE_USER_DEFAULT, 0, &time, nullptr, clock, ARRAYSIZE(clock));
  return std::wstring(date) + L" " + clock;
}

}  // namespace

bool IsProgramFile(std::wstring_view fileName) {
  const std::wstring extension = LowerExtension(fileName);
  return extension == L".exe" || extension == L".dll";
}

std::vector<ProgramFileRow> ListProgramFiles(const std::wstring& folder) {
  std::vector<ProgramFileRow> rows;
  DirectoryEntry entry;
  for (DirectoryEnumerator list(folder); list.Next(entry);) {
    if (entry.IsFolder() || !IsProgramFile(entry.name)) continue;
    // A new row for each file matters, because ReadVersions returns early without touching the
    // cells when there is no string table; a reused row would show the previous file's versions.
    ProgramFileRow row;
    row.name = entry.name;
    row.date = FormatFileTime(entry.lastWrite);
    row.size = std::to_wstring(entry.size);
    // Folder and name are joined without a separator, so the folder must already end in a
    // backslash.
    ReadVersions(folder + row.name, row);
    rows.push_back(std::move(row));
  }
  // Names that compare equal keep the order in which the folder listed them.
  std::stable_sort(rows.begin(), rows.end(), NameBefore);
  return rows;
}
