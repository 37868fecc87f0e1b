#pragma once
// The small decisions of the copying, apart from the file system.
#include <string>
#include <string_view>
#include <vector>

#include "ProtectedKinds.h"

using StringList = std::vector<std::wstring>;

// What a walk of a protected tree copies of the files that changed.
enum class WalkMode {
  Masks,       // the files that pass the include and exclude masks (the folders)
  AllFiles,    // every file (the browser's folders)
  NamedFiles,  // the files named in the entry (the mail store)
};
// The walk of a kind that is backed up as a tree: My Documents and the
// specified folders by their masks, the browser's folders whole, the mail
// store by name. Other kinds are not walked (std::invalid_argument).
WalkMode WalkModeOf(ProtectedKind kind);

// The warning before a backup copy is overwritten: the copy (targetSize) is
// larger than the source and more than twice its size. Sizes as the support
// library gives them (signed, -1 for a missing file).
bool NeedsSmallFileWarning(int sourceSize, int targetSize);
// A file's size in that form: 2 GB and more read as the largest value, so a
// huge file never looks small.
int WarningSize(unsigned long long size);

// Masks as MatchMask takes them: each followed by CR LF.
std::wstring MaskText(const StringList& masks);
