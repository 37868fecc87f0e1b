#pragma once
// The program file behind a registered program path such as "IEExec": the
// text with its %NAME% variables expanded and every double quote removed.
#include <functional>
#include <string>
#include <string_view>

using EnvironmentLookup = std::function<std::wstring(std::wstring_view name)>;

// Replaces every %NAME% pair by lookup(NAME) (empty for an undefined name).
// When a "%" is left without a partner, the text is returned unexpanded.
// Pairs are taken from left to right in the original text, so a value that
// itself holds "%" is never expanded again.
std::wstring ExpandPercentVariables(std::wstring_view text, const EnvironmentLookup& lookup);

std::wstring RegisteredProgramFile(std::wstring_view registered, const EnvironmentLookup& lookup);
