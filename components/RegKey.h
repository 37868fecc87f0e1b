#pragma once
// A registry key handle that closes itself. Key paths may start with a
// backslash, as the suite writes them.
#include <windows.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

class RegKey {
 public:
  RegKey() = default;
  ~RegKey();
  RegKey(const RegKey&) = delete;
  RegKey& operator=(const RegKey&) = delete;

  bool Open(HKEY root, std::wstring_view path, REGSAM access = KEY_READ);
  bool Create(HKEY root, std::wstring_view path, REGSAM access = KEY_READ | KEY_WRITE);
  void Close();
  bool IsOpen() const { return key_ != nullptr; }
  HKEY Handle() const { return key_; }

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
  HKEY key_ = nullptr;
};

bool RegKeyExists(HKEY root, std::wstring_view path);
// Removes a key with everything below it.
bool RegDeleteTree(HKEY root, std::wstring_view path);
