#pragma once
// What the name of a spool entry says. An entry is the file
//   letter + subject + "." + ini name        ("OOutlookExpress.alice")
// in the spool folder: the letter is its kind, the subject says what it
// stands for, the ini name whose entry it is. The monitor names entries so,
// the copy worker lists "*." + ini name and acts by the letter.
#include <optional>
#include <string>
#include <string_view>

enum class SpoolKind : wchar_t {
  MailStore = L'O',       // subject "OutlookExpress": the store folder and the mail files to copy
  AddressBook = L'A',     // "AddressBook": the address book file
  SpecifiedFiles = L'F',  // "Files": one specified file per line
  UserDictionary = L'U',  // "UserDic": the dictionary file and the input method's name
  Favorites = L'I',       // "InternetExplorer"
  History = L'H',         // "History"
  Cookies = L'C',         // "Cookies"
  DriveFolder = L'D',     // FolderSubject of a folder outside My Documents
  MyDocFolder = L'M',     // FolderSubject of My Documents or a folder in it
  Registry = L'R',        // a registry item's name (ProtectedKinds.h, kRegistryItems): its keys
  Verify = L'V',          // "Verify": one line, kVerifyAll or a protected folder whose backup is read back
};

// The line of a verify entry that asks for the whole backup.
inline constexpr wchar_t kVerifyAll[] = L"all";

// The subject of the kinds that stand for one fixed thing; empty for D, M and R.
std::wstring_view FixedSubject(SpoolKind kind);
// The kind of an entry by its first letter in any case; nothing for another letter.
std::optional<SpoolKind> KindOfEntry(std::wstring_view fileName);

// letter + subject + "." + ini name.
std::wstring EntryName(SpoolKind kind, std::wstring_view subject, std::wstring_view iniName);
// The same with the kind's fixed subject.
std::wstring EntryName(SpoolKind kind, std::wstring_view iniName);
// The subject of a folder's entry: every "\" replaced by "_", then every ":"
// by "@" (C:\Data\Work -> C@_Data_Work).
std::wstring FolderSubject(std::wstring_view directory);
// The pattern the worker lists: "*." + ini name. It also matches other users'
// entries through their short names; IsEntryOf sorts those out.
std::wstring EntryPattern(std::wstring_view iniName);

// True when the file name belongs to this user's entries (it ends in "." + ini
// name, letter case ignored, and has a letter before that).
bool IsEntryOf(std::wstring_view fileName, std::wstring_view iniName);
// The subject between the letter and "." + ini name (for "RNetTrans.alice": "NetTrans").
std::wstring EntrySubject(std::wstring_view fileName, std::wstring_view iniName);
