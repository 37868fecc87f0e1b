#pragma once
// TFRM_SelTreeFolder: picks a backup destination folder. It shows folders
// without the hidden ones and accepts any existing folder; callers may give
// a caption of their own.
#include <string>
#include <string_view>

#include "FolderSelectDialog.h"

class TFRM_SelTreeFolder : public FolderSelectDialog {
 public:
  explicit TFRM_SelTreeFolder(std::wstring_view caption = L"フォルダ選択");

 protected:
  std::wstring Refusal(const std::wstring& path) const override;
};
