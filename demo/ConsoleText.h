#pragma once
// The demonstration programs print UTF-8 lines: the terminal running
// scripts/demo.sh shows them whatever code page the prefix uses.
#include <windows.h>

#include <string>

void Print(const std::wstring& text);
// A file time as local time to the millisecond, "?" when it has none.
std::wstring LocalTimeText(const FILETIME& time);
