#pragma once
// Running the restore tool for one item while the wizard stays responsive.
#include <optional>
#include <string>

#include "RestoreSources.h"

// Starts programFolder + "Restore.exe" with the item's number (working folder:
// the program folder) and waits for its end, looking every 10 ms and
// processing the caller's messages in between. Every wait of the tool has a
// limit of its own, so it ends by itself; it is never ended from here, where
// it could be stopped halfway through writing a file. Its exit code; nothing
// when it could not be started or the application is ending (it is left to
// finish).
std::optional<unsigned long> RunRestoreTool(const std::wstring& programFolder, ProtectedKind item);
