#pragma once
// A registry key handle that closes itself. Key paths may start with a
// backslash, as the suite writes them.
#include <windows.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ScopedHandle.h"

class RegKey {
 public:
  RegKey() = default;

  bool Open(HKEY root, std::wstring_view path, REGSAM access = KEY_READ);
  bool Create(HKEY root, std::wstring_view path, REGSAM access = KEY_READ | KEY_WRITE);
  void Close() { key_.Reset(); }
  bool IsOpen() const { return static_cast<bool>(key_); }
  HKEY Handle() const { return key_.Get(); }

  // REG_SZ or REG_EXPAND_SZ, unexpanded; nothing when missing or of another type.
  std::optional<std::wstring> ReadString(std::wstring_view name) const;
  // REG_BINARY of at most maxSize bytes; nothing when missing, of another type or larger.
  std::optional<std::vector<BYTE>> ReadBinary(std::wstring_view name, size_t maxSize) const;
  bool WriteString(std::wstring_view name, std::wstring_view value);
  bool WriteDword(std::wstring_view name, DWORD value);
  bool WriteBinary(std::wstring_view name, const std::vector<BYTE>& data);
  bool ValueExists(std::wstring_view name) const;
  bool DeleteValue(std::wstring_view name);
  std::vector<std::wstring> SubKeyNames() const;

 private:
  ScopedRegistryKey key_;
};

// A string value of a machine-wide key: from the 64-bit view, or, when that
// has no such value, from the 32-bit view, where a 32-bit installer writes.
std::optional<std::wstring> ReadStringOfEitherView(HKEY root, std::wstring_view path, std::wstring_view name);

// A key written as one text beginning with its root key's name,
// "HKEY_LOCAL_MACHINE\SOFTWARE\Maker": the root key, the root's full name and
// the path below it (without leading or trailing backslashes). The short
// names HKLM, HKCU, HKCR, HKU and HKCC are taken too, in either letter case.
struct RegistryPath {
  HKEY root = nullptr;
  std::wstring rootName;  // always the full name: "HKEY_LOCAL_MACHINE"
  std::wstring path;
  // rootName + "\" + path, or rootName alone for the root itself.
  std::wstring FullPath() const;
};
// Nothing when the text does not begin with a root key's name.
std::optional<RegistryPath> ParseRegistryPath(std::wstring_view fullPath);

bool RegKeyExists(HKEY root, std::wstring_view path);
// Removes a key with everything below it.
bool RegDeleteTree(HKEY root, std::wstring_view path);
