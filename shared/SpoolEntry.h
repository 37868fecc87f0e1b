#pragma once
// Spool entries, the monitor's hand-over to the copy worker: a text file in
// the spool folder named as SpoolNames.h says, one path or key per line, in
// the system code page with CR LF line ends. The monitor only creates or
// replaces entries, the worker only reads and deletes them.
#include <string>
#include <string_view>
#include <vector>

#include "SpoolNames.h"

using StringList = std::vector<std::wstring>;

// The data folder's "spool\", with its trailing backslash; not created here.
std::wstring SpoolFolder();

// The entry's bytes: each line in the system code page followed by CR LF.
std::string EntryText(const StringList& lines);

enum class EntryWrite {
  Replace,       // the entry is written from scratch (F, U, R)
  KeepExisting,  // an entry still waiting for the worker stays as it is (O to C)
};
// Writes the entry through a temporary file in the same folder whose name
// the worker's pattern never matches, then renames it into place, so the
// worker never reads half an entry; an entry the worker holds open is waited
// for a moment. False when KeepExisting found the entry
// there. Throws Win32Error when it cannot be written.
bool WriteEntry(const std::wstring& folder, std::wstring_view name, const StringList& lines, EntryWrite mode);

// The entry's lines; false when the file cannot be read.
bool ReadEntryLines(const std::wstring& path, StringList& lines);
