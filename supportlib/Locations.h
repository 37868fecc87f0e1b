#pragma once
// Where the protected data lives on this machine, for GetRegFolder.
#include <string>
#include <string_view>

// The value for a GetRegFolder name: the maker-key override when one is set
// (even an empty one), otherwise what the machine says; empty when the
// machine has none (folder not registered, key missing).
std::wstring RegFolder(std::wstring_view name);
