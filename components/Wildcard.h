#pragma once
// File-name masks as Windows matches them: "*" any run of characters, "?" one
// character, letter case ignored; "*.*" matches every name and a mask ending
// in "." matches names without an extension.
#include <string_view>

bool MatchesWildcard(std::wstring_view name, std::wstring_view mask);
