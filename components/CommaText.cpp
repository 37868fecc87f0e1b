/*
 * Splits a comma text in one pass and joins items back, doubling each quote inside a quoted item
 * so that splitting can undo it. SplitCommaText reads one item per turn, then skips blanks and at
 * most one comma, so blanks around a comma make no empty item but two commas in a row do.
 */
#include "CommaText.h"

namespace {
bool IsBlank(wchar_t c) { return c != L'\0' && c <= L' '; }
}  // namespace

std::vector<std::wstring> SplitCommaText(std::wstring_view text) {
  std::vector<std::wstring> items;
  size_t p = 0;
  const size_t n = text.size();
  while (p < n && IsBlank(text[p])) ++p;
  while (p < n) {
    std::wstring item;
    if (text[p] == L'"') {
      ++p;
      while (p < n) {
        if (text[p] == L'"') {
          if (p + 1 < n && text[p + 1] == L'"') {
            item += L'"';
            p += 2;
            continue;
          }
          ++p;
          break;
        }
        item += text[p++];
      }
    } else {
      const size_t start = p;
      while (p < n && text[p] > L' ' && text[p] != L',') ++p;
      item.assign(text.substr(start, p - start));
    }
    items.push_back(std::move(item));
    while (p < n && IsBlank(text[p])) ++p;
    if (p < n && text[p] == L',') {
      // The loop ends right after a final comma, so its empty item is added here: "a," gives "a"
      // and "".
      if (p + 1 == n) items.emplace_back();
      ++p;
      while (p < n && IsBlank(text[p])) ++p;
    }
  }
  return items;
}

std::wstring QuoteItem(std::wstring_view item) {
  std::wstring out = L"\"";
  for (wchar_t c : item) {
    if (c == L'"') out += L'"';
    out += c;
  }
  out += L'"';
  return out;
}

std::wstring JoinCommaText(const std::vector<std::wstring>& items, bool alwaysQuote) {
  std::wstring out;
  for (size_t i = 0; i < items.size(); ++i) {
    if (i > 0) out += L',';
    const std::wstring& item = items[i];
    bool quote = alwaysQuote;
    for (wchar_t c : item) quote = quote || c <= L' ' || c == L',' || c == L'"';
    out += quote ? QuoteItem(item) : item;
  }
  return out;
}
