#pragma once
// The names the support library looks values up by (GetRegFolder,
// SetRegFolder, RegExists, DelRegItem): the programs ask with them and the
// library answers to them (supportlib/Locations.cpp, MakerRegistry.h).
namespace Lookup {

// Shell folders.
inline constexpr wchar_t kAppData[] = L"AppData";
inline constexpr wchar_t kMyDocuments[] = L"MyDoc";
inline constexpr wchar_t kFavorites[] = L"Favorites";
inline constexpr wchar_t kHistory[] = L"History";
inline constexpr wchar_t kCookies[] = L"Cookies";
inline constexpr wchar_t kCommonFiles[] = L"CommonFilesDir";

// The mail program's data and the programs' paths.
inline constexpr wchar_t kMailStore[] = L"OutlookExpress";
inline constexpr wchar_t kAddressBook[] = L"AddressBook";  // the address book file
inline constexpr wchar_t kMailProgram[] = L"OutlookExec";
inline constexpr wchar_t kBrowserProgram[] = L"IEExec";
inline constexpr wchar_t kMailIdentity[] = L"UserID";

// Registry items: the complete key text of each, or for kTelephony and
// kNetTrans a comma list of subkey names. They also name the "R" spool
// entries (SpoolNames.h) and the protected kinds they belong to (ProtectedKinds.h).
inline constexpr wchar_t kAccounts[] = L"Account";
inline constexpr wchar_t kRules[] = L"Rules";
inline constexpr wchar_t kTcpip[] = L"TCPIP";
inline constexpr wchar_t kNetTrans[] = L"NetTrans";
inline constexpr wchar_t kInterfaces[] = L"Interfaces";
inline constexpr wchar_t kTelephony[] = L"Telephony";
inline constexpr wchar_t kRemoteAccess[] = L"RemoteAccess";
inline constexpr wchar_t kInternetSettings[] = L"InternetSettings";
inline constexpr wchar_t kMstcp[] = L"MSTCP";

// Values the library keeps for the suite: the channel name (made by the
// monitor), the backup identity, and the mark of mail accounts merged from
// an export, which the restore removes.
inline constexpr wchar_t kChannelName[] = L"WMID";
inline constexpr wchar_t kBackupIdentity[] = L"BackID";
inline constexpr wchar_t kAssociatedIdentity[] = L"AssociatedID";

}  // namespace Lookup
