#include "RestoreSources.h"

#include "BackupLayout.h"
#include "IniFile.h"
#include "PathText.h"

namespace {
// The last components of the folders the backup was made from, on the
// systems the suite was made for; the restore looks for these.
constexpr wchar_t kFavoritesFolder[] = L"Favorites";
constexpr wchar_t kHistoryFolder[] = L"History.IE5";
constexpr wchar_t kCookiesFolder[] = L"Cookies";
constexpr wchar_t kMailStoreFolder[] = L"Outlook Express";
constexpr wchar_t kAddressBookFolder[] = L"Address Book\\";
}  // namespace

std::optional<RestoreItem> RestoreItemFromArgument(std::wstring_view argument) {
  for (int n = static_cast<int>(RestoreItem::Accounts); n <= static_cast<int>(RestoreItem::UserDic); ++n)
    if (argument == std::to_wstring(n)) return static_cast<RestoreItem>(n);
  return std::nullopt;
}

std::wstring RestoreItemArgument(RestoreItem item) { return std::to_wstring(static_cast<int>(item)); }

namespace RestoreSource {

std::wstring Favorites(std::wstring_view userFolder) { return BrowserTarget(userFolder, kFavoritesFolder); }
std::wstring History(std::wstring_view userFolder) { return BrowserTarget(userFolder, kHistoryFolder); }
std::wstring Cookies(std::wstring_view userFolder) { return BrowserTarget(userFolder, kCookiesFolder); }
std::wstring MyDoc(std::wstring_view userFolder) { return MyDocTarget(userFolder, L"", L""); }
std::wstring DriveFolders(std::wstring_view userFolder) { return FolderArea(userFolder) + L"\\"; }
std::wstring Files(std::wstring_view userFolder) { return ExcludeTrailingBackslash(SpecifiedFilesFolder(userFolder)); }
std::wstring MailStore(std::wstring_view userFolder) { return MailStoreTarget(userFolder, kMailStoreFolder); }

std::wstring AddressBook(std::wstring_view userFolder, std::wstring_view bookFileName) {
  const std::wstring book = kAddressBookFolder + std::wstring(bookFileName);
  return AddressBookFolder(userFolder, book) + L"\\" + std::wstring(bookFileName);
}

std::wstring UserDic(std::wstring_view userFolder, std::wstring_view imeName, std::wstring_view dicFileName) {
  return UserDicFolder(userFolder, imeName) + L"\\" + std::wstring(dicFileName);
}

std::wstring RegistryExports(std::wstring_view userFolder, std::wstring_view osVersionKey) {
  return RegistryFolder(userFolder, osVersionKey);
}

}  // namespace RestoreSource

namespace {

std::wstring ReadDestination(const std::wstring& iniFile) {
  const std::wstring value = IniFile(iniFile).ReadString(L"Main", L"BackupFolder", L"");
  return value.empty() ? value : IncludeTrailingBackslash(value);
}

}  // namespace

std::wstring FindBackupDestination(const std::wstring& settingsFile, const std::wstring& installIni,
                                   const std::function<void(unsigned)>& pause) {
  std::wstring destination = ReadDestination(settingsFile);
  for (int poll = 0; destination.empty() && poll < kInstallIniPolls; ++poll) {
    pause(kInstallIniPollMs);
    destination = ReadDestination(installIni);
  }
  return IsRootedPath(destination) ? destination : std::wstring();
}
