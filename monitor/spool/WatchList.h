#pragma once
// The protected locations the monitor watches, as the settings object names
// them, and the spool entries that stand for them: the location entries and
// the registry snapshot entries.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ProtectedKinds.h"

using StringList = std::vector<std::wstring>;

class IniFile;

// A protected location: its folder and the kind it belongs to (the address
// book's folder for the address book, My Documents or a folder in it,
// another specified folder, the mail store, the browser's folders).
struct WatchLocation {
  std::wstring directory;
  ProtectedKind kind = ProtectedKind::DriveFolders;
  bool operator==(const WatchLocation&) const = default;
};
// The watcher's tag of a watch-list entry: its location's kind, or
// kSpoolFolderTag for the spool folder, which is no protected location.
inline constexpr int kSpoolFolderTag = -1;
constexpr int WatchTag(ProtectedKind kind) { return static_cast<int>(kind); }
std::optional<ProtectedKind> KindOfWatchTag(int tag);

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

// The spool entry of a location: letter and subject by its kind's spool
// kind (ProtectedKinds.h), "." + ini name; std::invalid_argument for a kind
// that is no location (the registry items).
std::wstring LocationEntryName(ProtectedKind kind, std::wstring_view directory, std::wstring_view iniName);
// Its lines: the directory (the address book: its file), for the mail store
// then the mail file list.
StringList LocationEntryLines(ProtectedKind kind, const std::wstring& directory, const StringList& mailFiles);

// The lines of the "R" entry of a registry item (kRegistryItems): its key as
// the support library names it, or for "Telephony" and "NetTrans" one key
// per name of their comma lists.
StringList RegistryEntryLines(std::wstring_view item);
