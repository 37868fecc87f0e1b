#include "WizardSettings.h"

#include "DRTVMakeup.h"
#include "IniFile.h"
#include "KarumoaCommon.h"
#include "OETVMakeup.h"

namespace {

constexpr wchar_t kMain[] = L"Main";

// The four nodes of one of the monitor's small item trees: the root (never
// stored as checked), then the three items.
void WriteItemTree(IniFile& settings, const wchar_t* section, int first, int second, int third) {
  const int answers[] = {first, second, third};
  settings.WriteInteger(section, L"Count", 4);
  settings.WriteString(section, L"Item0", L"F");
  for (int n = 0; n < 3; ++n) settings.WriteString(section, L"Item" + std::to_wstring(n + 1), answers[n] == 0 ? L"T" : L"F");
}

}  // namespace

void SaveWizardSettings(IniFile& settings, WizardState& state, const std::wstring& backupDest,
                        CheckTreeModel& mailTree, const CheckTreeModel& folderTree) {
  const WizardAnswers& a = state.answers;
  settings.WriteString(kMain, L"BackupFolder", backupDest);
  if (state.checkInterval < 0) {
    state.checkInterval = IsFixedDrive(backupDest.substr(0, 1)) ? kFixedDriveInterval : kOtherDriveInterval;
    state.immediateCopy = false;
  }
  settings.WriteBool(kMain, L"Now", state.immediateCopy);
  settings.WriteInteger(kMain, L"Time", state.checkInterval);
  settings.WriteBool(kMain, L"OETVAllCheck", a.message == 0);

  if (a.message == 2) UncheckAllMailFolders(mailTree);
  SaveMailChecks(mailTree, settings);
  SaveFolderChecks(folderTree, settings);

  WriteItemTree(settings, L"OESTV", a.addressBook, a.account, a.rules);
  WriteItemTree(settings, L"IETV", a.favorites, a.history, a.cookie);
  settings.UpdateFile();
}
