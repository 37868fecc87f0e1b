#pragma once
// The process environment: one variable's value, and %NAME% references
// expanded as the system expands them. Values of any length are read whole.
#include <string>
#include <string_view>

// Empty when the variable is not defined (or the name is empty).
std::wstring EnvironmentValue(std::wstring_view name);
// The text with its %NAME% references expanded by the system; the text as it
// is when the expansion fails.
std::wstring ExpandEnvironment(std::wstring_view text);
