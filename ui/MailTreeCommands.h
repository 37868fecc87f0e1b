#pragma once
// The mail tree's command that talks to the user (OETVMakeup.h holds the
// mail tree without windows).
#include <windows.h>

#include <string_view>

#include "CheckTreeModel.h"
#include "uoexpress.h"

// Refills the mail tree from the store (BuildMailTree); when the store's
// folder list cannot be read, tells the user so in a box over owner. False
// then, and the tree stays empty.
bool RebuildMailTree(HWND owner, CheckTreeModel& tree, Toe5_FolderList& folders, std::wstring_view liveName,
                     std::wstring_view copyName);
