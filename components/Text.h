#pragma once
// Plain text helpers: trimming, lines, and letter case as the system decides
// it (locale aware, as CharUpper does it, so full-width letters count too).
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Without the control characters and blanks (anything up to U+0020) at both ends.
std::wstring Trim(std::wstring_view text);
std::wstring UpperCase(std::wstring_view text);
// Equal but for letter case.
bool SameText(std::wstring_view a, std::wstring_view b);

// A count with a comma between each three digits: "20,000".
std::wstring GroupedCount(std::uint64_t count);

// Lines ended by CR LF, LF or CR; a final line end adds no empty line.
std::vector<std::wstring> SplitLines(std::wstring_view text);
