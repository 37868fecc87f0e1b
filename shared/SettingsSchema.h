#pragma once
// The settings file (data folder + ini name + ".ini") and install.ini,
// defined once: every section and key with its type and the value readers
// take when it is missing or unreadable, the encoding of list sections and
// of check items. Every program reads and writes both files through here,
// on an IniFile, which keeps what this table does not name (other sections
// and keys, comments, the spelling an earlier writer gave a key).
//
// A new setting is one line below, with its default; its readers and
// writers name that line. Values are written as the Parts of the suite have
// always written them: booleans "1"/"0", integers in decimal, texts as
// they are (ANSI on disk).
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class IniFile;

namespace Settings {

using StringList = std::vector<std::wstring>;

// One key of one section, with the value a reader takes when the key is
// missing or does not hold a value of the type.
template <typename T>
struct Key {
  std::wstring_view section;
  std::wstring_view name;
  T fallback;
};
using TextKey = Key<std::wstring_view>;
using IntKey = Key<int>;
using FlagKey = Key<bool>;

// A list section: "Count" and the items "ITEM"+n for n = 0 … Count-1.
// Writers set Count and the items and never delete the keys of a longer
// list written before; readers pass over every key at or beyond Count.
struct List {
  std::wstring_view section;
};

inline constexpr std::wstring_view kMain = L"Main";

// ---- The settings file, section "Main" ----
// The backup destination, normally a drive root ("D:\"); empty: install.ini's.
inline constexpr TextKey kBackupFolder{kMain, L"BackupFolder", L""};
// Kept: read at load and written back unchanged.
inline constexpr IntKey kTiming{kMain, L"Timing", 0};
// "即時バックアップ": start the copy worker at every change.
inline constexpr FlagKey kNow{kMain, L"Now", false};
// The check timer's interval in ms; 0 or less switches it off. The setup
// wizard reads a missing value as "not set" (ReadStored).
inline constexpr IntKey kTime{kMain, L"Time", 300000};
// "バックアップ先が規定を超えたら通知する".
inline constexpr FlagKey kInformation{kMain, L"Information", true};
// "コピー先ファイルが規定より小さい場合通知する": the copy worker's small-file warning.
inline constexpr FlagKey kTransferInfo{kMain, L"TransferInfo", true};
// "CPUがビジーのときバックアップしない".
inline constexpr FlagKey kCpu{kMain, L"CPU", true};
// The watch-list entry the check timer handles next; written at exit.
inline constexpr IntKey kTrig{kMain, L"Trig", 1};
// "常にすべてチェックする": every mail folder is always selected.
inline constexpr FlagKey kAllMailFolders{kMain, L"OETVAllCheck", false};
// The settings window's position, written at exit; missing: centred on the
// screen, which only the window can work out (ReadStored).
inline constexpr IntKey kTop{kMain, L"Top", 0};
inline constexpr IntKey kLeft{kMain, L"Left", 0};

// ---- The settings file, section "Verify" ----
inline constexpr std::wstring_view kVerify = L"Verify";
// The backup is read back and compared with what it protects every this
// many days, after a full cycle of the check timer; 0 or less: never.
inline constexpr IntKey kVerifyDays{kVerify, L"Days", 30};
// The day the monitor last asked for that, "yyyy/mm/dd" (local); written by
// the monitor only. Missing: the count of days starts at the next cycle.
inline constexpr TextKey kVerifyLast{kVerify, L"Last", L""};

// ---- The settings file, list sections ----
// The mail setup tree's four nodes, "T" or "F": the root "Outlook Express
// Setup" (written, never read), "アドレス帳", "アカウント", "ルール".
inline constexpr List kMailSetupTree{L"OESTV"};
// The browser tree's four nodes: the root "Internet Explorer", "お気に入り", "履歴", "クッキー".
inline constexpr List kBrowserTree{L"IETV"};
// One check item per checked mail folder: "T/" + its tree path. A Count
// below 0 (or none) means never configured.
inline constexpr List kMailFolderChecks{L"OETV"};
// The folder tree's first-level captions: "マイドキュメント", then the specified folders' paths.
inline constexpr List kFolderEntries{L"DRTVL1"};
// One check item per checked folder whose parent is not checked.
inline constexpr List kFolderChecks{L"DRTV"};
// The specified files' full paths, at most kMaxSpecifiedFiles of them.
inline constexpr List kSpecifiedFiles{L"Files"};
inline constexpr size_t kMaxSpecifiedFiles = 50;
// The specified folders' include and exclude masks as check items ("T/*.*");
// only checked masks take effect.
inline constexpr List kIncludeMasks{L"CLB_Tar"};
inline constexpr List kExcludeMasks{L"CLB_Neg"};

// ---- The settings file, section "Versions" (BackupVersions.h) ----
inline constexpr std::wstring_view kVersionsSection = L"Versions";
// "以前の版を残す": a backup copy that is replaced, or that the optimizer
// would delete, moves into Versions instead of being lost.
inline constexpr FlagKey kKeepVersions{kVersionsSection, L"Keep", true};
// "保存期間", in days: older versions are deleted; 0 keeps them until the room is needed.
inline constexpr IntKey kVersionDays{kVersionsSection, L"Days", 30};
// At most one version of a file in this many minutes; 0: one at every replace.
inline constexpr IntKey kVersionMinutes{kVersionsSection, L"Minutes", 60};

// The section as one value; a file without it holds the defaults, and a
// number below 0 reads as 0.
struct VersionSettings {
  bool keep = kKeepVersions.fallback;
  int days = kVersionDays.fallback;
  int minutes = kVersionMinutes.fallback;
  bool operator==(const VersionSettings&) const = default;
};
VersionSettings ReadVersionSettings(const IniFile& file);
void WriteVersionSettings(IniFile& file, const VersionSettings& versions);

// The nodes of the two small item trees, as their lists number them.
inline constexpr int kTreeRootNode = 0;
inline constexpr int kAddressBookNode = 1;  // kMailSetupTree
inline constexpr int kAccountsNode = 2;
inline constexpr int kRulesNode = 3;
inline constexpr int kFavoritesNode = 1;  // kBrowserTree
inline constexpr int kHistoryNode = 2;
inline constexpr int kCookiesNode = 3;
inline constexpr int kItemTreeNodes = 4;

// ---- install.ini, beside the programs ----
// The installation's default destination, read when the settings file names none.
inline constexpr TextKey kInstallBackupFolder{kMain, L"BackupFolder", L""};

// ---- Reading and writing ----
std::wstring Read(const IniFile& file, const TextKey& key);
int Read(const IniFile& file, const IntKey& key);
bool Read(const IniFile& file, const FlagKey& key);
// The value as stored; nothing when the key is missing or not a whole number.
std::optional<int> ReadStored(const IniFile& file, const IntKey& key);
void Write(IniFile& file, const TextKey& key, std::wstring_view value);
void Write(IniFile& file, const IntKey& key, int value);
void Write(IniFile& file, const FlagKey& key, bool value);

// The key of item n, the one spelling every writer uses. Key names compare
// without regard to case, so files holding "Item"+n read the same.
std::wstring ItemKey(int n);
// "Count" as stored; nothing when it is missing or not a whole number.
std::optional<int> StoredCount(const IniFile& file, const List& list);
// The list has a "Count" at all, whatever it holds.
bool HasList(const IniFile& file, const List& list);

struct ListItem {
  int number;  // n of "ITEM"+n
  std::wstring value;
};
// The items present below Count, in number order. A list with gaps
// ("Count=9" with only ITEM7, written by hand or so by another program)
// gives the items it has, so the next save keeps them; a damaged Count
// costs nothing beyond the keys present.
std::vector<ListItem> ReadItems(const IniFile& file, const List& list);
// The values of ReadItems.
StringList ReadValues(const IniFile& file, const List& list);
// Item n, or fallback when it is missing (Count is not looked at).
std::wstring ReadItem(const IniFile& file, const List& list, int n, std::wstring_view fallback);
// Count := values' size and ITEM0 … the values; keys beyond stay.
void WriteList(IniFile& file, const List& list, const StringList& values);

// Check items: "T" (checked) or "F", then "/", then the payload. A reader
// that wants the payload drops the first two characters.
std::wstring CheckItem(bool checked, std::wstring_view payload);
bool IsCheckedItem(std::wstring_view item);
std::wstring CheckItemPayload(std::wstring_view item);
// The node states of the small item trees: exactly "T" is checked.
inline constexpr wchar_t kCheckedNode[] = L"T";
inline constexpr wchar_t kUncheckedNode[] = L"F";

}  // namespace Settings
