/*
 * Writes registry strings and tests beforehand whether a key could be written, returning the
 * system's status code. CheckWritable changes nothing: it opens the key with the rights a write
 * needs and, where the key is missing, climbs to its nearest existing parent. SystemRegistry hands
 * out one shared instance.
 */
#include "RegistryAccess.h"

#include <string>

#include "ScopedHandle.h"

namespace {

std::wstring WithoutLeadingBackslash(std::wstring_view path) {
  while (!path.empty() && path.front() == L'\\') path.remove_prefix(1);
  return std::wstring(path);
}

}  // namespace

LSTATUS RegistryAccess::WriteString(HKEY root, std::wstring_view key, std::wstring_view name,
                                    std::wstring_view value, bool create) {
  const std::wstring path = WithoutLeadingBackslash(key);
  HKEY handle = nullptr;
  // Without create, a missing key is an error and nothing is added.
  LSTATUS status = create ? RegCreateKeyExW(root, path.c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr, &handle, nullptr)
                          : RegOpenKeyExW(root, path.c_str(), 0, KEY_SET_VALUE, &handle);
  if (status != ERROR_SUCCESS) return status;
  const ScopedRegistryKey opened(handle);
  const std::wstring n(name), v(value);
  return RegSetValueExW(opened.Get(), n.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(v.c_str()),
                        static_cast<DWORD>((v.size() + 1) * sizeof(wchar_t)));
}

LSTATUS RegistryAccess::CheckWritable(HKEY root, std::wstring_view key) {
  std::wstring path = WithoutLeadingBackslash(key);
  REGSAM access = KEY_SET_VALUE | KEY_CREATE_SUB_KEY;
  for (;;) {
    HKEY handle = nullptr;
    const LSTATUS status = RegOpenKeyExW(root, path.c_str(), 0, access, &handle);
    if (status == ERROR_SUCCESS) {
      RegCloseKey(handle);
      return ERROR_SUCCESS;
    }
    // Only a missing key sends the search upwards; a refusal such as access denied is the answer.
    // An empty path is the root itself, where the climb ends.
    if (status != ERROR_FILE_NOT_FOUND || path.empty()) return status;
    // The merge would make the key below its nearest existing parent.
    const size_t slash = path.rfind(L'\\');
    // "Software\Maker\App" is followed by "Software\Maker", then "Software", then the root.
    path.resize(slash == std::wstring::npos ? 0 : slash);
    // A parent only has to allow new subkeys, as no value is set in it.
    access = KEY_CREATE_SUB_KEY;
  }
}

RegistryAccess& SystemRegistry() {
  static RegistryAccess registry;
  return registry;
}
