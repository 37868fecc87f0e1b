#pragma once
// GetBackupFolder's answer: where an item's backup lies below a destination,
// by the suite's backup layout (shared/BackupLayout.h).
#include <string>
#include <string_view>

// A comma text with every element in double quotes. "AD", "OE", "IE", "HI",
// "CO": the folder; "AC", "RU": the folder of the registry exports and the
// export's file name; "DR": the folder area of the specified folders. Empty
// for an unknown code or an empty destination. An item not registered on
// this machine gets the name it has on a standard installation.
std::wstring BackupFolderText(std::wstring_view code, std::wstring_view destination);
