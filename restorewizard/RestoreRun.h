#pragma once
// Running the restore tool for one item while the wizard stays responsive.
#include <optional>
#include <string>

#include "RestoreSources.h"

// A restore of a disk's worth of data takes well under this; a tool still
// running after it is taken for hung, ended, and the item counts as failed.
inline constexpr unsigned long long kRestoreToolLimitMs = 3ull * 60 * 60 * 1000;

// Starts programFolder + "Restore.exe" with the item's number (working folder:
// the program folder) and waits for its end, looking every 10 ms and
// processing the caller's messages in between. Its exit code; nothing when it
// could not be started, did not end within the limit (it is ended then), or
// the application is ending (it is left to finish).
std::optional<unsigned long> RunRestoreTool(const std::wstring& programFolder, RestoreItem item);
