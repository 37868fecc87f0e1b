#pragma once
// Where the active Japanese input method keeps its user dictionary. Nothing
// is cached and nothing is written: every call reads the keyboard layouts and
// the registry afresh.
#include <string>
#include <string_view>

// True when the active input method is one of the standard Microsoft IMEs.
bool IsStandardIME();
bool IsStandardIMEName(std::wstring_view layoutText);
// "layout text" of the active keyboard layout when it is an input method, else empty.
std::wstring GetCurrentIMEName();
std::wstring GetWindowsFolder();
// Windows 95, NT 4.0, 2000 and XP keep the dictionary in the profile; 98 and Me in a shared folder.
bool UsesProfileDic();
std::wstring GetProfileUserDic();
std::wstring GetSharedUserDic();
// The dictionary path by the rule of this Windows version; empty when none is found.
std::wstring GetUserDicPath();
