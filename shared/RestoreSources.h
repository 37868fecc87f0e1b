#pragma once
// What the restore wizard and the restore tool agree on: where each item's
// backup lies in the user backup folder (the layout of BackupLayout.h, with
// the folder names the restore expects there), and how both find the backup
// destination from the settings. The items, and the numbers the wizard
// passes to the tool, are the protected kinds (ProtectedKinds.h).
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "BackupLayout.h"

// Each item's backup in the user backup folder userFolder (with its trailing
// backslash); folders without a trailing backslash unless noted.
namespace RestoreSource {
std::wstring Favorites(std::wstring_view userFolder);
std::wstring History(std::wstring_view userFolder);
std::wstring Cookies(std::wstring_view userFolder);
std::wstring MyDoc(std::wstring_view userFolder);
// The drive folders' area, with its trailing backslash.
std::wstring DriveFolders(std::wstring_view userFolder);
std::wstring Files(std::wstring_view userFolder);
std::wstring MailStore(std::wstring_view userFolder);
// The copy of the address book file of that name.
std::wstring AddressBook(std::wstring_view userFolder, std::wstring_view bookFileName);
// The copy of the user dictionary of that name made under that input method.
std::wstring UserDic(std::wstring_view userFolder, std::wstring_view imeName, std::wstring_view dicFileName);
// The registry exports made under that Windows version, with its trailing backslash.
std::wstring RegistryExports(std::wstring_view userFolder, std::wstring_view osVersionKey);
}  // namespace RestoreSource

// install.ini is read again every kInstallIniPollMs, at most kInstallIniPolls
// times (10 seconds), while it names no destination: the installer may be
// writing it. After that the destination counts as unknown.
inline constexpr unsigned kInstallIniPollMs = 500;
inline constexpr int kInstallIniPolls = 20;

// The backup destination: the settings file's, else install.ini's, polled
// as above with pause(ms) between reads (pause processes the caller's
// messages); with its trailing backslash. Empty when neither names a rooted
// folder.
std::wstring FindBackupDestination(const std::wstring& settingsFile, const std::wstring& installIni,
                                   const std::function<void(unsigned)>& pause);

class IniFile;

// Where this machine keeps what the layout mirrors (the support library's
// look-ups, the input method in use) and the settings' specified files:
// what a restore of one file maps its live path with.
LiveLocations LiveLocationsOfThisMachine(const IniFile& settings);
// The specified folders of the settings' folder tree: its first-level entries that are paths.
std::vector<std::wstring> SpecifiedFolders(const IniFile& settings);
