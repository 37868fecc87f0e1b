/*
 * Fills the mail tree through BuildMailTree and passes its result on, showing the busy message
 * over the owner window first when the folder list could not be read.
 */
#include "MailTreeCommands.h"

#include "OETVMakeup.h"

namespace {
// The suite's own name, whichever program shows the box.
constexpr wchar_t kCaption[] = L"カルモア";
}  // namespace

void ReportMailStoreBusy(HWND owner) { MessageBoxW(owner, kMailStoreBusyText, kCaption, MB_OK | MB_ICONINFORMATION); }

bool RebuildMailTree(HWND owner, CheckTreeModel& tree, Toe5_FolderList& folders, std::wstring_view liveName,
                     std::wstring_view copyName) {
  if (BuildMailTree(tree, folders, liveName, copyName)) return true;
  ReportMailStoreBusy(owner);
  return false;
}
