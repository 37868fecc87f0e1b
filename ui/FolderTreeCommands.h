#pragma once
// The folder tree's commands that talk to the user (DRTVMakeup.h holds the
// rest of the folder tree, without windows): adding a specified folder
// through TFRM_SelFolder and removing an entry after a question.
#include <string_view>

class CheckTreeView;

// Asks for a folder with TFRM_SelFolder (which refuses folders already in
// the tree and folders containing backupDestination) over the tree's window
// and adds it checked (AddFolderNode); false when the user cancelled.
bool AddSpecifiedFolder(CheckTreeView& tree, std::wstring_view backupDestination);
// Removes the selected entry and everything below it after the user
// confirmed; the root and "マイドキュメント" are refused with a message.
// True when a node was removed.
bool RemoveSpecifiedFolder(CheckTreeView& tree);
