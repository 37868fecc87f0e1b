#pragma once
// GetSizeFormat's answer: a byte count as the user reads it.
#include <string>

// Byte counts as Explorer shows them: "512 バイト", "1.50 KB", "23.4 MB", "120 GB"
// (three significant digits from KB up).
std::wstring SizeFormat(long long bytes);
