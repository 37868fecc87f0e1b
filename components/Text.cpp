/*
 * Small text functions that take views and return new strings, leaving their input alone. SameText
 * builds on UpperCase; the others stand alone.
 */
#include "Text.h"

#include <windows.h>

std::wstring Trim(std::wstring_view text) {
  size_t begin = 0;
  size_t end = text.size();
  while (begin < end && text[begin] <= L' ') ++begin;
  while (end > begin && text[end - 1] <= L' ') --end;
  // Text made up of blanks only leaves begin equal to end, which gives an empty string.
  return std::wstring(text.substr(begin, end - begin));
}

std::wstring UpperCase(std::wstring_view text) {
  std::wstring out(text);
  if (!out.empty()) CharUpperBuffW(out.data(), static_cast<DWORD>(out.size()));
  return out;
}

bool SameText(std::wstring_view a, std::wstring_view b) {
  // UpperCase converts in place and keeps the length, so texts of different length can be ruled
  // out before any copy is made.
  return a.size() == b.size() && UpperCase(a) == UpperCase(b);
}

std::vector<std::wstring> SplitLines(std::wstring_view text) {
  std::vector<std::wstring> lines;
  size_t start = 0;
  while (start < text.size()) {
    const size_t end = text.find_first_of(L"\r\n", start);
    if (end == std::wstring_view::npos) {
      lines.emplace_back(text.substr(start));
      break;
    }
    lines.emplace_back(text.substr(start, end - start));
    // CR LF counts as one line end, so "a\r\n\nb" gives "a", "" and "b".
    start = end + (text[end] == L'\r' && end + 1 < text.size() && text[end + 1] == L'\n' ? 2 : 1);
  }
  return lines;
}

std::wstring GroupedCount(std::uint64_t count) {
  const std::wstring digits = std::to_wstring(count);
  std::wstring text;
  for (size_t i = 0; i < digits.size(); ++i) {
    // A comma goes in where the digits left are a multiple of three: for 20000 at i = 2, with 5 -
    // 2 = 3 left.
    if (i > 0 && (digits.size() - i) % 3 == 0) text += L',';
    text += digits[i];
  }
  return text;
}
