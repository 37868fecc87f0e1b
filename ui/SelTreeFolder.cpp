/*
 * Accepts a chosen path by returning an empty refusal when the directory exists, and otherwise
 * returns kNoFolderText.
 */
#include "SelTreeFolder.h"

#include "FileSystem.h"

TFRM_SelTreeFolder::TFRM_SelTreeFolder(std::wstring_view caption)
    : FolderSelectDialog({L"TFRM_SelTreeFolder", std::wstring(caption), 401, 314, false}) {}

std::wstring TFRM_SelTreeFolder::Refusal(const std::wstring& path) const {
  return DirectoryExists(path) ? std::wstring() : kNoFolderText;
}
