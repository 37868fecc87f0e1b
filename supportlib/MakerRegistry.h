#pragma once
// Values the library keeps per user under one key of the maker:
//   HKEY_CURRENT_USER\Software\Quorvane Inc.\karumoa
// The identities "WMID" and "BackID" live there, and any value named like a
// GetRegFolder name overrides what the library would otherwise find, as do
// "INIFName" (GetINIFName), "OSVersion" ("major,minor", GetOSVersion),
// "BackupShare" and "BackupShareEx" (percent, GetBackupPossibleSize[Ex]).
// The installer and the tests set them there.
#include <optional>
#include <string>
#include <string_view>

std::optional<std::wstring> ReadMakerValue(std::wstring_view name);
bool WriteMakerValue(std::wstring_view name, std::wstring_view value);
bool MakerValueExists(std::wstring_view name);
bool DeleteMakerValue(std::wstring_view name);
// A new GUID text such as {6B29FC40-CA47-1067-B31D-00DD010662DA}.
std::wstring NewIdentity();
