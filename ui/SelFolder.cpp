#include "SelFolder.h"

#include <algorithm>

#include "BackupLayout.h"
#include "DRTVMakeup.h"
#include "FileSystem.h"
#include "KarumoaCommon.h"
#include "PathText.h"
#include "Text.h"

TFRM_SelFolder::TFRM_SelFolder(const CheckTreeModel& folderTree, std::wstring_view backupDestination)
    : FolderSelectDialog({L"TFRM_SelFolder", L"フォルダ選択", 402, 313, true}),
      folderTree_(folderTree),
      backupDestination_(backupDestination) {}

std::wstring TFRM_SelFolder::Refusal(const std::wstring& path) const {
  if (!DirectoryExists(path)) return kNoFolderText;
  // A UNC path's "drive" begins with a backslash, which is no fixed disk either.
  if (!IsFixedDrive(path.substr(0, 1))) return L"ハードディスク以外指定できません。";

  StringList shown;
  CollectNodePaths(folderTree_, FolderTreeRoot(folderTree_), shown);
  const std::wstring folder = IncludeTrailingBackslash(path);
  if (std::any_of(shown.begin(), shown.end(), [&](const std::wstring& p) { return SameText(p, folder); }))
    return L"すでに登録されています。";

  // Either way round the backup would be copied into itself on every pass.
  if (OverlapsBackup(path, backupDestination_)) return L"指定できません。バックアップ先を含んでいます。";
  return {};
}
