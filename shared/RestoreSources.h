#pragma once
// What the restore wizard and the restore tool agree on: the item numbers the
// wizard passes to the tool, where each item's backup lies below the user
// backup folder, and how both find that folder from the settings.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

enum class RestoreItem : int {
  Accounts = 1,
  Rules = 2,
  AddressBook = 3,
  Messages = 4,
  Favorites = 5,
  History = 6,
  MyDoc = 7,
  DriveFolders = 8,
  Network = 9,
  Telephony = 10,
  RemoteAccess = 11,
  Files = 12,
  Cookies = 13,
  UserDic = 14,
};

// The item an argument selects: exactly "1" to "14" ("01", " 1" select nothing).
std::optional<RestoreItem> RestoreItemFromArgument(std::wstring_view argument);
std::wstring RestoreItemArgument(RestoreItem item);

// Below the user backup folder (no leading backslash).
namespace RestoreSource {
inline constexpr wchar_t kFavorites[] = L"IE\\Favorites";
inline constexpr wchar_t kHistory[] = L"IE\\History.IE5";
inline constexpr wchar_t kCookies[] = L"IE\\Cookies";
inline constexpr wchar_t kMyDoc[] = L"DR\\MyDoc";
inline constexpr wchar_t kDriveFolders[] = L"DR\\";
inline constexpr wchar_t kFiles[] = L"Files";
inline constexpr wchar_t kMailStore[] = L"OE\\Outlook Express";
inline constexpr wchar_t kAddressBookFolder[] = L"OE\\Address Book\\";
inline constexpr wchar_t kUserDic[] = L"UserDic\\";
inline constexpr wchar_t kAccountsExport[] = L"Internet Account Manager.Reg";
inline constexpr wchar_t kRulesExport[] = L"Rules.Reg";
// "Reg\" + OS version key + "\": the registry exports made under that Windows version.
std::wstring RegistryFolder(std::wstring_view osVersionKey);
}  // namespace RestoreSource

// destination + "karumoa\" (a backslash added to the destination when missing).
std::wstring BackupFolderOfDestination(std::wstring_view destination);
// The backup folder + ini name + "\".
std::wstring UserBackupFolderOf(std::wstring_view destination, std::wstring_view iniName);

// True for a path that names a place on its own: "X:\..." or "\\server\share...".
// Anything else ("", "\", "karumoa\") depends on the current drive or folder.
bool IsRootedPath(std::wstring_view path);

// install.ini is read again every kInstallIniPollMs, at most kInstallIniPolls
// times (10 seconds), while it names no destination: the installer may be
// writing it. After that the destination counts as unknown.
inline constexpr unsigned kInstallIniPollMs = 500;
inline constexpr int kInstallIniPolls = 20;

// The backup destination: "Main"/"BackupFolder" of the settings file, else of
// install.ini, polled as above with pause(ms) between reads (pause processes
// the caller's messages). Empty when neither names a rooted folder.
std::wstring FindBackupDestination(const std::wstring& settingsFile, const std::wstring& installIni,
                                   const std::function<void(unsigned)>& pause);
