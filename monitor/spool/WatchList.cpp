#include "WatchList.h"

#include <stdexcept>

#include "CommaText.h"
#include "DRTVMakeup.h"
#include "FileSystem.h"
#include "IniFile.h"
#include "KarumoaCommon.h"
#include "PathText.h"
#include "RegistryNames.h"
#include "SupportLib.h"
#include "Text.h"
#include "TreePaths.h"

namespace {

constexpr wchar_t kMailFolderList[] = L"Folders.dbx";

bool IsCheckedItem(const IniFile& settings, std::wstring_view section, int n) {
  return settings.ReadString(section, IniFile::ItemKey(n), L"") == L"T";
}

// The folder of a file; a drive root keeps its backslash.
std::wstring FolderOf(std::wstring_view file) {
  const std::wstring folder = ExtractFilePath(file);
  return folder.size() == 3 && folder[1] == L':' ? folder : ExcludeTrailingBackslash(folder);
}

void AddAddressBook(const IniFile& settings, std::vector<WatchLocation>& locations) {
  if (settings.ReadInteger(L"OESTV", L"Count", 0) <= 0 || !IsCheckedItem(settings, L"OESTV", 1)) return;
  const std::wstring book = Support::GetRegFolder(L"AddressBook");
  if (!book.empty()) locations.push_back({FolderOf(book), kAddressBookKind});
}

// The mail file of a checked item ("T/caption/parent/.../root"). A folder
// name may hold "/", so the caption can span several parts of the item: the
// first run of parts that ends in "(file)" of a file of the store is the
// caption (a mail folder lies two levels down at least, so the last two parts
// are never in it). Without such a run, the caption is the first part.
std::wstring MailFileOfItem(std::wstring_view item, const StringList& storeFiles) {
  if (item.empty() || item[0] != L'T') return {};
  StringList parts;
  SplitPath(item, parts);
  if (parts.size() < 2) return {};
  std::wstring caption;
  for (size_t end = 1; end + 2 < parts.size(); ++end) {
    caption += (end > 1 ? L"/" : L"") + parts[end];
    for (const std::wstring& file : storeFiles)
      if (!file.empty() && caption.ends_with(L"(" + file + L")")) return MailFileOfCaption(caption, storeFiles);
  }
  return MailFileOfCaption(parts[1], storeFiles);
}

void AddMailStore(const IniFile& settings, const StringList& storeFiles, StringList& mailFiles,
                  std::vector<WatchLocation>& locations) {
  mailFiles.clear();
  for (const IniFile::ListItem& item : settings.ReadList(L"OETV")) {
    const std::wstring file = MailFileOfItem(item.value, storeFiles);
    if (!file.empty()) mailFiles.push_back(file);
  }
  if (mailFiles.empty()) return;
  mailFiles.insert(mailFiles.begin(), kMailFolderList);
  const std::wstring store = Support::GetRegFolder(L"OutlookExpress");
  if (!store.empty()) locations.push_back({store, kMailStoreKind});
}

void AddBrowserFolders(const IniFile& settings, std::vector<WatchLocation>& locations) {
  const struct {
    int item;
    const wchar_t* folder;
    int kind;
  } browserItems[] = {{1, L"Favorites", kFavoritesKind}, {2, L"History", kHistoryKind}, {3, L"Cookies", kCookiesKind}};
  const int count = settings.ReadInteger(L"IETV", L"Count", 0);
  for (const auto& item : browserItems) {
    if (item.item >= count || !IsCheckedItem(settings, L"IETV", item.item)) continue;
    const std::wstring folder = Support::GetRegFolder(item.folder);
    if (!folder.empty()) locations.push_back({folder, item.kind});
  }
}

void AddFolders(const IniFile& settings, std::vector<WatchLocation>& locations) {
  const std::wstring myDocuments = UpperCase(Support::GetRegFolder(L"MyDoc"));
  for (const IniFile::ListItem& item : settings.ReadList(L"DRTV")) {
    const std::wstring folder = StoredItemToPath(settings, L"DRTV", IniFile::ItemKey(item.number));
    if (folder.empty()) continue;  // names no folder
    const bool inMyDocuments = !myDocuments.empty() && UpperCase(folder).find(myDocuments) != std::wstring::npos;
    locations.push_back({folder, inMyDocuments ? kMyDocFolderKind : kDriveFolderKind});
  }
}

// Items of a comma list of subkey names below parent.
StringList SubkeyLines(std::wstring_view parent, std::wstring_view list) {
  StringList lines;
  for (const std::wstring& name : SplitCommaText(list)) lines.push_back(IncludeTrailingBackslash(parent) + name);
  return lines;
}

}  // namespace

std::vector<WatchLocation> CollectWatchLocations(const IniFile& settings, const StringList& storeFiles,
                                                 StringList& mailFiles) {
  std::vector<WatchLocation> locations;
  AddAddressBook(settings, locations);
  AddMailStore(settings, storeFiles, mailFiles, locations);
  AddBrowserFolders(settings, locations);
  AddFolders(settings, locations);
  return locations;
}

void DropMissingLocations(std::vector<WatchLocation>& locations) {
  for (size_t i = locations.size(); i-- > 0;) {
    if (DirectoryExists(locations[i].directory)) continue;
    // Only a report: a log that cannot be written must not stop the watch list.
    WriteLogQuietly(L"Main:ディレクトリが見つかりません。監視対象から除外しました。" + locations[i].directory);
    locations.erase(locations.begin() + static_cast<std::ptrdiff_t>(i));
  }
}

std::wstring MailFileOfCaption(std::wstring_view caption, const StringList& storeFiles) {
  const size_t open = caption.find(L'(');
  if (open == std::wstring_view::npos) return {};
  std::wstring known;
  for (const std::wstring& file : storeFiles) {
    const std::wstring tail = L"(" + file + L")";
    if (!file.empty() && file.size() > known.size() && caption.ends_with(tail)) known = file;
  }
  if (!known.empty()) return known;
  std::wstring file(caption.substr(open + 1));
  if (!file.empty()) file.pop_back();
  return file;
}

std::wstring LocationEntryName(int kind, std::wstring_view directory, std::wstring_view iniName) {
  switch (kind) {
    case kMailStoreKind: return EntryName(SpoolKind::MailStore, iniName);
    case kFavoritesKind: return EntryName(SpoolKind::Favorites, iniName);
    case kDriveFolderKind: return EntryName(SpoolKind::DriveFolder, FolderSubject(directory), iniName);
    case kHistoryKind: return EntryName(SpoolKind::History, iniName);
    case kAddressBookKind: return EntryName(SpoolKind::AddressBook, iniName);
    case kMyDocFolderKind: return EntryName(SpoolKind::MyDocFolder, FolderSubject(directory), iniName);
    case kCookiesKind: return EntryName(SpoolKind::Cookies, iniName);
    default: throw std::invalid_argument("no spool entry for location kind " + std::to_string(kind));
  }
}

StringList LocationEntryLines(int kind, const std::wstring& directory, const StringList& mailFiles) {
  if (kind == kAddressBookKind) return {Support::GetRegFolder(L"AddressBook")};
  StringList lines{directory};
  if (kind == kMailStoreKind) lines.insert(lines.end(), mailFiles.begin(), mailFiles.end());
  return lines;
}

StringList RegistryEntryLines(std::wstring_view item) {
  const std::wstring value = Support::GetRegFolder(item);
  if (item == L"Telephony") return SubkeyLines(kTelephonyLocationsKey, value);
  if (item == kNetTransItem) return SubkeyLines(kNetTransClassKey, value);
  return {value};
}
