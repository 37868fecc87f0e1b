#pragma once
// Conversions between the programs' UTF-16 text and the system code page
// (Shift-JIS on Japanese Windows) used by every file the suite writes.
// Convert exactly at the file boundary; never split ANSI bytes at "\".
#include <string>
#include <string_view>

std::wstring FromAnsi(std::string_view ansi);
std::string ToAnsi(std::wstring_view wide);

// True when every character survives the trip through the system code page.
bool IsAnsiRepresentable(std::wstring_view wide);
