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
// Pure text, no <windows.h>. userFolder arguments are a user backup folder
// with its trailing backslash; folders come back without one unless noted.
#include <string>
#include <string_view>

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

// The file a copy is written to before it replaces the target: the target
// with its extension replaced by ".qv~" (Data.doc -> Data.qv~). A restore
// passes such files over: they are copies that never completed.
std::wstring TemporaryName(std::wstring_view target);
