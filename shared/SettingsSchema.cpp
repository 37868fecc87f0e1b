/*
 * Reads and writes typed settings and numbered lists through an IniFile. The key tables supply
 * section, name and fallback, so the overloads of Read and Write only pick the matching IniFile
 * call. Lists are read from the keys present, then filtered by Count, sorted and freed of
 * duplicates; writing numbers them from 0 again.
 */
#include "SettingsSchema.h"

#include <algorithm>

#include "IniFile.h"
#include "Text.h"

namespace Settings {

namespace {

constexpr std::wstring_view kCount = L"Count";
constexpr std::wstring_view kItemPrefix = L"ITEM";

// n of a list key "ITEM"+n in any letter case: decimal digits without a leading zero.
bool ParseItemNumber(std::wstring_view key, int& n) {
  const std::wstring upper = UpperCase(Trim(key));
  // A bare "ITEM" is refused here, so there is at least one digit position to look at below.
  if (upper.size() <= kItemPrefix.size() || upper.compare(0, kItemPrefix.size(), kItemPrefix) != 0) return false;
  const std::wstring_view digits = std::wstring_view(upper).substr(kItemPrefix.size());
  // Digits only: a sign is refused, so n is never negative.
  if (digits.find_first_not_of(L"0123456789") != std::wstring_view::npos) return false;
  // "ITEM05" would otherwise share number 5 with "ITEM5", while "ITEM0" has to pass.
  if (digits.size() > 1 && digits[0] == L'0') return false;
  return TryParseInt(digits, n);
}

}  // namespace

std::wstring Read(const IniFile& file, const TextKey& key) {
  return file.ReadString(key.section, key.name, key.fallback);
}

int Read(const IniFile& file, const IntKey& key) { return file.ReadInteger(key.section, key.name, key.fallback); }

bool Read(const IniFile& file, const FlagKey& key) { return file.ReadBool(key.section, key.name, key.fallback); }

std::optional<int> ReadStored(const IniFile& file, const IntKey& key) {
  int value = 0;
  // Read would answer the fallback in both cases, which a caller could not tell from a stored
  // value.
  if (!file.ValueExists(key.section, key.name) || !TryParseInt(file.ReadString(key.section, key.name, L""), value))
    return std::nullopt;
  return value;
}

void Write(IniFile& file, const TextKey& key, std::wstring_view value) {
  file.WriteString(key.section, key.name, value);
}

void Write(IniFile& file, const IntKey& key, int value) { file.WriteInteger(key.section, key.name, value); }

void Write(IniFile& file, const FlagKey& key, bool value) { file.WriteBool(key.section, key.name, value); }

VersionSettings ReadVersionSettings(const IniFile& file) {
  // Negative numbers are raised to 0 only here; WriteVersionSettings stores what it is given.
  return {Read(file, kKeepVersions), std::max(Read(file, kVersionDays), 0), std::max(Read(file, kVersionMinutes), 0)};
}

void WriteVersionSettings(IniFile& file, const VersionSettings& versions) {
  Write(file, kKeepVersions, versions.keep);
  Write(file, kVersionDays, versions.days);
  Write(file, kVersionMinutes, versions.minutes);
}

std::wstring ItemKey(int n) { return std::wstring(kItemPrefix) + std::to_wstring(n); }

std::optional<int> StoredCount(const IniFile& file, const List& list) {
  // The 0 only fills the field: ReadStored never uses a key's fallback.
  return ReadStored(file, IntKey{list.section, kCount, 0});
}

bool HasList(const IniFile& file, const List& list) { return file.ValueExists(list.section, kCount); }

std::vector<ListItem> ReadItems(const IniFile& file, const List& list) {
  std::vector<ListItem> items;
  // A missing or unreadable Count is treated like 0 and hides all items.
  const int count = StoredCount(file, list).value_or(0);
  if (count <= 0) return items;
  // The keys present, not the numbers up to Count: a Count of two billion costs nothing.
  for (const std::wstring& key : file.ReadSectionKeys(list.section)) {
    int n = 0;
    if (ParseItemNumber(key, n) && n < count) items.push_back({n, file.ReadString(list.section, key, L"")});
  }
  // Duplicate keys read the first one's value (ReadString), so one of each number is kept.
  const auto byNumber = [](const ListItem& a, const ListItem& b) { return a.number < b.number; };
  // unique removes only neighbours, so equal numbers must first be brought together.
  std::stable_sort(items.begin(), items.end(), byNumber);
  items.erase(std::unique(items.begin(), items.end(),
                          [](const ListItem& a, const ListItem& b) { return a.number == b.number; }),
              items.end());
  return items;
}

StringList ReadValues(const IniFile& file, const List& list) {
  StringList values;
  // Gaps close up here: if ITEM7 is the only item, it becomes values[0], and a WriteList of the
  // result stores it as ITEM0. Code that needs the numbers has to use ReadItems.
  for (ListItem& item : ReadItems(file, list)) values.push_back(std::move(item.value));
  return values;
}

std::wstring ReadItem(const IniFile& file, const List& list, int n, std::wstring_view fallback) {
  return file.ReadString(list.section, ItemKey(n), fallback);
}

void WriteList(IniFile& file, const List& list, const StringList& values) {
  // Count is what hides leftovers: after three values replace five, ITEM3 and ITEM4 are still in
  // the file, but ReadItems passes over them. ReadItem would still return them.
  file.WriteInteger(list.section, kCount, static_cast<int>(values.size()));
  for (size_t n = 0; n < values.size(); ++n) file.WriteString(list.section, ItemKey(static_cast<int>(n)), values[n]);
}

std::wstring CheckItem(bool checked, std::wstring_view payload) {
  return (checked ? L"T/" : L"F/") + std::wstring(payload);
}

// Only the first letter counts, so a plain node state "T" is checked as well.
bool IsCheckedItem(std::wstring_view item) { return !item.empty() && item[0] == L'T'; }

std::wstring CheckItemPayload(std::wstring_view item) {
  return item.size() > 2 ? std::wstring(item.substr(2)) : std::wstring();
}

}  // namespace Settings
