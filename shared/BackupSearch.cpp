/*
 * Walks the drive roots from C: to Z: and collects the backup folders found there;
 * SearchBackupFolders picks the drives and SearchRoot tests the folders of one root.
 */
#include "BackupSearch.h"

#include <windows.h>

#include "BackupLayout.h"
#include "FileSystem.h"
#include "KarumoaCommon.h"
#include "TreeWalk.h"

namespace {

void SearchRoot(const std::wstring& root, std::wstring_view iniName, std::vector<std::wstring>& found) {
  for (const TreeEntry& entry : ListTreeFolder(root, TreeKind::Backup)) {
    if (!entry.folder || !IsBackupFolderName(entry.name)) continue;
    const std::wstring folder = root + entry.name;
    // The folder's name alone is not enough: it may hold backups of other ini names.
    if (FileExists(folder + L"\\" + IdentityFileName(iniName))) found.push_back(folder);
  }
}

}  // namespace

std::vector<std::wstring> SearchBackupFolders(std::wstring_view iniName) {
  // Must exist before the first drive is touched.
  NoCriticalErrorBoxes quiet;
  std::vector<std::wstring> found;
  for (wchar_t letter = L'C'; letter <= L'Z'; ++letter) {
    const std::wstring root{letter, L':', L'\\'};
    const UINT type = GetDriveTypeW(root.c_str());
    if (type == DRIVE_FIXED || (type == DRIVE_REMOVABLE && IsDriveReady(letter))) SearchRoot(root, iniName, found);
  }
  return found;
}
