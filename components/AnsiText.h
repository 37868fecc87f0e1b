#pragma once
// Conversions between the programs' UTF-16 text and the system code page
// (Shift-JIS on Japanese Windows) used by every file the suite writes.
#include <string>
#include <string_view>

std::wstring FromAnsi(std::string_view ansi);
std::string ToAnsi(std::wstring_view wide);

// True when every character survives the trip through the system code page.
bool IsAnsiRepresentable(std::wstring_view wide);

// System upper-casing (locale aware, as CharUpper does it).
std::wstring UpperCase(std::wstring_view text);
bool SameText(std::wstring_view a, std::wstring_view b);

std::wstring Trim(std::wstring_view text);
std::wstring IncludeTrailingBackslash(std::wstring_view path);
std::wstring ExcludeTrailingBackslash(std::wstring_view path);
// Folder part including its trailing backslash, and the name after the last backslash.
std::wstring ExtractFilePath(std::wstring_view path);
std::wstring ExtractFileName(std::wstring_view path);
// Replaces the extension (from the last dot of the name part) by ext, which includes its dot.
std::wstring ChangeFileExt(std::wstring_view path, std::wstring_view ext);
