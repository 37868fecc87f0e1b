#include "RegExport.h"

#include <algorithm>
#include <cstring>
#include <cwchar>
#include <vector>

#include "RegKey.h"
#include "ScopedHandle.h"

namespace {

constexpr wchar_t kHeader[] = L"Windows Registry Editor Version 5.00\r\n\r\n";
constexpr wchar_t kLineEnd[] = L"\r\n";
// The editor ends a line of hex bytes once it holds this many characters,
// which keeps every line, with its "\", within 80 columns.
constexpr size_t kHexLineLimit = 77;
constexpr wchar_t kHexContinuation[] = L"\\\r\n  ";
constexpr size_t kContinuationIndent = 2;

std::wstring Escaped(std::wstring_view text) {
  std::wstring out;
  out.reserve(text.size());
  for (const wchar_t c : text) {
    if (c == L'\\' || c == L'"') out += L'\\';
    out += c;
  }
  return out;
}

// The text of a REG_SZ that the quoted form carries exactly: one terminating
// zero and no other, and no line break (which would end the line in the
// file). Any other REG_SZ is written as hex(1), byte for byte.
std::optional<std::wstring> QuotableString(const BYTE* data, size_t size) {
  if (size < sizeof(wchar_t) || size % sizeof(wchar_t) != 0) return std::nullopt;
  std::wstring text(size / sizeof(wchar_t), L'\0');
  memcpy(text.data(), data, size);
  if (text.back() != L'\0') return std::nullopt;
  text.pop_back();
  if (text.find_first_of(std::wstring_view(L"\0\r\n", 3)) != std::wstring::npos) return std::nullopt;
  return text;
}

std::wstring HexByte(BYTE b) {
  constexpr wchar_t kDigits[] = L"0123456789abcdef";
  return {kDigits[b >> 4], kDigits[b & 0x0F]};
}

}  // namespace

RegExportText::RegExportText() : text_(kHeader) {}

void RegExportText::AddKey(std::wstring_view fullPath) {
  if (keyOpen_) text_ += kLineEnd;
  text_ += L"[" + std::wstring(fullPath) + L"]" + kLineEnd;
  keyOpen_ = true;
}

void RegExportText::AddValue(std::wstring_view name, DWORD type, const BYTE* data, size_t size) {
  std::wstring line = name.empty() ? std::wstring(L"@=") : L"\"" + Escaped(name) + L"\"=";
  if (type == REG_SZ) {
    if (const auto text = QuotableString(data, size)) {
      text_ += line + L"\"" + Escaped(*text) + L"\"" + kLineEnd;
      return;
    }
  }
  if (type == REG_DWORD && size == sizeof(DWORD)) {
    DWORD value = 0;
    memcpy(&value, data, sizeof value);
    wchar_t digits[9];
    swprintf(digits, 9, L"%08lx", static_cast<unsigned long>(value));
    text_ += line + L"dword:" + digits + kLineEnd;
    return;
  }
  AddHexData(std::move(line), type, data, size);
}

// "hex:" for binary data, "hex(n):" for every other type, then the bytes;
// after each byte's comma the line ends once it has reached the limit.
void RegExportText::AddHexData(std::wstring line, DWORD type, const BYTE* data, size_t size) {
  if (type == REG_BINARY) {
    line += L"hex:";
  } else {
    wchar_t prefix[20];
    swprintf(prefix, 20, L"hex(%lx):", static_cast<unsigned long>(type));
    line += prefix;
  }
  size_t column = line.size();
  for (size_t i = 0; i < size; ++i) {
    line += HexByte(data[i]);
    if (i + 1 == size) break;
    line += L',';
    column += 3;
    if (column >= kHexLineLimit) {
      line += kHexContinuation;
      column = kContinuationIndent;
    }
  }
  text_ += line + kLineEnd;
}

std::wstring RegExportText::Text() const { return keyOpen_ ? text_ + kLineEnd : text_; }

std::string RegExportText::Bytes() const {
  const std::wstring text = Text();
  std::string bytes = "\xFF\xFE";
  bytes.reserve(2 + text.size() * 2);
  for (const wchar_t c : text) {
    bytes += static_cast<char>(c & 0xFF);
    bytes += static_cast<char>((c >> 8) & 0xFF);
  }
  return bytes;
}

namespace {

struct KeyValue {
  std::wstring name;
  DWORD type;
  std::vector<BYTE> data;
};

// What one key holds, read whole before any of it is written, so that a key
// that fails halfway leaves nothing of itself in the export.
struct KeyContents {
  std::vector<KeyValue> values;
  std::vector<std::wstring> subkeys;
};

class TreeExport {
 public:
  explicit TreeExport(HKEY root) : root_(root) {}

  // The key with its values, then each readable subkey with everything below it.
  LSTATUS Add(const std::wstring& fullPath, const std::wstring& path) {
    KeyContents contents;
    const LSTATUS status = Read(path, contents);
    if (status != ERROR_SUCCESS) return status;
    text_.AddKey(fullPath);
    for (const KeyValue& value : contents.values)
      text_.AddValue(value.name, value.type, value.data.data(), value.data.size());
    for (const std::wstring& name : contents.subkeys) {
      const std::wstring subkeyPath = fullPath + L"\\" + name;
      const LSTATUS subkey = Add(subkeyPath, path.empty() ? name : path + L"\\" + name);
      if (subkey != ERROR_SUCCESS) leftOut_.push_back({subkeyPath, subkey});
    }
    return ERROR_SUCCESS;
  }

  RegExportText& Text() { return text_; }
  std::vector<RegExportFailure>& LeftOut() { return leftOut_; }

 private:
  LSTATUS Read(const std::wstring& path, KeyContents& contents) const {
    HKEY handle = nullptr;
    LSTATUS status = RegOpenKeyExW(root_, path.c_str(), 0, KEY_QUERY_VALUE | KEY_ENUMERATE_SUB_KEYS, &handle);
    if (status != ERROR_SUCCESS) return status;
    const ScopedRegistryKey key(handle);
    status = ReadValues(key.Get(), contents.values);
    return status == ERROR_SUCCESS ? ListSubkeys(key.Get(), contents.subkeys) : status;
  }

  // In the order the registry lists them. A value that grows between the
  // size query and the read is read again with the new sizes.
  static LSTATUS ReadValues(HKEY key, std::vector<KeyValue>& values) {
    DWORD nameChars = 0, dataBytes = 0;
    LSTATUS status = QuerySizes(key, nameChars, dataBytes);
    // Never empty: without a buffer the registry reports a value's size instead of reading it.
    std::vector<wchar_t> name(nameChars + 1);
    std::vector<BYTE> data(dataBytes + sizeof(wchar_t));
    for (DWORD index = 0; status == ERROR_SUCCESS;) {
      DWORD nameLength = static_cast<DWORD>(name.size()), type = 0, size = static_cast<DWORD>(data.size());
      status = RegEnumValueW(key, index, name.data(), &nameLength, nullptr, &type, data.data(), &size);
      if (status == ERROR_NO_MORE_ITEMS) return ERROR_SUCCESS;
      if (status == ERROR_MORE_DATA) {
        status = QuerySizes(key, nameChars, dataBytes);
        name.resize(std::max<size_t>(name.size(), nameChars + 1) * 2);
        data.resize(std::max<size_t>(data.size(), dataBytes) * 2 + 2);
        continue;
      }
      if (status != ERROR_SUCCESS) break;
      values.push_back({std::wstring(name.data(), nameLength), type, std::vector<BYTE>(data.begin(), data.begin() + size)});
      ++index;
    }
    return status;
  }

  static LSTATUS QuerySizes(HKEY key, DWORD& nameChars, DWORD& dataBytes) {
    return RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &nameChars,
                            &dataBytes, nullptr, nullptr);
  }

  static LSTATUS ListSubkeys(HKEY key, std::vector<std::wstring>& names) {
    wchar_t name[256];  // the longest key name the registry allows, and its zero
    for (DWORD index = 0;; ++index) {
      DWORD length = 256;
      const LSTATUS status = RegEnumKeyExW(key, index, name, &length, nullptr, nullptr, nullptr, nullptr);
      if (status == ERROR_NO_MORE_ITEMS) return ERROR_SUCCESS;
      if (status != ERROR_SUCCESS) return status;
      names.emplace_back(name, length);
    }
  }

  HKEY root_;
  RegExportText text_;
  std::vector<RegExportFailure> leftOut_;
};

}  // namespace

std::optional<RegExportText> ExportRegistryKey(std::wstring_view fullPath, RegExportFailure& failure,
                                               std::vector<RegExportFailure>& leftOut) {
  const std::optional<RegistryPath> key = ParseRegistryPath(fullPath);
  if (!key) {
    failure = {std::wstring(fullPath), ERROR_INVALID_PARAMETER};
    return std::nullopt;
  }
  TreeExport tree(key->root);
  const LSTATUS status = tree.Add(key->FullPath(), key->path);
  if (status != ERROR_SUCCESS) {
    failure = {key->FullPath(), status};
    return std::nullopt;
  }
  leftOut = std::move(tree.LeftOut());
  return std::move(tree.Text());
}
