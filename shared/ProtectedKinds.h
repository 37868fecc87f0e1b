#pragma once
// The kinds of data the suite protects, and every name each part of the
// suite gives them, in one table: the restore tool's item number (its
// argument, which the restore wizard passes), the letter of the spool
// entries that carry a change (SpoolNames.h), the code the support
// library's GetBackupFolder and the optimizer know it by, and the copy code
// the copy worker names the copy step with in its messages. A new kind is
// one row of kProtectedKinds (and its place in BackupLayout.h).
#include <optional>
#include <string>
#include <string_view>

#include "LookupNames.h"
#include "SpoolNames.h"

enum class ProtectedKind {
  Accounts,        // mail accounts: a registry export
  Rules,           // message rules: a registry export
  AddressBook,     // the address book file
  MailStore,       // the mail store's folder list and the checked mail folders' files
  Favorites,       // the browser's favorites tree
  History,         // the browser's history tree and its cache key's export
  MyDocuments,     // My Documents and the folders in it
  DriveFolders,    // the specified folders outside My Documents
  Network,         // network settings: registry exports
  Telephony,       // telephony locations: registry exports
  RemoteAccess,    // remote-access settings: a registry export
  SpecifiedFiles,  // the specified files
  Cookies,         // the browser's cookies tree
  UserDictionary,  // the input method's user dictionary
};

struct ProtectedKindInfo {
  ProtectedKind kind;
  int restoreItem;               // Restore.exe's argument, 1 … 14
  SpoolKind spoolKind;           // the entries that carry its changes
  std::wstring_view backupCode;  // GetBackupFolder's and the optimizer's code; empty where there is none
  std::wstring_view copyCode;    // the copy step in the worker's messages; empty for registry exports
};

// In the order of the restore items.
inline constexpr ProtectedKindInfo kProtectedKinds[] = {
    {ProtectedKind::Accounts, 1, SpoolKind::Registry, L"AC", L""},
    {ProtectedKind::Rules, 2, SpoolKind::Registry, L"RU", L""},
    {ProtectedKind::AddressBook, 3, SpoolKind::AddressBook, L"AD", L"F0"},
    {ProtectedKind::MailStore, 4, SpoolKind::MailStore, L"OE", L"F11"},
    {ProtectedKind::Favorites, 5, SpoolKind::Favorites, L"IE", L"F08"},
    {ProtectedKind::History, 6, SpoolKind::History, L"HI", L"F08"},
    {ProtectedKind::MyDocuments, 7, SpoolKind::MyDocFolder, L"DR", L"F10"},
    {ProtectedKind::DriveFolders, 8, SpoolKind::DriveFolder, L"DR", L"F10"},
    {ProtectedKind::Network, 9, SpoolKind::Registry, L"", L""},
    {ProtectedKind::Telephony, 10, SpoolKind::Registry, L"", L""},
    {ProtectedKind::RemoteAccess, 11, SpoolKind::Registry, L"", L""},
    {ProtectedKind::SpecifiedFiles, 12, SpoolKind::SpecifiedFiles, L"FI", L"F1"},
    {ProtectedKind::Cookies, 13, SpoolKind::Cookies, L"CO", L"F08"},
    {ProtectedKind::UserDictionary, 14, SpoolKind::UserDictionary, L"", L"F2"},
};

const ProtectedKindInfo& InfoOf(ProtectedKind kind);

// The first kind with that backup code ("DR": My Documents, whose area
// holds the drive folders too); nothing for another code.
std::optional<ProtectedKind> KindOfBackupCode(std::wstring_view code);

// The restore tool's argument of a kind, and the kind an argument selects:
// exactly "1" to "14" ("01", " 1" select nothing).
std::wstring RestoreArgument(ProtectedKind kind);
std::optional<ProtectedKind> KindOfRestoreArgument(std::wstring_view argument);

// The registry items the "R" spool entries name (their subject) and the
// kind each belongs to; the names are the support library's (LookupNames.h).
// Start-up and run-now spool them in this order.
struct RegistryItem {
  std::wstring_view name;
  ProtectedKind kind;
};
inline constexpr RegistryItem kRegistryItems[] = {
    {Lookup::kAccounts, ProtectedKind::Accounts},       {Lookup::kRules, ProtectedKind::Rules},
    {Lookup::kTcpip, ProtectedKind::Network},           {Lookup::kNetTrans, ProtectedKind::Network},
    {Lookup::kInterfaces, ProtectedKind::Network},      {Lookup::kTelephony, ProtectedKind::Telephony},
    {Lookup::kRemoteAccess, ProtectedKind::RemoteAccess}, {Lookup::kInternetSettings, ProtectedKind::Network},
    {Lookup::kMstcp, ProtectedKind::Network},
};
// The kind of a registry item, letter case ignored; nothing for another name.
std::optional<ProtectedKind> KindOfRegistryItem(std::wstring_view name);

// The kind a spool entry stands for: by its letter, and for "R" by the
// registry item its subject names; nothing for an unknown item.
std::optional<ProtectedKind> ProtectedKindOfEntry(SpoolKind kind, std::wstring_view subject);
