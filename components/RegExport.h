#pragma once
// Registry exports in the Registry Editor's own format, made without the
// editor: "Windows Registry Editor Version 5.00", UTF-16LE with a byte order
// mark, every key as "[full path]" followed by its values and a blank line,
// subkeys after their parent in the order the registry lists them. Strings
// are written "quoted" (with \ and " escaped), DWORDs as dword:, everything
// else as hex(type): bytes, wrapped at 80 columns with a trailing "\" as the
// editor wraps them. Both the editor and a plain text reader read it back.
#include <windows.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The text of an export, built key by key and value by value.
class RegExportText {
 public:
  RegExportText();

  // Starts the block of a key; fullPath is written as it is given.
  void AddKey(std::wstring_view fullPath);
  // One value of the current key; an empty name is the key's default value ("@").
  void AddValue(std::wstring_view name, DWORD type, const BYTE* data, size_t size);

  // The whole text, every key's block closed by its blank line.
  std::wstring Text() const;
  // The file's bytes: UTF-16LE with its byte order mark.
  std::string Bytes() const;

 private:
  void AddHexData(std::wstring line, DWORD type, const BYTE* data, size_t size);

  std::wstring text_;
  bool keyOpen_ = false;
};

// A key an export could not read: its full path and the system's error code.
struct RegExportFailure {
  std::wstring key;
  LSTATUS error = ERROR_SUCCESS;
};

// Reads the key (a full path such as "HKEY_CURRENT_USER\Software\Maker",
// RegKey.h's ParseRegistryPath) with every value and every subkey below it
// and returns its export. A subkey that cannot be read (access denied, gone
// meanwhile) is left out with everything below it, as the editor leaves it
// out, and listed in leftOut. Nothing when the key itself cannot be read:
// failure says why.
std::optional<RegExportText> ExportRegistryKey(std::wstring_view fullPath, RegExportFailure& failure,
                                               std::vector<RegExportFailure>& leftOut);
