#pragma once
#include <string>
#include <string_view>

// Where an item's backup lies below a destination, as the copy worker lays it
// out: a comma text with every element in double quotes. "AD", "OE", "IE",
// "HI", "CO": the folder; "AC", "RU": the folder of the registry exports and
// the export's file name; "DR": the folder area of the specified folders.
// Empty for an unknown code or an empty destination.
std::wstring BackupFolderText(std::wstring_view code, std::wstring_view destination);
