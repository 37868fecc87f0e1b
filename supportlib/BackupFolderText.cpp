/*
 * Answers where one item's backup lies, as a quoted comma text. The code is turned into a
 * ProtectedKind, BackupItems builds one or two elements for it below the user's backup folder, and
 * BackupFolderText joins them. Folder names come from the registered locations, with standard
 * names as the fallback.
 */
#include "BackupFolderText.h"

#include <vector>

#include "BackupLayout.h"
#include "CommaText.h"
#include "IniName.h"
#include "Locations.h"
#include "LookupNames.h"
#include "PathText.h"
#include "SystemInfo.h"

namespace {

using namespace StandardName;

// A registered location, or the name it has on a standard installation.
std::wstring LocationOr(std::wstring_view name, std::wstring_view fallback) {
  const std::wstring path = RegFolder(name);
  // RegFolder also returns an override that is set but empty, and that gets the fallback too.
  return path.empty() ? std::wstring(fallback) : path;
}

std::wstring AddressBookTarget(const std::wstring& userFolder) {
  // This location is a file, not a folder, so it takes its own route instead of LocationOr.
  const std::wstring file = RegFolder(Lookup::kAddressBook);
  return file.empty() ? MailFolder(userFolder) + kAddressBookFolder : AddressBookFolder(userFolder, file);
}

std::vector<std::wstring> BackupItems(ProtectedKind kind, const std::wstring& user) {
  int major = 0, minor = 0;
  OsVersion(major, minor);
  // The version becomes one name such as "5,1", which keeps exports of different Windows versions
  // apart.
  const std::wstring reg =
      ExcludeTrailingBackslash(RegistryFolder(user, std::to_wstring(major) + L"," + std::to_wstring(minor)));
  switch (kind) {
    case ProtectedKind::AddressBook: return {AddressBookTarget(user)};
    case ProtectedKind::Accounts:
      return {reg, RegistryExportName(LocationOr(Lookup::kAccounts, kAccountsKey), false)};
    case ProtectedKind::Rules: return {reg, RegistryExportName(LocationOr(Lookup::kRules, kRulesKey), false)};
    case ProtectedKind::MailStore: return {MailStoreTarget(user, LocationOr(Lookup::kMailStore, kMailStoreFolder))};
    case ProtectedKind::Favorites: return {BrowserTarget(user, LocationOr(Lookup::kFavorites, kFavoritesFolder))};
    case ProtectedKind::History: return {BrowserTarget(user, LocationOr(Lookup::kHistory, kHistoryFolder))};
    case ProtectedKind::Cookies: return {BrowserTarget(user, LocationOr(Lookup::kCookies, kCookiesFolder))};
    case ProtectedKind::MyDocuments:
    case ProtectedKind::DriveFolders: return {FolderArea(user)};
    default: return {};
  }
}

}  // namespace

std::wstring BackupFolderText(std::wstring_view code, std::wstring_view destination) {
  const std::optional<ProtectedKind> kind = KindOfBackupCode(code);
  if (destination.empty() || !kind) return {};
  const std::vector<std::wstring> items = BackupItems(*kind, UserBackupFolder(destination, IniBaseName()));
  // A kind without a case yields no items and so an empty answer.
  return items.empty() ? std::wstring() : JoinCommaText(items, /*alwaysQuote=*/true);
}
