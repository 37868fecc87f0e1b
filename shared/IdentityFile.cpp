#include "IdentityFile.h"

#include <windows.h>

#include "AnsiText.h"
#include "FileSystem.h"
#include "ScopedHandle.h"
#include "Win32Error.h"

std::optional<std::string> ReadIdentityLine(const std::wstring& path) {
  NoCriticalErrorBoxes quiet;
  const ScopedHandle file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                     OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) return std::nullopt;
  std::string text(kIdentityReadLimit, '\0');
  DWORD read = 0;
  if (!ReadFile(file.Get(), text.data(), static_cast<DWORD>(text.size()), &read, nullptr) || read == 0)
    return std::nullopt;
  text.resize(read);
  return text.substr(0, text.find_first_of("\r\n"));
}

bool IdentityMatches(const std::string& line, std::wstring_view identity) {
  return !identity.empty() && line == ToAnsi(identity);
}

bool SaveIdentityFile(const std::wstring& path, std::wstring_view identity, std::wstring_view osVersionKey) {
  NoCriticalErrorBoxes quiet;
  // A hidden system file is not replaced otherwise.
  SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_ARCHIVE);
  try {
    ReplaceFileContents(path, ToAnsi(std::wstring(identity) + L"\r\n" + std::wstring(osVersionKey) + L"\r\n"));
  } catch (const Win32Error&) {
    return false;
  }
  SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM);
  return true;
}
