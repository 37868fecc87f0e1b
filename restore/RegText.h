#pragma once
// The text edits the restore tool makes on registry export (".Reg") files
// and on the commands it leaves behind, apart from any file or window:
// decoding an export as the Registry Editor writes it (UTF-16LE with a byte
// order mark, or ANSI), writing lines back, cutting an export to its first
// key, and the RunOnce command that swaps a file in use at the next start.
#include <string>
#include <string_view>
#include <vector>

using StringList = std::vector<std::wstring>;

// The lines of an export's bytes. FF FE at the start of a file longer than two
// bytes marks UTF-16LE; anything else is ANSI text whose zero bytes count as
// blanks. CR, LF and CR LF each end a line; a break at the end adds no line.
StringList DecodeRegText(std::string_view bytes);
// The lines as ANSI text, each ended by CR LF.
std::string EncodeRegText(const StringList& lines);

// Keeps the header and the first key with its values: drops everything from
// the second key line on. A key line is one whose first non-blank character
// is "["; a value line that holds "[" in its data is no key.
void CutToFirstKey(StringList& lines);

// The mail identity a rules export was made under: from the first "{" to the
// first "}" of the first line holding both in that order; empty when none does.
std::wstring FindStoredIdentity(const StringList& lines);
// Replaces every occurrence of from by to in every line (exact, case-sensitive);
// nothing happens for an empty from.
void ReplaceInLines(StringList& lines, std::wstring_view from, std::wstring_view to);

// The RunOnce command that puts replacement in place of replaced:
// "swapit" "replacement" "replaced", each in double quotes.
std::wstring SwapCommand(std::wstring_view swapit, std::wstring_view replacement, std::wstring_view replaced);
