/*
 * Reads, writes, tests and deletes the per-user values under kProductKey, opening the key afresh
 * for each call, and makes new GUID texts.
 */
#include "MakerRegistry.h"

#include <objbase.h>

#include "RegKey.h"
#include "RegistryNames.h"

std::optional<std::wstring> ReadMakerValue(std::wstring_view name) {
  RegKey key;
  // A missing key and a missing value look the same to the caller.
  if (!key.Open(HKEY_CURRENT_USER, kProductKey)) return std::nullopt;
  return key.ReadString(name);
}

bool WriteMakerValue(std::wstring_view name, std::wstring_view value) {
  RegKey key;
  return key.Create(HKEY_CURRENT_USER, kProductKey) && key.WriteString(name, value);
}

bool MakerValueExists(std::wstring_view name) {
  RegKey key;
  return key.Open(HKEY_CURRENT_USER, kProductKey) && key.ValueExists(name);
}

bool DeleteMakerValue(std::wstring_view name) {
  RegKey key;
  // Deleting a value needs write access to its key.
  return key.Open(HKEY_CURRENT_USER, kProductKey, KEY_READ | KEY_WRITE) && key.DeleteValue(name);
}

std::wstring NewIdentity() {
  GUID guid{};
  if (FAILED(CoCreateGuid(&guid))) return {};
  wchar_t text[64] = {};
  // StringFromGUID2 returns 0 when the buffer is too small; the text takes 39 characters with its
  // terminator.
  return StringFromGUID2(guid, text, 64) > 0 ? std::wstring(text) : std::wstring();
}
