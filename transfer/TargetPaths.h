#pragma once
// Where each kind of spool entry lands below the user backup folder
// (destination + "karumoa\" + ini name + "\"). Folders are returned without
// a trailing backslash unless noted.
#include <string>
#include <string_view>

// The text after the last backslash; empty for a path ending in one.
std::wstring LastComponent(std::wstring_view path);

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
// D: "DR\" + drive letter + the path after "X:" (C:\Data\Work -> DR\C\Data\Work).
std::wstring DriveFolderTarget(std::wstring_view userFolder, std::wstring_view folder);
// M: "DR\MyDoc" + the path with every occurrence of the My Documents path removed.
std::wstring MyDocTarget(std::wstring_view userFolder, std::wstring_view folder, std::wstring_view myDocuments);
// R: "REG\" + OS version key + "\", with its trailing backslash.
std::wstring RegistryFolder(std::wstring_view userFolder, std::wstring_view osVersionKey);
// Name of a key's export file: last key name + ".Reg", prefixed "NetTrans" for that entry's keys.
std::wstring RegistryExportName(std::wstring_view key, bool netTrans);
// The file a copy is written to before it replaces the target: the target
// with its extension replaced by ".qv~" (Data.doc -> Data.qv~).
std::wstring TemporaryName(std::wstring_view target);
