/*
 * Reads the identity file into lines and rewrites it whole, changing its attributes around the
 * write.
 */
#include "BackupIdentity.h"

#include <windows.h>

#include "AnsiText.h"
#include "FileSystem.h"
#include "Win32Error.h"

std::vector<std::wstring> ReadIdentityFileLines(const std::wstring& path) {
  NoCriticalErrorBoxes quiet;
  std::vector<std::wstring> lines;
  const auto bytes = ReadFileContents(path);
  if (!bytes) return lines;
  const std::wstring text = FromAnsi(*bytes);
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find_first_of(L"\r\n", start);
    if (end == std::wstring::npos) end = text.size();
    lines.push_back(text.substr(start, end - start));
    // CR LF counts as one break, a lone CR or LF as one too. For "A\r\nB" end is 1 and start moves
    // to 3, so no empty line comes between; two breaks in a row do give one.
    start = end + (end + 1 < text.size() && text[end] == L'\r' && text[end + 1] == L'\n' ? 2 : 1);
  }
  return lines;
}

bool RewriteIdentityFile(const std::wstring& path, std::wstring_view identity, std::wstring_view osVersionKey) {
  NoCriticalErrorBoxes quiet;
  // A hidden system file is not replaced otherwise; a failed write leaves it as it was.
  const DWORD previous = GetFileAttributesW(path.c_str());
  SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_ARCHIVE);
  try {
    ReplaceFileContents(path, ToAnsi(std::wstring(identity) + L"\r\n" + std::wstring(osVersionKey) + L"\r\n"));
  } catch (const Win32Error&) {
    // Puts the old attributes back, unless the file did not exist before.
    if (previous != INVALID_FILE_ATTRIBUTES) SetFileAttributesW(path.c_str(), previous);
    return false;
  }
  SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM);
  return true;
}
