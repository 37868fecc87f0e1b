#pragma once
// Spool entries as the monitor writes them: a text file named letter +
// subject + "." + ini name in the spool folder, one path or key per line, in
// the system code page.
#include <string>
#include <string_view>
#include <vector>

using StringList = std::vector<std::wstring>;

// True when the file name belongs to this user's entries (it ends in "." + ini
// name, letter case ignored, and has a letter before that).
bool IsEntryOf(std::wstring_view fileName, std::wstring_view iniName);
// The subject between the letter and "." + ini name (for "RNetTrans.alice": "NetTrans").
std::wstring EntrySubject(std::wstring_view fileName, std::wstring_view iniName);
// Lines ended by CR LF, LF or CR; a final line end adds no empty line.
StringList SplitLines(std::wstring_view text);
// The entry's lines; false when the file cannot be read.
bool ReadEntryLines(const std::wstring& path, StringList& lines);
