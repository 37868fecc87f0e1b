/*
 * Spool entry names are built here from a kind letter, a subject and an ini name, and taken apart
 * again. The enum's values are the letters themselves, so building and recognising share one
 * table. Nothing touches the disk or keeps state.
 */
#include "SpoolNames.h"

#include "Text.h"

std::wstring_view FixedSubject(SpoolKind kind) {
  switch (kind) {
    case SpoolKind::MailStore: return L"OutlookExpress";
    case SpoolKind::AddressBook: return L"AddressBook";
    case SpoolKind::SpecifiedFiles: return L"Files";
    case SpoolKind::UserDictionary: return L"UserDic";
    case SpoolKind::Favorites: return L"InternetExplorer";
    case SpoolKind::History: return L"History";
    case SpoolKind::Cookies: return L"Cookies";
    case SpoolKind::Verify: return L"Verify";
    // These three have no fixed subject; their callers pass one to the three-argument EntryName,
    // since the shorter form would give just "D.alice".
    case SpoolKind::DriveFolder:
    case SpoolKind::MyDocFolder:
    case SpoolKind::Registry: break;
  }
  return {};
}

std::optional<SpoolKind> KindOfEntry(std::wstring_view fileName) {
  if (fileName.empty()) return std::nullopt;
  // The empty name is ruled out first, because [0] needs a character to read.
  const wchar_t letter = UpperCase(fileName.substr(0, 1))[0];
  for (SpoolKind kind : {SpoolKind::MailStore, SpoolKind::AddressBook, SpoolKind::SpecifiedFiles,
                         SpoolKind::UserDictionary, SpoolKind::Favorites, SpoolKind::History, SpoolKind::Cookies,
                         SpoolKind::DriveFolder, SpoolKind::MyDocFolder, SpoolKind::Registry, SpoolKind::Verify})
    if (static_cast<wchar_t>(kind) == letter) return kind;
  return std::nullopt;
}

std::wstring EntryName(SpoolKind kind, std::wstring_view subject, std::wstring_view iniName) {
  std::wstring name(1, static_cast<wchar_t>(kind));
  name.append(subject).append(L".").append(iniName);
  return name;
}

std::wstring EntryName(SpoolKind kind, std::wstring_view iniName) {
  return EntryName(kind, FixedSubject(kind), iniName);
}

std::wstring FolderSubject(std::wstring_view directory) {
  std::wstring subject(directory);
  for (wchar_t& c : subject)
    if (c == L'\\') c = L'_';
  for (wchar_t& c : subject)
    if (c == L':') c = L'@';
  return subject;
}

std::wstring EntryPattern(std::wstring_view iniName) { return L"*." + std::wstring(iniName); }

bool IsEntryOf(std::wstring_view fileName, std::wstring_view iniName) {
  // The suffix counts the dot: 6 for "alice". The size must exceed it, so ".alice" is refused and
  // the index below cannot wrap.
  const size_t suffix = iniName.size() + 1;
  return fileName.size() > suffix && fileName[fileName.size() - suffix] == L'.' &&
         SameText(fileName.substr(fileName.size() - iniName.size()), iniName);
}

std::wstring EntrySubject(std::wstring_view fileName, std::wstring_view iniName) {
  if (!IsEntryOf(fileName, iniName)) return {};
  // IsEntryOf guarantees at least ini name + 2 characters, so the count never goes below zero: 15
  // - 5 - 2 = 8 for "RNetTrans.alice", 0 for "R.alice".
  return std::wstring(fileName.substr(1, fileName.size() - iniName.size() - 2));
}
