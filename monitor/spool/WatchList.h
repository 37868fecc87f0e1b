#pragma once
// The protected locations the monitor watches, as the settings object names
// them, and the spool entries that stand for them: the location entries of
// kinds 1-7 and the registry snapshot entries.
#include <string>
#include <string_view>
#include <vector>

#include "SpoolNames.h"

using StringList = std::vector<std::wstring>;

class IniFile;

// The watcher's tag of each watch-list entry; the comments give the code the
// watch list is built with.
enum LocationKind : int {
  kSpoolFolderKind = 0,
  kMailStoreKind = 1,    // "OE"
  kFavoritesKind = 2,    // "IE"
  kDriveFolderKind = 3,  // "DR": a specified folder outside My Documents
  kHistoryKind = 4,      // "HS"
  kAddressBookKind = 5,  // "AD": the folder of the address book file
  kMyDocFolderKind = 6,  // "MD": My Documents or a folder inside it
  kCookiesKind = 7,      // "CO"
};

struct WatchLocation {
  std::wstring directory;
  int kind = kSpoolFolderKind;
  bool operator==(const WatchLocation&) const = default;
};

// The protected locations in watch-list order: address book, mail store,
// favorites, history, cookies, then the folders of "DRTV". Fills mailFiles
// with the mail file list ("Folders.dbx" and the checked mail folders' files,
// or nothing when no folder names a file). storeFiles are the .dbx names of
// the mail store's folders (see MailFileOfCaption).
std::vector<WatchLocation> CollectWatchLocations(const IniFile& settings, const StringList& storeFiles,
                                                 StringList& mailFiles);
// Removes the locations whose folder does not exist, from the last to the
// first, each with the log line "Main:ディレクトリが見つかりません。監視対象から除外しました。" + path.
void DropMissingLocations(std::vector<WatchLocation>& locations);

// The mail file a mail tree caption names: the text after the first "(" but
// its last character; empty without a "(". A folder whose own name holds a
// "(" would give a wrong name that way, so the store's file the caption ends
// with, in parentheses, wins when there is one.
std::wstring MailFileOfCaption(std::wstring_view caption, const StringList& storeFiles);

// The spool entry of a location: letter and subject by kind, "." + ini name.
std::wstring LocationEntryName(int kind, std::wstring_view directory, std::wstring_view iniName);
// Its lines: the directory (kind 5: the address book file), for kind 1 then
// the mail file list.
StringList LocationEntryLines(int kind, const std::wstring& directory, const StringList& mailFiles);

// The registry snapshot items in the order start-up and run-now take them
// after the mail items "Account" and "Rules".
inline constexpr const wchar_t* kSystemRegistryItems[] = {L"TCPIP",        kNetTransItem,       L"Interfaces",
                                                          L"Telephony",    L"RemoteAccess",     L"InternetSettings",
                                                          L"MSTCP"};
// The lines of the "R" entry of an item: its key as the support library
// names it, or for "Telephony" and "NetTrans" one key per name of their
// comma lists.
StringList RegistryEntryLines(std::wstring_view item);
