#pragma once
// The backup identity file as the restore wizard reads and rewrites it: the
// identity on line 1, the OS version key of the writing Windows on line 2.
#include <string>
#include <string_view>
#include <vector>

// The file's lines; empty when it cannot be read.
std::vector<std::wstring> ReadIdentityFileLines(const std::wstring& path);
// Writes the two lines, replacing the file whole, and leaves it hidden and
// system as the monitor keeps it. False when it cannot be written.
bool RewriteIdentityFile(const std::wstring& path, std::wstring_view identity, std::wstring_view osVersionKey);
