#pragma once
// The mail tree's command that talks to the user (OETVMakeup.h holds the
// mail tree without windows).
#include <windows.h>

#include <string_view>

#include "CheckTreeModel.h"
#include "uoexpress.h"

// Tells the user in a box over owner that the mail store's folder list
// could not be read (the mail program holds it; BuildMailTree's false).
void ReportMailStoreBusy(HWND owner);
// Refills the mail tree from the store (BuildMailTree); when the store's
// folder list cannot be read, ReportMailStoreBusy. False then, and the tree
// stays empty.
bool RebuildMailTree(HWND owner, CheckTreeModel& tree, Toe5_FolderList& folders, std::wstring_view liveName,
                     std::wstring_view copyName);
