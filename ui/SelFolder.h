#pragma once
// TFRM_SelFolder: picks a folder to add to the folder tree as a specified
// folder. It shows hidden folders too and refuses, in this order, a
// selection that is no existing folder, a folder not on a fixed disk, a
// folder the folder tree already shows, and a folder inside the backup
// destination or holding the backup folder.
#include <string>
#include <string_view>

#include "CheckTreeModel.h"
#include "FolderSelectDialog.h"

class TFRM_SelFolder : public FolderSelectDialog {
 public:
  // folderTree: the program's folder tree, which must outlive the dialog;
  // backupDestination: the program's current backup destination.
  TFRM_SelFolder(const CheckTreeModel& folderTree, std::wstring_view backupDestination);

 protected:
  std::wstring Refusal(const std::wstring& path) const override;

 private:
  const CheckTreeModel& folderTree_;
  std::wstring backupDestination_;
};
