/*
 * Parses INI text into sections of lines, serves reads and writes from memory, and turns the lines
 * back into text for saving. Each section maps keys to line positions and the object maps names to
 * section positions, so code that inserts or erases in the middle has to rebuild the map
 * concerned. Reads go from section to key and fall back to the caller's default. Changes reach the
 * disk only through the final save call.
 */
#include "IniFile.h"

#include <windows.h>

#include <climits>

#include "AnsiText.h"
#include "FileSystem.h"
#include "Text.h"

namespace {

// The lookup form of a name: " Width " and "WIDTH" both become "WIDTH". Every index entry and
// every search must pass through it.
std::wstring Key(std::wstring_view name) { return UpperCase(Trim(name)); }

}  // namespace

bool TryParseInt(std::wstring_view text, int& value) {
  const std::wstring t = Trim(text);
  size_t p = 0;
  bool negative = false;
  if (p < t.size() && (t[p] == L'+' || t[p] == L'-')) negative = t[p++] == L'-';
  if (p >= t.size()) return false;
  long long v = 0;
  for (; p < t.size(); ++p) {
    if (t[p] < L'0' || t[p] > L'9') return false;
    v = v * 10 + (t[p] - L'0');
    // One more than INT_MAX is let through so that "-2147483648" parses; without the sign,
    // 2147483648 is refused below. Checking at each digit also keeps v from overflowing on long
    // input.
    if (v > static_cast<long long>(INT_MAX) + 1) return false;
  }
  if (negative) v = -v;
  if (v > INT_MAX) return false;
  value = static_cast<int>(v);
  return true;
}

IniFile::IniFile(std::wstring fileName) : fileName_(std::move(fileName)) {
  // A file that is not there is an empty one; one that is there but cannot be read throws.
  SetText(fileName_.empty() ? std::string() : ReadWholeFile(fileName_).value_or(""));
}

void IniFile::IndexSection(Section& section) {
  section.keyIndex.clear();
  for (size_t i = 0; i < section.lines.size(); ++i)
    if (section.lines[i].isKey) section.keyIndex.emplace(Key(section.lines[i].key), i);  // first one wins
}

void IniFile::Clear() {
  // The list thus has at least one entry at all times, which the calls to back() rely on. This
  // entry is unnamed, so erasing a section never removes it.
  sections_.assign(1, Section{});  // lines before the first header
  sectionIndex_.clear();
}

void IniFile::SetText(std::string_view ansiText) {
  Clear();
  const std::wstring text = FromAnsi(ansiText);
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find(L'\n', start);
    if (end == std::wstring::npos) end = text.size();
    std::wstring_view line(text.data() + start, end - start);
    if (!line.empty() && line.back() == L'\r') line.remove_suffix(1);
    start = end + 1;

    const std::wstring trimmed = Trim(line);
    if (!trimmed.empty() && trimmed.front() == L'[') {
      // "[name]" may be followed by a comment. A header without "]" starts a
      // section no name reaches, so its keys are neither lost nor taken for
      // keys of the section before it.
      Section s;
      s.header = std::wstring(line);
      s.hasHeader = true;
      const size_t close = trimmed.rfind(L']');
      if (close != std::wstring::npos) {
        // For "[Main] ; note" close is 5, so four characters from position 1 give "Main".
        s.name = Trim(std::wstring_view(trimmed).substr(1, close - 1));
        s.named = true;
      }
      sections_.push_back(std::move(s));
      // emplace leaves an existing entry alone, so lookups of a repeated section name reach the
      // first; the later one is still kept and written back.
      if (sections_.back().named) sectionIndex_.emplace(Key(sections_.back().name), sections_.size() - 1);
      continue;
    }
    Line l;
    const size_t eq = line.find(L'=');
    const bool comment = !trimmed.empty() && (trimmed.front() == L';' || trimmed.front() == L'#');
    // A line such as "=5", with nothing before the sign, is not a key and is kept as raw text.
    if (eq != std::wstring_view::npos && !comment && !Trim(line.substr(0, eq)).empty()) {
      l.isKey = true;
      l.key = Trim(line.substr(0, eq));
      l.value = Trim(line.substr(eq + 1));
    } else {
      l.raw = std::wstring(line);
    }
    sections_.back().lines.push_back(std::move(l));
  }
  for (Section& s : sections_) IndexSection(s);
}

std::string IniFile::GetText() const {
  std::wstring out;
  for (const Section& s : sections_) {
    if (s.hasHeader) out += s.header + L"\r\n";
    // Key lines are rebuilt, so "A = 1" comes back as "A=1", while comments and headers keep their
    // exact wording.
    for (const Line& l : s.lines) out += (l.isKey ? l.key + L"=" + l.value : l.raw) + L"\r\n";
  }
  return ToAnsi(out);
}

const IniFile::Section* IniFile::FindSection(std::wstring_view name) const {
  auto it = sectionIndex_.find(Key(name));
  return it == sectionIndex_.end() ? nullptr : &sections_[it->second];
}

IniFile::Section& IniFile::ObtainSection(std::wstring_view name) {
  auto it = sectionIndex_.find(Key(name));
  if (it != sectionIndex_.end()) return sections_[it->second];
  // Keep a blank line between sections, as INI writers do.
  Section& last = sections_.back();
  // A default Line is no key and has empty raw text, which makes it a blank line. None is added
  // after an empty section or one that already ends in a blank.
  if (!last.lines.empty() && !(!last.lines.back().isKey && Trim(last.lines.back().raw).empty()))
    last.lines.push_back(Line{});
  Section s;
  s.name = Trim(name);
  s.header = L"[" + s.name + L"]";
  s.hasHeader = true;
  s.named = true;
  sections_.push_back(std::move(s));
  sectionIndex_.emplace(Key(name), sections_.size() - 1);
  return sections_.back();
}

const IniFile::Line* IniFile::FindKey(std::wstring_view section, std::wstring_view key) const {
  const Section* s = FindSection(section);
  if (!s) return nullptr;
  auto it = s->keyIndex.find(Key(key));
  return it == s->keyIndex.end() ? nullptr : &s->lines[it->second];
}

std::wstring IniFile::ReadString(std::wstring_view section, std::wstring_view key, std::wstring_view def) const {
  const Line* l = FindKey(section, key);
  return l ? l->value : std::wstring(def);
}

int IniFile::ReadInteger(std::wstring_view section, std::wstring_view key, int def) const {
  const Line* l = FindKey(section, key);
  int v = 0;
  return l && TryParseInt(l->value, v) ? v : def;
}

bool IniFile::ReadBool(std::wstring_view section, std::wstring_view key, bool def) const {
  // The default travels as 1 or 0, so a text like "yes" gives def back unchanged.
  return ReadInteger(section, key, def ? 1 : 0) != 0;
}

void IniFile::WriteString(std::wstring_view section, std::wstring_view key, std::wstring_view value) {
  Section& s = ObtainSection(section);
  const std::wstring k = Key(key);
  auto it = s.keyIndex.find(k);
  if (it != s.keyIndex.end()) {
    s.lines[it->second].value = std::wstring(value);
    return;
  }
  // New keys go after the last key of the section, before trailing blank lines.
  size_t pos = s.lines.size();
  while (pos > 0 && !s.lines[pos - 1].isKey && Trim(s.lines[pos - 1].raw).empty()) --pos;
  Line l;
  l.isKey = true;
  l.key = Trim(key);
  l.value = std::wstring(value);
  s.lines.insert(s.lines.begin() + static_cast<std::ptrdiff_t>(pos), std::move(l));
  // With lines a, b and a blank, pos is 2: the new key goes in before the blank, which moves, so
  // the section is indexed anew. Without the blank the key lands at the end and one new entry is
  // enough.
  if (pos == s.lines.size() - 1) s.keyIndex.emplace(k, pos);
  else IndexSection(s);
}

void IniFile::WriteInteger(std::wstring_view section, std::wstring_view key, int value) {
  WriteString(section, key, std::to_wstring(value));
}

void IniFile::WriteBool(std::wstring_view section, std::wstring_view key, bool value) {
  WriteString(section, key, value ? L"1" : L"0");
}

bool IniFile::SectionExists(std::wstring_view section) const { return FindSection(section) != nullptr; }

bool IniFile::ValueExists(std::wstring_view section, std::wstring_view key) const {
  return FindKey(section, key) != nullptr;
}

std::vector<std::wstring> IniFile::ReadSectionKeys(std::wstring_view section) const {
  std::vector<std::wstring> keys;
  if (const Section* s = FindSection(section))
    for (const Line& l : s->lines)
      if (l.isKey) keys.push_back(l.key);
  return keys;
}

void IniFile::DeleteKey(std::wstring_view section, std::wstring_view key) {
  auto it = sectionIndex_.find(Key(section));
  if (it == sectionIndex_.end()) return;
  Section& s = sections_[it->second];
  const std::wstring k = Key(key);
  // Duplicates of the key go too; otherwise the next one would come to light as its value.
  std::erase_if(s.lines, [&](const Line& l) { return l.isKey && Key(l.key) == k; });
  IndexSection(s);
}

void IniFile::EraseSection(std::wstring_view section) {
  const std::wstring k = Key(section);
  std::erase_if(sections_, [&](const Section& s) { return s.named && Key(s.name) == k; });
  sectionIndex_.clear();
  // Sections after an erased one have shifted, so their stored positions no longer hold.
  for (size_t i = 0; i < sections_.size(); ++i)
    if (sections_[i].named) sectionIndex_.emplace(Key(sections_[i].name), i);
}

void IniFile::UpdateFile() const { ReplaceFileContents(fileName_, GetText()); }
