/*
 * Turns the checked items of the settings into folders to watch, and a watched location back into
 * the name and lines of its spool entry. CollectWatchLocations runs one step per group, each
 * appending to the same list, so the order of the calls is the order of the watch list. The mail
 * step also fills the mail file list, which LocationEntryLines needs later for the mail store's
 * entry. In between, a location is known by its folder and a tag, which KindOfWatchTag turns back
 * into the kind.
 */
#include "WatchList.h"

#include <stdexcept>

#include "CommaText.h"
#include "DRTVMakeup.h"
#include "FileSystem.h"
#include "IniFile.h"
#include "KarumoaCommon.h"
#include "LookupNames.h"
#include "PathText.h"
#include "RegistryNames.h"
#include "SettingsSchema.h"
#include "SupportLib.h"
#include "Text.h"
#include "TreePaths.h"

namespace {

constexpr wchar_t kMailFolderList[] = L"Folders.dbx";

bool IsCheckedNode(const IniFile& settings, const Settings::List& tree, int node) {
  return Settings::ReadItem(settings, tree, node, L"") == Settings::kCheckedNode;
}

// The folder of a file; a drive root keeps its backslash.
std::wstring FolderOf(std::wstring_view file) {
  const std::wstring folder = ExtractFilePath(file);
  // "C:\" is three characters long with a colon second. Without its backslash it would mean the
  // current directory of drive C, not the root.
  return folder.size() == 3 && folder[1] == L':' ? folder : ExcludeTrailingBackslash(folder);
}

void AddAddressBook(const IniFile& settings, std::vector<WatchLocation>& locations) {
  using namespace Settings;
  // No stored count is taken as 0, so a tree that was never saved protects nothing.
  if (StoredCount(settings, kMailSetupTree).value_or(0) <= 0 || !IsCheckedNode(settings, kMailSetupTree, kAddressBookNode))
    return;
  const std::wstring book = Support::GetRegFolder(Lookup::kAddressBook);
  if (!book.empty()) locations.push_back({FolderOf(book), ProtectedKind::AddressBook});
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
  // With "x.dbx" in the store, "T/a/b(x.dbx)/Local/Root" gives five parts, so end runs over 1 and
  // 2: "a" does not match, "a/b(x.dbx)" does and is the caption.
  for (size_t end = 1; end + 2 < parts.size(); ++end) {
    caption += (end > 1 ? L"/" : L"") + parts[end];
    for (const std::wstring& file : storeFiles)
      if (!file.empty() && caption.ends_with(L"(" + file + L")")) return MailFileOfCaption(caption, storeFiles);
  }
  return MailFileOfCaption(parts[1], storeFiles);
}

void AddMailStore(const IniFile& settings, const StringList& storeFiles, StringList& mailFiles,
                  std::vector<WatchLocation>& locations) {
  // The caller may pass the list of an earlier build; its files must not stay in the new one.
  mailFiles.clear();
  for (const std::wstring& item : Settings::ReadValues(settings, Settings::kMailFolderChecks)) {
    const std::wstring file = MailFileOfItem(item, storeFiles);
    if (!file.empty()) mailFiles.push_back(file);
  }
  if (mailFiles.empty()) return;
  // Added only after the check for an empty list, so the folder list file alone never makes the
  // mail store a watched location.
  mailFiles.insert(mailFiles.begin(), kMailFolderList);
  const std::wstring store = Support::GetRegFolder(Lookup::kMailStore);
  if (!store.empty()) locations.push_back({store, ProtectedKind::MailStore});
}

void AddBrowserFolders(const IniFile& settings, std::vector<WatchLocation>& locations) {
  const struct {
    int node;
    const wchar_t* folder;
    ProtectedKind kind;
  } browserItems[] = {{Settings::kFavoritesNode, Lookup::kFavorites, ProtectedKind::Favorites},
                      {Settings::kHistoryNode, Lookup::kHistory, ProtectedKind::History},
                      {Settings::kCookiesNode, Lookup::kCookies, ProtectedKind::Cookies}};
  const int count = Settings::StoredCount(settings, Settings::kBrowserTree).value_or(0);
  for (const auto& item : browserItems) {
    // A node at or beyond the stored count has no saved state and is passed over.
    if (item.node >= count || !IsCheckedNode(settings, Settings::kBrowserTree, item.node)) continue;
    const std::wstring folder = Support::GetRegFolder(item.folder);
    if (!folder.empty()) locations.push_back({folder, item.kind});
  }
}

void AddFolders(const IniFile& settings, std::vector<WatchLocation>& locations) {
  const std::wstring myDocuments = UpperCase(Support::GetRegFolder(Lookup::kMyDocuments));
  for (const Settings::ListItem& item : Settings::ReadItems(settings, Settings::kFolderChecks)) {
    const std::wstring folder =
        StoredItemToPath(settings, Settings::kFolderChecks.section, Settings::ItemKey(item.number));
    if (folder.empty()) continue;  // names no folder
    // An empty My Documents path is ruled out first: an empty string is found in every path, and
    // each folder would count as My Documents.
    const bool inMyDocuments = !myDocuments.empty() && UpperCase(folder).find(myDocuments) != std::wstring::npos;
    locations.push_back({folder, inMyDocuments ? ProtectedKind::MyDocuments : ProtectedKind::DriveFolders});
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
  // Going backwards, an erase moves only entries already checked, so no index is skipped. The test
  // comes before the decrement, which ends the loop at 0 without wrapping the unsigned index.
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
    // The longest match wins, since a file name may itself hold "(": "Mail(x(1.dbx)" ends with
    // both "(1.dbx)" and "(x(1.dbx)", and the file is "x(1.dbx".
    if (!file.empty() && file.size() > known.size() && caption.ends_with(tail)) known = file;
  }
  if (!known.empty()) return known;
  // No store file matched, so the text decides: "Inbox(Inbox.dbx)" leaves "Inbox.dbx)" and then
  // "Inbox.dbx". A caption that ends in "(" leaves nothing to shorten and gives an empty name.
  std::wstring file(caption.substr(open + 1));
  if (!file.empty()) file.pop_back();
  return file;
}

// Looks the tag up in the table instead of casting it, so a number that belongs to no kind gives
// nullopt and not an invalid kind.
std::optional<ProtectedKind> KindOfWatchTag(int tag) {
  for (const ProtectedKindInfo& info : kProtectedKinds)
    if (WatchTag(info.kind) == tag) return info.kind;
  return std::nullopt;
}

// The kinds of the folders (D, M) name their entries after the folder; the others have one entry each.
std::wstring LocationEntryName(ProtectedKind kind, std::wstring_view directory, std::wstring_view iniName) {
  const SpoolKind spoolKind = InfoOf(kind).spoolKind;
  if (spoolKind == SpoolKind::Registry) throw std::invalid_argument("no location for a registry item");
  if (spoolKind == SpoolKind::DriveFolder || spoolKind == SpoolKind::MyDocFolder)
    return EntryName(spoolKind, FolderSubject(directory), iniName);
  return EntryName(spoolKind, iniName);
}

StringList LocationEntryLines(ProtectedKind kind, const std::wstring& directory, const StringList& mailFiles) {
  // The location holds only the book's folder, so the path of the file is read again here and
  // directory is not used.
  if (kind == ProtectedKind::AddressBook) return {Support::GetRegFolder(Lookup::kAddressBook)};
  StringList lines{directory};
  if (kind == ProtectedKind::MailStore) lines.insert(lines.end(), mailFiles.begin(), mailFiles.end());
  return lines;
}

StringList RegistryEntryLines(std::wstring_view item) {
  const std::wstring value = Support::GetRegFolder(item);
  // These two values are comma lists of subkey names: "A,B" becomes two lines, the parent key
  // followed by "\A" and by "\B". Other items give their value as the single line.
  if (item == Lookup::kTelephony) return SubkeyLines(kTelephonyLocationsKey, value);
  if (item == Lookup::kNetTrans) return SubkeyLines(kNetTransClassKey, value);
  return {value};
}
