/*
 * Recognises spool entries by their file name and reads their text into lines. The name functions
 * work on the name alone; ReadEntryLines opens the file, decodes its bytes and hands the text to
 * SplitLines.
 */
#include "SpoolEntry.h"

#include <windows.h>

#include "AnsiText.h"
#include "ScopedHandle.h"

bool IsEntryOf(std::wstring_view fileName, std::wstring_view iniName) {
  const size_t suffix = iniName.size() + 1;
  return fileName.size() > suffix && fileName[fileName.size() - suffix] == L'.' &&
         SameText(fileName.substr(fileName.size() - iniName.size()), iniName);
}

std::wstring EntrySubject(std::wstring_view fileName, std::wstring_view iniName) {
  if (!IsEntryOf(fileName, iniName)) return {};
  // The 2 stands for the leading letter and the dot: "RNetTrans.alice" has 15 characters, so 15 -
  // 5 - 2 = 8 remain, "NetTrans".
  return std::wstring(fileName.substr(1, fileName.size() - iniName.size() - 2));
}

StringList SplitLines(std::wstring_view text) {
  StringList lines;
  size_t start = 0;
  while (start < text.size()) {
    const size_t end = text.find_first_of(L"\r\n", start);
    if (end == std::wstring_view::npos) {
      lines.emplace_back(text.substr(start));
      break;
    }
    lines.emplace_back(text.substr(start, end - start));
    // CR LF counts as one line end, so "a\r\n\r\nb" gives "a", an empty line and "b".
    start = end + (text[end] == L'\r' && end + 1 < text.size() && text[end + 1] == L'\n' ? 2 : 1);
  }
  return lines;
}

bool ReadEntryLines(const std::wstring& path, StringList& lines) {
  ScopedHandle file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) return false;
  std::string bytes;
  char buffer[4096];
  DWORD read = 0;
  for (;;) {
    // A failed read leaves the caller's lines untouched, even after earlier blocks arrived.
    if (!ReadFile(file.Get(), buffer, sizeof buffer, &read, nullptr)) return false;
    if (read == 0) break;
    bytes.append(buffer, read);
  }
  // Decoded first: ANSI text is never cut as bytes.
  lines = SplitLines(FromAnsi(bytes));
  return true;
}
