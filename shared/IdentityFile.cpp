#include "IdentityFile.h"

#include <windows.h>

#include "AnsiText.h"
#include "FileSystem.h"
#include "Win32Error.h"

namespace {

// The file's first kIdentityReadLimit bytes; nothing when it cannot be read or is empty.
std::optional<std::string> ReadIdentityText(const std::wstring& path) {
  NoCriticalErrorBoxes quiet;
  std::optional<std::string> text = ReadFileContents(path, kIdentityReadLimit);
  if (text && text->empty()) return std::nullopt;
  return text;
}

// Where the line after the one ending at end begins (CR, LF or CR LF end a line).
size_t NextLineStart(const std::string& text, size_t end) {
  if (end >= text.size()) return std::string::npos;
  return end + (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n' ? 2 : 1);
}

}  // namespace

std::optional<std::string> ReadIdentityLine(const std::wstring& path) {
  const auto text = ReadIdentityText(path);
  if (!text) return std::nullopt;
  return text->substr(0, text->find_first_of("\r\n"));
}

std::wstring ReadIdentityVersion(const std::wstring& path) {
  const auto text = ReadIdentityText(path);
  if (!text) return {};
  const size_t start = NextLineStart(*text, text->find_first_of("\r\n"));
  if (start == std::string::npos || start >= text->size()) return {};
  return FromAnsi(text->substr(start, text->find_first_of("\r\n", start) - start));
}

bool IdentityMatches(const std::string& line, std::wstring_view identity) {
  return !identity.empty() && line == ToAnsi(identity);
}

bool SaveIdentityFile(const std::wstring& path, std::wstring_view identity, std::wstring_view osVersionKey) {
  NoCriticalErrorBoxes quiet;
  // A hidden system file is not replaced otherwise.
  const DWORD previous = GetFileAttributesW(path.c_str());
  SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_ARCHIVE);
  try {
    ReplaceFileContents(path, ToAnsi(std::wstring(identity) + L"\r\n" + std::wstring(osVersionKey) + L"\r\n"));
  } catch (const Win32Error&) {
    if (previous != INVALID_FILE_ATTRIBUTES) SetFileAttributesW(path.c_str(), previous);
    return false;
  }
  SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM);
  return true;
}
