/*
 * Adds up file sizes under a folder, filtered by name masks. With a file name it asks for the
 * attributes of that one file, otherwise it walks the whole tree; both ways use the same Masks. An
 * empty folder text gives 0, as does a named file that is absent, is a directory or is masked out.
 */
#include "TreeSize.h"

#include <windows.h>

#include <vector>

#include "CommaText.h"
#include "PathText.h"
#include "TreeWalk.h"
#include "Wildcard.h"

namespace {

struct Masks {
  std::vector<std::wstring> include, exclude;

  // Excludes are tested last and win over any include: with "*.doc" and "a*", the name a.doc is
  // refused.
  bool Accepts(std::wstring_view name) const {
    bool in = include.empty();
    for (const auto& m : include) in = in || MatchesWildcard(name, m);
    if (!in) return false;
    for (const auto& m : exclude)
      if (MatchesWildcard(name, m)) return false;
    return true;
  }
};

// Sizes come from the listing of the one walker (TreeWalk.h); no file is opened.
long long WalkTree(const std::wstring& root, const Masks& masks) {
  long long total = 0;
  ::WalkTree(root, TreeKind::Live, [&](WalkedFolder& folder) {
    for (const TreeEntry& file : folder.files)
      if (masks.Accepts(file.name)) total += static_cast<long long>(file.size);
    return true;
  });
  return total;
}

}  // namespace

long long TreeSize(std::wstring_view folder, std::wstring_view fileName, std::wstring_view includeMasks,
                   std::wstring_view excludeMasks) {
  if (folder.empty()) return 0;
  Masks masks{SplitCommaText(includeMasks), SplitCommaText(excludeMasks)};
  const std::wstring root = IncludeTrailingBackslash(folder);
  if (!fileName.empty()) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    const std::wstring path = ExtendedLengthPath(root + std::wstring(fileName));
    if (!GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data) ||
        (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) || !masks.Accepts(fileName))
      return 0;
    // The high half is widened before the shift, so high 1 and low 0 give 4294967296.
    return (static_cast<long long>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
  }
  return WalkTree(root, masks);
}
