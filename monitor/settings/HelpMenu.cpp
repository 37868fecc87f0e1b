// MonitorForm's help menu PM_Help (MonitorForm.h): the help files, the maker's home
// page (also a double-click on the toolbar's logo) and the version window.
#include "FileSystem.h"
#include "KarumoaCommon.h"
#include "SettingsWindowIds.h"
#include "SupportLib.h"
#include "startup/StartupWindow.h"
#include "MonitorForm.h"

namespace {
constexpr wchar_t kHelpFile[] = L"karumoa.chm";
constexpr wchar_t kVersionUpHelpFile[] = L"vup.chm";
}  // namespace

// A missing file is the shell's to report.
void MonitorForm::PMI_HelpClick(UINT id) {
  Support::ExecSHFile(hwnd_, ProgramFolder() + (id == PMI_Verup ? kVersionUpHelpFile : kHelpFile));
}

void MonitorForm::PMI_HomePageClick() { OpenHomePage(hwnd_); }

void MonitorForm::PMI_VersionClick() {
  TFRM_Logo version(LogoTag::Version);
  version.ShowModal(hwnd_);
}
