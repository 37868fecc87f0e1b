/*
 * Turns the saved selections into the folders to watch, and each watched folder into the name and
 * lines of its spool entry. CollectWatchLocations appends the address book, the mail store, the
 * browser folders and the user's folders, in that order, and fills mailFiles on the way. That list
 * belongs with the locations: LocationEntryLines needs it for the mail store. DropMissingLocations
 * then prunes folders that aren't on the disk, and the kind stored in a location decides its
 * entry's name and lines.
 */
#include "WatchList.h"

#include <stdexcept>

#include "CommaText.h"
#include "DRTVMakeup.h"
#include "FileSystem.h"
#include "IniFile.h"
#include "KarumoaCommon.h"
#include "OETVMakeup.h"
#include "PathText.h"
#include "RegistryNames.h"
#include "SupportLib.h"
#include "Text.h"

namespace {

constexpr wchar_t kMailFolderList[] = L"Folders.dbx";

// Only an exact "T" counts as checked; a missing key reads as empty and so as unchecked.
bool IsCheckedItem(const IniFile& settings, std::wstring_view section, int n) {
  return settings.ReadString(section, IniFile::ItemKey(n), L"") == L"T";
}

// The folder of a file; a drive root keeps its backslash.
std::wstring FolderOf(std::wstring_view file) {
  // "C:\Data\me.wab" gives "C:\Data", but "C:\me.wab" gives "C:\", since a bare "C:" would mean
  // the current folder of that drive.
  const std::wstring folder = ExtractFilePath(file);
  return folder.size() == 3 && folder[1] == L':' ? folder : ExcludeTrailingBackslash(folder);
}

void AddAddressBook(const IniFile& settings, std::vector<WatchLocation>& locations) {
  if (settings.ReadInteger(L"OESTV", L"Count", 0) <= 0 || !IsCheckedItem(settings, L"OESTV", 1)) return;
  const std::wstring book = Support::GetRegFolder(L"AddressBook");
  // The folder is watched, not the file; the file itself appears in LocationEntryLines.
  if (!book.empty()) locations.push_back({FolderOf(book), kAddressBookKind});
}

void AddMailStore(const IniFile& settings, const StringList& storeFiles, StringList& mailFiles,
                  std::vector<WatchLocation>& locations) {
  mailFiles.clear();
  const int count = settings.ReadListCount(L"OETV");
  for (int n = 0; n < count; ++n) {
    const std::wstring caption = ReadCheckItem(settings, L"OETV", IniFile::ItemKey(n));
    // The text "False" in place of a caption marks an item to pass over.
    if (caption == L"False") continue;
    const std::wstring file = MailFileOfCaption(caption, storeFiles);
    if (!file.empty()) mailFiles.push_back(file);
  }
  if (mailFiles.empty()) return;
  // Added only after the test for an empty list; put in earlier, it would have the store watched
  // with no mail folder chosen.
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
  const int count = settings.ReadListCount(L"IETV");
  for (const auto& item : browserItems) {
    // The count includes the root as item 0: a count of 4 reaches Cookies, a count of 3 stops
    // after History.
    if (item.item >= count || !IsCheckedItem(settings, L"IETV", item.item)) continue;
    const std::wstring folder = Support::GetRegFolder(item.folder);
    if (!folder.empty()) locations.push_back({folder, item.kind});
  }
}

void AddFolders(const IniFile& settings, std::vector<WatchLocation>& locations) {
  const std::wstring myDocuments = UpperCase(Support::GetRegFolder(L"MyDoc"));
  const int count = settings.ReadListCount(L"DRTV");
  for (int n = 0; n < count; ++n) {
    const std::wstring folder = StoredItemToPath(settings, L"DRTV", IniFile::ItemKey(n));
    if (folder.empty()) continue;  // names no folder
    // Both sides are in upper case, so case doesn't matter. The test for empty is needed because
    // an empty text is found in any path, which would put every folder under My Documents.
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
  // Runs from the end, so erasing an entry moves only those already looked at.
  for (size_t i = locations.size(); i-- > 0;) {
    if (DirectoryExists(locations[i].directory)) continue;
    WriteLog(L"Main:ディレクトリが見つかりません。監視対象から除外しました。" + locations[i].directory);
    locations.erase(locations.begin() + static_cast<std::ptrdiff_t>(i));
  }
}

// Takes the file name from the brackets at the end of a caption: "Inbox(Inbox.dbx)" gives
// "Inbox.dbx". Store files are tried first because names may hold brackets themselves, and the
// longest match wins: for "Mail(x(a.dbx)" the file "x(a.dbx" beats "a.dbx". A caption without a
// bracket gives an empty name, which AddMailStore skips.
std::wstring MailFileOfCaption(std::wstring_view caption, const StringList& storeFiles) {
  const size_t open = caption.find(L'(');
  if (open == std::wstring_view::npos) return {};
  std::wstring known;
  for (const std::wstring& file : storeFiles) {
    const std::wstring tail = L"(" + file + L")";
    if (!file.empty() && file.size() > known.size() && caption.ends_with(tail)) known = file;
  }
  if (!known.empty()) return known;
  // No store file fits: everything after the first bracket is taken, less the last character.
  std::wstring file(caption.substr(open + 1));
  if (!file.empty()) file.pop_back();
  return file;
}

std::wstring LocationEntryName(int kind, std::wstring_view directory, std::wstring_view iniName) {
  // The two folder kinds can occur many times, so their names also carry a subject made from the
  // directory. The other kinds are collected at most once and need only the ini name.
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
  // For the mail store the directory comes first, then Folders.dbx and the chosen mail files.
  if (kind == kMailStoreKind) lines.insert(lines.end(), mailFiles.begin(), mailFiles.end());
  return lines;
}

// Two items hold comma lists and give one line per subkey: "A,B" becomes parent\A and parent\B.
// For the others the value is a single line, even when it is empty.
StringList RegistryEntryLines(std::wstring_view item) {
  const std::wstring value = Support::GetRegFolder(item);
  if (item == L"Telephony") return SubkeyLines(kTelephonyLocationsKey, value);
  if (item == kNetTransItem) return SubkeyLines(kNetTransClassKey, value);
  return {value};
}
