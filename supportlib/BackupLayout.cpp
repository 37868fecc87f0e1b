/*
 * Builds the path of an item's backup from literal folder names below the destination. Each code
 * picks a subfolder of the user's area, and the last component of the registered location names
 * the item within it. Registry exports get two elements, the folder and the file name.
 */
#include "BackupLayout.h"

#include <vector>

#include "AnsiText.h"
#include "CommaText.h"
#include "IniName.h"
#include "Locations.h"
#include "SystemInfo.h"

namespace {

std::wstring LastComponent(std::wstring_view path) {
  // Without a backslash the whole text is the component.
  const size_t pos = path.rfind(L'\\');
  return std::wstring(pos == std::wstring_view::npos ? path : path.substr(pos + 1));
}

// The last component of a registered location, or the name it has on a standard installation.
std::wstring LastComponentOr(std::wstring_view name, std::wstring_view fallback) {
  const std::wstring path = RegFolder(name);
  return path.empty() ? std::wstring(fallback) : LastComponent(path);
}

std::wstring AddressBookFolderName() {
  const std::wstring file = RegFolder(L"AddressBook");
  // The trailing backslash must go first, or LastComponent would find nothing after it.
  return file.empty() ? std::wstring(L"Address Book") : LastComponent(ExcludeTrailingBackslash(ExtractFilePath(file)));
}

}  // namespace

std::wstring BackupFolderText(std::wstring_view code, std::wstring_view destination) {
  if (destination.empty()) return {};
  const std::wstring user = IncludeTrailingBackslash(destination) + L"karumoa\\" + IniBaseName() + L"\\";
  int major = 0, minor = 0;
  OsVersion(major, minor);
  const std::wstring reg = user + L"REG\\" + std::to_wstring(major) + L"," + std::to_wstring(minor);

  std::vector<std::wstring> items;
  const std::wstring c(code);
  if (c == L"AD") items = {user + L"OE\\" + AddressBookFolderName()};
  else if (c == L"AC") items = {reg, LastComponentOr(L"Account", L"Internet Account Manager") + L".Reg"};
  else if (c == L"RU") items = {reg, LastComponentOr(L"Rules", L"Rules") + L".Reg"};
  else if (c == L"OE") items = {user + L"OE\\" + LastComponentOr(L"OutlookExpress", L"Outlook Express")};
  else if (c == L"IE") items = {user + L"IE\\" + LastComponentOr(L"Favorites", L"Favorites")};
  else if (c == L"HI") items = {user + L"IE\\" + LastComponentOr(L"History", L"History.IE5")};
  else if (c == L"CO") items = {user + L"IE\\" + LastComponentOr(L"Cookies", L"Cookies")};
  else if (c == L"DR") items = {user + L"DR"};
  else return {};
  // The quotes keep an element such as "REG\5,1" whole, since its comma would otherwise read as a
  // separator.
  return JoinCommaText(items, /*alwaysQuote=*/true);
}
