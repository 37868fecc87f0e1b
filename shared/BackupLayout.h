#pragma once
// Where a backup lies on its destination, as every program of the suite
// lays it out and looks for it:
//
//   <destination>\karumoa\                   the backup folder
//   <destination>\karumoa\<ini name>.BID     the identity file (IdentityFile.h)
//   <destination>\karumoa\<ini name>\        the user backup folder, holding
//     OE\<store folder>                      the mail store (O entries)
//     OE\<address book folder>               the address book (A)
//     Files\                                 the specified files (F)
//     UserDic\<input method>                 the user dictionary (U)
//     IE\<folder>                            favorites, history, cookies (I, H, C)
//     DR\<drive letter><path>                folders outside My Documents (D)
//     DR\MyDoc<path>                         My Documents and folders in it (M)
//     REG\<OS version key>\<key>.Reg         registry exports (R)
//
// Both ways: the functions below give each entry kind's place for a live
// location (the copy worker writes there), and BackupCopiesOf /
// LiveOriginOf map any live path to its backup copies and any path below a
// user backup folder back to the live file it is a copy of, and of which
// protected kind (ProtectedKinds.h). A new area of the layout is written
// here, in both directions.
//
// Pure text, no <windows.h>. userFolder arguments are a user backup folder
// with its trailing backslash; folders come back without one unless noted.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ProtectedKinds.h"

// destination + "karumoa\", a backslash added to the destination when missing.
std::wstring BackupFolderOf(std::wstring_view destination);
// The backup folder's own name in any letter case ("KARUMOA", "KarumoA"), as a search finds it.
bool IsBackupFolderName(std::wstring_view name);
// A folder that cannot be protected without backing the backup up into
// itself: it lies within the destination, or the backup folder lies within
// it (a drive root holding the destination, for one). Letter case and
// trailing backslashes do not count; with no destination set, none.
bool OverlapsBackup(std::wstring_view folder, std::wstring_view destination);
// ini name + ".BID", the identity file's name in the backup folder.
std::wstring IdentityFileName(std::wstring_view iniName);
std::wstring IdentityFileOf(std::wstring_view destination, std::wstring_view iniName);
// The backup folder + ini name + "\", with its trailing backslash.
std::wstring UserBackupFolder(std::wstring_view destination, std::wstring_view iniName);

// "OE\", with its trailing backslash: mail store and address book.
std::wstring MailFolder(std::wstring_view userFolder);
// O: "OE\" + last component of the mail store folder.
std::wstring MailStoreTarget(std::wstring_view userFolder, std::wstring_view storeFolder);
// A: "OE\" + last component of the address book file's folder.
std::wstring AddressBookFolder(std::wstring_view userFolder, std::wstring_view bookFile);
// F: "Files\", with its trailing backslash; every specified file lands directly in it.
std::wstring SpecifiedFilesFolder(std::wstring_view userFolder);
// U: "UserDic\" + input method name.
std::wstring UserDicFolder(std::wstring_view userFolder, std::wstring_view imeName);
// I, H, C: "IE\" + last component of the browser folder.
std::wstring BrowserTarget(std::wstring_view userFolder, std::wstring_view folder);
// "DR", the area of D and M.
std::wstring FolderArea(std::wstring_view userFolder);
// D: "DR\" + drive letter + the path after "X:" (C:\Data\Work -> DR\C\Data\Work).
std::wstring DriveFolderTarget(std::wstring_view userFolder, std::wstring_view folder);
// M: "DR\MyDoc" + the path with every occurrence of the My Documents path removed.
std::wstring MyDocTarget(std::wstring_view userFolder, std::wstring_view folder, std::wstring_view myDocuments);
// R: "REG\" + OS version key + "\", with its trailing backslash.
std::wstring RegistryFolder(std::wstring_view userFolder, std::wstring_view osVersionKey);
// Name of a key's export file: last key name + ".Reg", prefixed "NetTrans" for that item's keys.
std::wstring RegistryExportName(std::wstring_view key, bool netTrans);

// The history's cache key, exported beside the history tree's copy.
inline constexpr wchar_t kHistoryExportName[] = L"History.Reg";

// The last components of the live folders (and the registry keys' names) on
// the systems the suite was made for: what the restore looks for, and what
// an item not registered on this machine is named in the backup.
namespace StandardName {
inline constexpr wchar_t kMailStoreFolder[] = L"Outlook Express";
inline constexpr wchar_t kAddressBookFolder[] = L"Address Book";
inline constexpr wchar_t kFavoritesFolder[] = L"Favorites";
inline constexpr wchar_t kHistoryFolder[] = L"History.IE5";
inline constexpr wchar_t kCookiesFolder[] = L"Cookies";
inline constexpr wchar_t kAccountsKey[] = L"Internet Account Manager";
inline constexpr wchar_t kRulesKey[] = L"Rules";
}  // namespace StandardName

// The registry exports the restore merges, by file name (wildcards as the
// system matches them), and the kind each belongs to.
namespace ExportName {
inline constexpr wchar_t kAccounts[] = L"Internet Account Manager.Reg";
inline constexpr wchar_t kRules[] = L"Rules.Reg";
inline constexpr wchar_t kInternetSettings[] = L"Internet Settings.Reg";
inline constexpr wchar_t kNetTrans[] = L"NetTrans*.Reg";
inline constexpr wchar_t kMstcp[] = L"MSTCP.Reg";
inline constexpr wchar_t kTcpip[] = L"Tcpip.Reg";
inline constexpr wchar_t kInterfaces[] = L"Interfaces.Reg";
inline constexpr wchar_t kTelephonyLocations[] = L"Location*.Reg";
inline constexpr wchar_t kRemoteAccess[] = L"RemoteAccess.Reg";
}  // namespace ExportName
struct RegistryExport {
  std::wstring_view fileName;
  ProtectedKind kind;
};
inline constexpr RegistryExport kRegistryExports[] = {
    {ExportName::kAccounts, ProtectedKind::Accounts},
    {ExportName::kRules, ProtectedKind::Rules},
    {ExportName::kInternetSettings, ProtectedKind::Network},
    {ExportName::kNetTrans, ProtectedKind::Network},
    {ExportName::kMstcp, ProtectedKind::Network},
    {ExportName::kTcpip, ProtectedKind::Network},
    {ExportName::kInterfaces, ProtectedKind::Network},
    {ExportName::kTelephonyLocations, ProtectedKind::Telephony},
    {ExportName::kRemoteAccess, ProtectedKind::RemoteAccess},
};

// The file a copy is written to before it replaces the target: the target
// with its extension replaced by ".qv~" (Data.doc -> Data.qv~).
std::wstring TemporaryName(std::wstring_view target);
// A copy the copy worker left unfinished: a name with the extension ".qv~"
// in any case. Every walk over a backup passes such files over.
bool IsUnfinishedCopy(std::wstring_view fileName);

// The areas of a user backup folder that hold copies of live files, each
// with its trailing backslash: the mail's, the specified files', the
// dictionary's, the browser's and the folders'. The registry exports and
// whatever else a user backup folder holds are no copies of a live file.
std::vector<std::wstring> CopyAreas(std::wstring_view userFolder);

// ---- Both ways ----

// Where the protected data lives on this machine (the support library's
// look-up names, LookupNames.h) and the settings that name the rest.
struct LiveLocations {
  std::wstring mailStore;       // the mail store folder
  std::wstring addressBook;     // the address book file
  std::wstring favorites;       // the browser's folders
  std::wstring history;
  std::wstring cookies;
  std::wstring myDocuments;
  std::wstring userDictionary;  // the dictionary file in use
  std::wstring imeName;         // the input method it belongs to
  std::vector<std::wstring> specifiedFiles;  // the settings' "Files": what "Files\" holds copies of
};

struct BackupCopy {
  ProtectedKind kind;
  std::wstring path;
};
// The places below the user backup folder where copies of a live file or
// folder lie, most particular first: a specified file's copy in "Files\",
// then the copy in the tree of the first area whose live folder holds the
// path (My Documents, wherever it lies, before the folder of its drive; the
// mail store, the address book's folder, the browser's folders, the
// dictionary's folder). Letter case does not count. Nothing for a path
// that is not rooted on a drive letter and lies in no area.
std::vector<BackupCopy> BackupCopiesOf(std::wstring_view userFolder, std::wstring_view livePath,
                                       const LiveLocations& live);

// How a path below a user backup folder maps back to a live file.
enum class Reversal {
  Mirror,          // the same path below the area's live folder
  ByName,          // "Files\": the specified file of that name, if the list holds one
  RegistryExport,  // merged back into the registry; there is no live file
  Unfinished,      // a copy that never completed (IsUnfinishedCopy)
  Outside,         // in no area of the layout as this machine names them
};
struct LiveOrigin {
  std::optional<ProtectedKind> kind;  // nothing when Outside
  std::wstring livePath;              // empty when none can be named
  Reversal reversal = Reversal::Outside;
};
// What the file or folder backupPath below userFolder is a copy of. An area
// named after a live folder ("OE\Outlook Express", "IE\Favorites") is known
// by this machine's folder of that kind; "DR\<letter>" maps to that drive,
// "DR\MyDoc" to My Documents; "Files\<name>" needs the list of specified
// files, whose names are unique (the settings window keeps them so); a
// name no longer on the list maps to no live file.
LiveOrigin LiveOriginOf(std::wstring_view userFolder, std::wstring_view backupPath, const LiveLocations& live);
