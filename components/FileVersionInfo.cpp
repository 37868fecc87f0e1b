/*
 * Loads a file's version resource once and answers string queries from that copy. The constructor
 * works out the path prefix of one string table, and the lookup appends the wanted name to it;
 * each early return leaves that prefix empty, which is how a missing table is told.
 */
#include "FileVersionInfo.h"

#include <windows.h>

#include <cstdio>

FileVersionInfo::FileVersionInfo(const std::wstring& path) {
  DWORD ignored = 0;
  const DWORD size = GetFileVersionInfoSizeW(path.c_str(), &ignored);
  if (size == 0) return;
  data_.resize(size);
  if (!GetFileVersionInfoW(path.c_str(), 0, size, data_.data())) return;

  struct Translation {
    WORD language;
    WORD codePage;
  };
  void* value = nullptr;
  UINT length = 0;
  if (!VerQueryValueW(data_.data(), L"\\VarFileInfo\\Translation", &value, &length) || length < sizeof(Translation))
    return;
  const auto* first = static_cast<const Translation*>(value);
  wchar_t table[40] = {};
  // Both numbers are padded to four hex digits, so language 0x409 with code page 0x4b0 gives
  // "\StringFileInfo\040904b0\", 25 characters.
  std::swprintf(table, ARRAYSIZE(table), L"\\StringFileInfo\\%04x%04x\\", first->language, first->codePage);
  table_ = table;
}

std::optional<std::wstring> FileVersionInfo::String(std::wstring_view name) const {
  if (table_.empty()) return std::nullopt;
  const std::wstring query = table_ + std::wstring(name);
  void* value = nullptr;
  UINT length = 0;
  // VerQueryValue wants a writable block; it does not change it.
  if (!VerQueryValueW(const_cast<unsigned char*>(data_.data()), query.c_str(), &value, &length) || !value)
    return std::nullopt;
  // The length counts characters, the terminating zero among them when present.
  std::wstring text(static_cast<const wchar_t*>(value), length);
  while (!text.empty() && text.back() == L'\0') text.pop_back();
  return text;
}
