#include "WizardSettings.h"

#include "DRTVMakeup.h"
#include "IniFile.h"
#include "KarumoaCommon.h"
#include "OETVMakeup.h"
#include "SettingsSchema.h"

namespace {

// The four nodes of one of the monitor's small item trees: the root (never
// stored as checked), then the three items.
void WriteItemTree(IniFile& settings, const Settings::List& tree, int first, int second, int third) {
  const auto node = [](int answer) { return answer == 0 ? Settings::kCheckedNode : Settings::kUncheckedNode; };
  Settings::WriteList(settings, tree, {Settings::kUncheckedNode, node(first), node(second), node(third)});
}

}  // namespace

void SaveWizardSettings(IniFile& settings, WizardState& state, const std::wstring& backupDest,
                        CheckTreeModel& mailTree, const CheckTreeModel& folderTree) {
  const WizardAnswers& a = state.answers;
  Settings::Write(settings, Settings::kBackupFolder, backupDest);
  if (state.checkInterval < 0) {
    state.checkInterval = IsFixedDrive(backupDest.substr(0, 1)) ? kFixedDriveInterval : kOtherDriveInterval;
    state.immediateCopy = false;
  }
  Settings::Write(settings, Settings::kNow, state.immediateCopy);
  Settings::Write(settings, Settings::kTime, state.checkInterval);
  Settings::Write(settings, Settings::kAllMailFolders, a.message == 0);

  if (a.message == 2) UncheckAllMailFolders(mailTree);
  SaveMailChecks(mailTree, settings);
  SaveFolderChecks(folderTree, settings);

  WriteItemTree(settings, Settings::kMailSetupTree, a.addressBook, a.account, a.rules);
  WriteItemTree(settings, Settings::kBrowserTree, a.favorites, a.history, a.cookie);
  // The defaults on a first run; what an earlier run or the options chose stays.
  Settings::WriteVersionSettings(settings, Settings::ReadVersionSettings(settings));
  settings.UpdateFile();
}
