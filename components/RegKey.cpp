/*
 * Wraps one registry key handle for reading, writing and listing, and splits full key texts into a
 * root key and the path below it. Open or Create has to succeed first: without a key the value
 * methods return false or nothing. The readers ask for a value's type and size, then fetch its
 * data into a buffer made to fit. Failures are reported without the system's error code.
 */
#include "RegKey.h"

#include "Text.h"

namespace {

struct RootKeyName {
  const wchar_t* name;
  const wchar_t* shortName;
  HKEY key;
};
// ParseRegistryPath accepts either name of an entry but reports the long one, so equal keys get
// the same root text.
const RootKeyName kRootKeys[] = {{L"HKEY_LOCAL_MACHINE", L"HKLM", HKEY_LOCAL_MACHINE},
                                {L"HKEY_CURRENT_USER", L"HKCU", HKEY_CURRENT_USER},
                                {L"HKEY_CLASSES_ROOT", L"HKCR", HKEY_CLASSES_ROOT},
                                {L"HKEY_USERS", L"HKU", HKEY_USERS},
                                {L"HKEY_CURRENT_CONFIG", L"HKCC", HKEY_CURRENT_CONFIG}};

// The registry functions take a path relative to the root key, which has no backslash in front.
std::wstring StripLeadingBackslash(std::wstring_view path) {
  while (!path.empty() && path.front() == L'\\') path.remove_prefix(1);
  return std::wstring(path);
}
}  // namespace

bool RegKey::Open(HKEY root, std::wstring_view path, REGSAM access) {
  HKEY key = nullptr;
  const LSTATUS status = RegOpenKeyExW(root, StripLeadingBackslash(path).c_str(), 0, access, &key);
  // A failed open also drops the key held before, so the object never goes on working with the old
  // one.
  key_.Reset(status == ERROR_SUCCESS ? key : nullptr);
  return IsOpen();
}

bool RegKey::Create(HKEY root, std::wstring_view path, REGSAM access) {
  HKEY key = nullptr;
  // Opens the key if it exists already; otherwise it is created, along with any missing parents.
  const LSTATUS status =
      RegCreateKeyExW(root, StripLeadingBackslash(path).c_str(), 0, nullptr, 0, access, nullptr, &key, nullptr);
  key_.Reset(status == ERROR_SUCCESS ? key : nullptr);
  return IsOpen();
}

std::optional<std::wstring> RegKey::ReadString(std::wstring_view name) const {
  if (!key_) return std::nullopt;
  const std::wstring n(name);
  DWORD type = 0, size = 0;
  // With no data buffer the call reports only type and size, so a value of another type is turned
  // down before anything is read.
  if (RegQueryValueExW(key_.Get(), n.c_str(), nullptr, &type, nullptr, &size) != ERROR_SUCCESS ||
      (type != REG_SZ && type != REG_EXPAND_SZ))
    return std::nullopt;
  // One character more than the data needs, because a stored string may lack its terminating zero.
  std::wstring value(size / sizeof(wchar_t) + 1, L'\0');
  DWORD bytes = static_cast<DWORD>(value.size() * sizeof(wchar_t));
  if (RegQueryValueExW(key_.Get(), n.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(value.data()), &bytes) !=
      ERROR_SUCCESS)
    return std::nullopt;
  // bytes now holds the size really read. "abc" stored without a zero gives 6 bytes and length 3;
  // with its zero it gives 8 bytes, and the count still stops at 3. Text after an embedded zero is
  // cut off.
  value.resize(wcsnlen(value.c_str(), bytes / sizeof(wchar_t)));
  return value;
}

std::optional<std::vector<BYTE>> RegKey::ReadBinary(std::wstring_view name, size_t maxSize) const {
  if (!key_) return std::nullopt;
  const std::wstring n(name);
  DWORD type = 0, size = 0;
  if (RegQueryValueExW(key_.Get(), n.c_str(), nullptr, &type, nullptr, &size) != ERROR_SUCCESS || type != REG_BINARY ||
      size > maxSize)
    return std::nullopt;
  std::vector<BYTE> data(size);
  // An empty value needs no second call and comes back as an empty vector, distinct from nothing.
  if (size && RegQueryValueExW(key_.Get(), n.c_str(), nullptr, &type, data.data(), &size) != ERROR_SUCCESS)
    return std::nullopt;
  // The second call updates size, so a value that has shrunk since the first leaves no stale zeros
  // at the end.
  data.resize(size);
  return data;
}

bool RegKey::WriteString(std::wstring_view name, std::wstring_view value) {
  if (!key_) return false;
  const std::wstring n(name), v(value);
  return RegSetValueExW(key_.Get(), n.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(v.c_str()),
                        static_cast<DWORD>((v.size() + 1) * sizeof(wchar_t))) == ERROR_SUCCESS;
}

bool RegKey::WriteDword(std::wstring_view name, DWORD value) {
  if (!key_) return false;
  const std::wstring n(name);
  return RegSetValueExW(key_.Get(), n.c_str(), 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value) ==
         ERROR_SUCCESS;
}

bool RegKey::WriteBinary(std::wstring_view name, const std::vector<BYTE>& data) {
  if (!key_) return false;
  const std::wstring n(name);
  return RegSetValueExW(key_.Get(), n.c_str(), 0, REG_BINARY, data.data(), static_cast<DWORD>(data.size())) ==
         ERROR_SUCCESS;
}

bool RegKey::ValueExists(std::wstring_view name) const {
  if (!key_) return false;
  const std::wstring n(name);
  // Asks for neither type nor data, so a value of any type counts.
  return RegQueryValueExW(key_.Get(), n.c_str(), nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS;
}

bool RegKey::DeleteValue(std::wstring_view name) {
  if (!key_) return false;
  const std::wstring n(name);
  return RegDeleteValueW(key_.Get(), n.c_str()) == ERROR_SUCCESS;
}

std::vector<std::wstring> RegKey::SubKeyNames() const {
  std::vector<std::wstring> names;
  if (!key_) return names;
  wchar_t name[256];
  for (DWORD i = 0;; ++i) {
    // Reset on each turn, because the call replaces the buffer size with the length of the name it
    // returned.
    DWORD len = 256;
    const LSTATUS status = RegEnumKeyExW(key_.Get(), i, name, &len, nullptr, nullptr, nullptr, nullptr);
    if (status == ERROR_NO_MORE_ITEMS) break;
    if (status == ERROR_SUCCESS) names.emplace_back(name, len);
  }
  return names;
}

std::wstring RegistryPath::FullPath() const { return path.empty() ? rootName : rootName + L"\\" + path; }

std::optional<RegistryPath> ParseRegistryPath(std::wstring_view fullPath) {
  const size_t slash = fullPath.find(L'\\');
  // Without a backslash, slash is npos and substr takes the whole text, so a root name alone is
  // accepted.
  const std::wstring_view first = fullPath.substr(0, slash);
  for (const RootKeyName& root : kRootKeys) {
    if (!SameText(first, root.name) && !SameText(first, root.shortName)) continue;
    std::wstring_view rest = slash == std::wstring_view::npos ? std::wstring_view() : fullPath.substr(slash);
    while (!rest.empty() && rest.front() == L'\\') rest.remove_prefix(1);
    while (!rest.empty() && rest.back() == L'\\') rest.remove_suffix(1);
    // "hklm\\Software\" gives the root name "HKEY_LOCAL_MACHINE" and the path "Software";
    // backslashes inside the path stay as written.
    return RegistryPath{root.key, root.name, std::wstring(rest)};
  }
  return std::nullopt;
}

bool RegKeyExists(HKEY root, std::wstring_view path) {
  RegKey key;
  return key.Open(root, path);
}

bool RegDeleteTree(HKEY root, std::wstring_view path) {
  return RegDeleteTreeW(root, StripLeadingBackslash(path).c_str()) == ERROR_SUCCESS;
}

std::optional<std::wstring> ReadStringOfEitherView(HKEY root, std::wstring_view path, std::wstring_view name) {
  for (const REGSAM view : {KEY_WOW64_64KEY, KEY_WOW64_32KEY}) {
    RegKey key;
    if (!key.Open(root, path, KEY_READ | view)) continue;
    // An empty string found in the 64-bit view ends the search too, since the optional holds a
    // value.
    if (auto value = key.ReadString(name)) return value;
  }
  return std::nullopt;
}
