#pragma once
// In-memory INI file: the whole file is read once, kept with its unknown
// sections, keys, comments and order, and written back whole. Section and key
// names compare without regard to letter case; of duplicate keys the first
// wins. Text on disk is in the system code page with CR LF line ends.
//
// Lists are stored as "Count" plus "ITEM0".."ITEMn-1"; writing a shorter list
// leaves the stale numbered keys in place, readers only go up to Count.
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class IniFile {
 public:
  // Loads the file. A file that is not there (nor its folder; or no name)
  // gives an empty object. One that is there but cannot be read whole (held
  // open without sharing by another program, access denied, a short read)
  // throws Win32Error: taken for empty, it would be written back as next to
  // nothing.
  explicit IniFile(std::wstring fileName);

  const std::wstring& FileName() const { return fileName_; }

  std::wstring ReadString(std::wstring_view section, std::wstring_view key, std::wstring_view def) const;
  // A value that is not a whole number in the range of int gives def.
  int ReadInteger(std::wstring_view section, std::wstring_view key, int def) const;
  // Any integer other than 0 is true; a value that is not an integer gives def.
  bool ReadBool(std::wstring_view section, std::wstring_view key, bool def) const;

  void WriteString(std::wstring_view section, std::wstring_view key, std::wstring_view value);
  void WriteInteger(std::wstring_view section, std::wstring_view key, int value);
  void WriteBool(std::wstring_view section, std::wstring_view key, bool value);

  bool SectionExists(std::wstring_view section) const;
  bool ValueExists(std::wstring_view section, std::wstring_view key) const;
  std::vector<std::wstring> ReadSectionKeys(std::wstring_view section) const;
  void DeleteKey(std::wstring_view section, std::wstring_view key);
  void EraseSection(std::wstring_view section);

  // Replaces the contents from ANSI file text / gives the file text as written.
  void SetText(std::string_view ansiText);
  std::string GetText() const;

  // Writes the file through a temporary file in the same folder that then
  // replaces the old file in one step; the old file stays intact on any
  // failure. Throws Win32Error.
  void UpdateFile() const;

 private:
  struct Line {
    bool isKey = false;
    std::wstring key;    // as written in the file
    std::wstring value;  // for key lines
    std::wstring raw;    // for comments, blank and unparsable lines
  };
  struct Section {
    std::wstring name;    // empty for lines before the first header
    std::wstring header;  // the header line as written; empty for lines before the first header
    bool hasHeader = false;
    bool named = false;   // false for a damaged header: no name reaches it, its lines are kept
    std::vector<Line> lines;
    std::unordered_map<std::wstring, size_t> keyIndex;  // upper-case key -> first line
  };

  void Clear();
  const Section* FindSection(std::wstring_view name) const;
  Section& ObtainSection(std::wstring_view name);
  const Line* FindKey(std::wstring_view section, std::wstring_view key) const;
  static void IndexSection(Section& section);

  std::wstring fileName_;
  std::vector<Section> sections_;
  std::unordered_map<std::wstring, size_t> sectionIndex_;  // upper-case name -> first section
};

// Parses a whole decimal integer, optionally signed and surrounded by blanks;
// false when the text is not one or lies outside the range of int.
bool TryParseInt(std::wstring_view text, int& value);
