#include "BackupFolderText.h"

#include <vector>

#include "BackupLayout.h"
#include "CommaText.h"
#include "IniName.h"
#include "Locations.h"
#include "PathText.h"
#include "SystemInfo.h"

namespace {

// A registered location, or the name it has on a standard installation.
std::wstring LocationOr(std::wstring_view name, std::wstring_view fallback) {
  const std::wstring path = RegFolder(name);
  return path.empty() ? std::wstring(fallback) : path;
}

std::wstring AddressBookTarget(const std::wstring& userFolder) {
  const std::wstring file = RegFolder(L"AddressBook");
  return file.empty() ? MailFolder(userFolder) + L"Address Book" : AddressBookFolder(userFolder, file);
}

}  // namespace

std::wstring BackupFolderText(std::wstring_view code, std::wstring_view destination) {
  if (destination.empty()) return {};
  const std::wstring user = UserBackupFolder(destination, IniBaseName());
  int major = 0, minor = 0;
  OsVersion(major, minor);
  const std::wstring reg =
      ExcludeTrailingBackslash(RegistryFolder(user, std::to_wstring(major) + L"," + std::to_wstring(minor)));

  std::vector<std::wstring> items;
  const std::wstring c(code);
  if (c == L"AD") items = {AddressBookTarget(user)};
  else if (c == L"AC") items = {reg, RegistryExportName(LocationOr(L"Account", L"Internet Account Manager"), false)};
  else if (c == L"RU") items = {reg, RegistryExportName(LocationOr(L"Rules", L"Rules"), false)};
  else if (c == L"OE") items = {MailStoreTarget(user, LocationOr(L"OutlookExpress", L"Outlook Express"))};
  else if (c == L"IE") items = {BrowserTarget(user, LocationOr(L"Favorites", L"Favorites"))};
  else if (c == L"HI") items = {BrowserTarget(user, LocationOr(L"History", L"History.IE5"))};
  else if (c == L"CO") items = {BrowserTarget(user, LocationOr(L"Cookies", L"Cookies"))};
  else if (c == L"DR") items = {FolderArea(user)};
  else return {};
  return JoinCommaText(items, /*alwaysQuote=*/true);
}
