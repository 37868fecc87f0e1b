#pragma once
// The string table of a file's version resource: the table of the first
// language and code page that "\VarFileInfo\Translation" lists, as Windows
// Explorer's property page reads it.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class FileVersionInfo {
 public:
  explicit FileVersionInfo(const std::wstring& path);

  // False when the file has no version resource or the resource lists no translation.
  bool HasStringTable() const { return !table_.empty(); }
  // A string of the table, such as "FileVersion"; nothing when the table lacks it.
  std::optional<std::wstring> String(std::wstring_view name) const;

 private:
  std::vector<unsigned char> data_;
  std::wstring table_;  // "\StringFileInfo\041104b0\"
};
