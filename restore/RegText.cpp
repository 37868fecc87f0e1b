/*
 * Turns the bytes of a registry export into lines, edits those lines in place and turns them back
 * into ANSI bytes. The edits are independent of each other; for a rules export the result of
 * FindStoredIdentity becomes the text that ReplaceInLines looks for, and an empty result leaves
 * the lines as they are.
 */
#include "RegText.h"

#include "AnsiText.h"
#include "Text.h"

namespace {

bool IsKeyLine(std::wstring_view line) {
  const size_t first = line.find_first_not_of(L" \t");
  return first != std::wstring_view::npos && line[first] == L'[';
}

}  // namespace

StringList DecodeRegText(std::string_view bytes) {
  if (bytes.size() > 2 && static_cast<unsigned char>(bytes[0]) == 0xFF && static_cast<unsigned char>(bytes[1]) == 0xFE) {
    std::wstring text;
    text.reserve((bytes.size() - 2) / 2);
    // Starts behind the two-byte mark and takes whole pairs only: of 7 bytes, those at 2 to 5 give
    // two characters and the last one is dropped.
    for (size_t i = 2; i + 1 < bytes.size(); i += 2)
      text += static_cast<wchar_t>(static_cast<unsigned char>(bytes[i]) | (static_cast<unsigned char>(bytes[i + 1]) << 8));
    return SplitLines(text);
  }
  std::string ansi(bytes);
  for (char& c : ansi)
    if (c == '\0') c = ' ';
  return SplitLines(FromAnsi(ansi));
}

std::string EncodeRegText(const StringList& lines) {
  std::wstring text;
  for (const std::wstring& line : lines) text += line + L"\r\n";
  return ToAnsi(text);
}

void CutToFirstKey(StringList& lines) {
  int keys = 0;
  for (size_t i = 0; i < lines.size(); ++i) {
    // The count rises only on key lines, so with fewer than two of them the list stays whole.
    if (IsKeyLine(lines[i]) && ++keys == 2) {
      lines.resize(i);
      return;
    }
  }
}

std::wstring FindStoredIdentity(const StringList& lines) {
  for (const std::wstring& line : lines) {
    const size_t open = line.find(L'{');
    if (open == std::wstring::npos) continue;
    const size_t close = line.find(L'}');
    if (close != std::wstring::npos && close > open) return line.substr(open, close - open + 1);
  }
  return {};
}

void ReplaceInLines(StringList& lines, std::wstring_view from, std::wstring_view to) {
  if (from.empty()) return;
  // The search goes on behind the inserted text, so replacing "a" by "aa" ends instead of finding
  // its own result again.
  for (std::wstring& line : lines)
    for (size_t at = line.find(from); at != std::wstring::npos; at = line.find(from, at + to.size()))
      line.replace(at, from.size(), to);
}

std::wstring SwapCommand(std::wstring_view swapit, std::wstring_view replacement, std::wstring_view replaced) {
  return L"\"" + std::wstring(swapit) + L"\" \"" + std::wstring(replacement) + L"\" \"" + std::wstring(replaced) +
         L"\"";
}
