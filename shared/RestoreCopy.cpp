/*
 * Walks the backup tree and, folder by folder, compares its files with an index of the matching
 * live folder before copying. The callback steers the walk by clearing the folder list it is
 * handed, and a failed copy only changes the final result.
 */
#include "RestoreCopy.h"

#include <windows.h>

#include "FileSystem.h"
#include "PathText.h"

bool RestoreCopy(std::wstring_view source, std::wstring_view destination, const RestoreCopyOptions& options) {
  // An unrooted path counts as nothing to do, not as a failure.
  if (!IsRootedPath(source) || !IsRootedPath(destination)) return true;
  const std::wstring to = IncludeTrailingBackslash(destination);
  bool allCopied = true;
  WalkTree(source, TreeKind::Backup, [&](WalkedFolder& folder) {
    if (options.processMessages) options.processMessages();
    const std::wstring target = to + folder.relative;
    // A link in the destination leads out of it: nothing is written through one, nor below it.
    if (!folder.relative.empty() && IsLinkOrJunction(ExcludeTrailingBackslash(target))) {
      folder.folders.clear();
      return true;
    }
    const FolderIndex live(target, TreeKind::Live);
    for (const TreeEntry& file : folder.files) {
      if (options.processMessages) options.processMessages();
      const std::wstring copy = target + file.name;
      const TreeEntry* existing = live.Find(file.name);
      if (IsLinkOrJunction(copy)) continue;
      if (existing && (options.overwrite == RestoreCopyOptions::Overwrite::Never ||
                       IsUnchanged(file.lastWrite, existing, options.backupTimeStep)))
        continue;
      // Tested per file, after the skips above, so a folder whose files are all skipped is never
      // made.
      if (!DirectoryExists(target)) {
        ForceDirectories(target);
        if (options.folderMade) options.folderMade();
      }
      // Under Never, this also protects a live file that appeared after the index was taken. Such
      // a refusal is not told apart from other errors, so only Changed can make the result false.
      const BOOL failIfExists = options.overwrite == RestoreCopyOptions::Overwrite::Never;
      if (!CopyFileW(ExtendedLengthPath(folder.path + file.name).c_str(), ExtendedLengthPath(copy).c_str(), failIfExists) &&
          options.overwrite == RestoreCopyOptions::Overwrite::Changed)
        allCopied = false;
    }
    if (!options.subfolders) folder.folders.clear();
    return true;
  });
  return allCopied;
}
