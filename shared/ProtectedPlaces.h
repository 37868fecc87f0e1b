#pragma once
// Where this machine keeps what the suite protects (LiveLocations of
// BackupLayout.h): the support library's folders, the user dictionary of
// the input method in use and the settings file's specified files.
#include "BackupLayout.h"

class IniFile;

LiveLocations ProtectedPlacesOfThisMachine(const IniFile& settings);
