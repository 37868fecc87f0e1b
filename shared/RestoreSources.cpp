/*
 * Builds the paths of each item's backup from the layout functions, and finds the backup
 * destination, live places and specified folders that a restore starts from. The path functions
 * only join text and keep the trailing backslash as their callers expect it. The destination has
 * to be known first, since the user backup folder given to them lies in it.
 */
#include "RestoreSources.h"

#include "IniFile.h"
#include "LookupNames.h"
#include "PathText.h"
#include "SettingsSchema.h"
#include "SupportLib.h"
#include "UserDic.h"

namespace RestoreSource {

using namespace StandardName;

std::wstring Favorites(std::wstring_view userFolder) { return BrowserTarget(userFolder, kFavoritesFolder); }
std::wstring History(std::wstring_view userFolder) { return BrowserTarget(userFolder, kHistoryFolder); }
std::wstring Cookies(std::wstring_view userFolder) { return BrowserTarget(userFolder, kCookiesFolder); }
std::wstring MyDoc(std::wstring_view userFolder) { return MyDocTarget(userFolder, L"", L""); }
std::wstring DriveFolders(std::wstring_view userFolder) { return FolderArea(userFolder) + L"\\"; }
std::wstring Files(std::wstring_view userFolder) { return ExcludeTrailingBackslash(SpecifiedFilesFolder(userFolder)); }
std::wstring MailStore(std::wstring_view userFolder) { return MailStoreTarget(userFolder, kMailStoreFolder); }

std::wstring AddressBook(std::wstring_view userFolder, std::wstring_view bookFileName) {
  // The layout function takes a book's path and gives the folder of its copy, so the file name is
  // needed twice: inside this path and again behind the result.
  const std::wstring book = std::wstring(kAddressBookFolder) + L"\\" + std::wstring(bookFileName);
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

std::wstring ReadDestination(const std::wstring& iniFile, const Settings::TextKey& key) {
  // The IniFile is built anew at each call, so every poll sees what the file holds by then.
  const std::wstring value = Settings::Read(IniFile(iniFile), key);
  // An empty value stays empty, because the polling loop takes that as "no destination named yet".
  return value.empty() ? value : IncludeTrailingBackslash(value);
}

}  // namespace

std::wstring FindBackupDestination(const std::wstring& settingsFile, const std::wstring& installIni,
                                   const std::function<void(unsigned)>& pause) {
  std::wstring destination = ReadDestination(settingsFile, Settings::kBackupFolder);
  // The pause comes before each read, the first included. Polling ends at the first text found,
  // rooted or not; a settings file that names an unrooted destination therefore gives an empty
  // result without install.ini being read.
  for (int poll = 0; destination.empty() && poll < kInstallIniPolls; ++poll) {
    pause(kInstallIniPollMs);
    destination = ReadDestination(installIni, Settings::kInstallBackupFolder);
  }
  return IsRootedPath(destination) ? destination : std::wstring();
}

LiveLocations LiveLocationsOfThisMachine(const IniFile& settings) {
  LiveLocations live;
  const auto folder = [](const wchar_t* name) { return ExcludeTrailingBackslash(Support::GetRegFolder(name)); };
  live.mailStore = folder(Lookup::kMailStore);
  live.addressBook = Support::GetRegFolder(Lookup::kAddressBook);
  live.favorites = folder(Lookup::kFavorites);
  live.history = folder(Lookup::kHistory);
  live.cookies = folder(Lookup::kCookies);
  live.myDocuments = folder(Lookup::kMyDocuments);
  // Taken for whichever input method is in use, unlike ProtectedPlacesOfThisMachine, which asks
  // for a standard one; the specified files are not cut to the maximum here either.
  live.userDictionary = GetUserDicPath();
  live.imeName = GetCurrentIMEName();
  live.specifiedFiles = Settings::ReadValues(settings, Settings::kSpecifiedFiles);
  return live;
}

std::vector<std::wstring> SpecifiedFolders(const IniFile& settings) {
  std::vector<std::wstring> folders;
  // The caption "マイドキュメント" is in the same list and drops out here, as it is no rooted path.
  for (const std::wstring& entry : Settings::ReadValues(settings, Settings::kFolderEntries))
    if (IsRootedPath(entry)) folders.push_back(ExcludeTrailingBackslash(entry));
  return folders;
}
