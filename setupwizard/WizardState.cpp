/*
 * Fills the wizard's answers before its pages are shown, either with fixed defaults or with what
 * the settings file implies. Both ways share ReadTiming, and neither touches select, mainExec,
 * importantMode or mailTreeTouched.
 */
#include "WizardState.h"

#include "IniFile.h"
#include "SettingsSchema.h"

namespace {

void ReadTiming(WizardState& state, const IniFile& settings) {
  state.immediateCopy = Settings::Read(settings, Settings::kNow);
  // A missing interval becomes -1, which SaveWizardSettings takes as a first run.
  state.checkInterval = Settings::ReadStored(settings, Settings::kTime).value_or(kIntervalNotSet);
}

// A stored node state: exactly "T" is yes (item 0), anything else (but no item at all) no.
int YesNo(const IniFile& settings, const Settings::List& tree, int node) {
  return Settings::ReadItem(settings, tree, node, Settings::kCheckedNode) == Settings::kCheckedNode ? 0 : 1;
}

}  // namespace

void ApplyNewDefaults(WizardState& state, const IniFile& settings) {
  WizardAnswers& a = state.answers;
  a.addressBook = a.account = a.rules = a.message = 0;
  a.favorites = a.history = a.cookie = a.myDoc = 0;
  a.selMyDoc = a.selMail = 0;
  // Other folders start at "none", unlike the yes answers above.
  a.folder = 1;
  ReadTiming(state, settings);
}

void LoadCurrentAnswers(WizardState& state, const IniFile& settings) {
  WizardAnswers& a = state.answers;
  state.allMailChecked = Settings::Read(settings, Settings::kAllMailFolders);
  ReadTiming(state, settings);

  // A list never stored (or stored as -1, "never configured") means everything.
  const int mailCount = Settings::StoredCount(settings, Settings::kMailFolderChecks).value_or(-1);
  // Stored counts of -1, 0 and 3 give 0 (all), 2 (none) and 1 (chosen).
  a.message = mailCount < 0 ? 0 : mailCount == 0 ? 2 : 1;
  // Must follow the count: the all-folders flag wins even over a stored count of 0.
  if (state.allMailChecked) a.message = 0;

  using namespace Settings;
  a.addressBook = YesNo(settings, kMailSetupTree, kAddressBookNode);
  a.account = YesNo(settings, kMailSetupTree, kAccountsNode);
  a.rules = YesNo(settings, kMailSetupTree, kRulesNode);
  a.favorites = YesNo(settings, kBrowserTree, kFavoritesNode);
  a.history = YesNo(settings, kBrowserTree, kHistoryNode);
  a.cookie = YesNo(settings, kBrowserTree, kCookiesNode);

  a.folder = HasList(settings, kFolderEntries) ? 1 : 0;
  const int folderCount = StoredCount(settings, kFolderChecks).value_or(-1);
  // Same mapping as for mail, but no flag overrides it.
  a.myDoc = folderCount < 0 ? 0 : folderCount == 0 ? 2 : 1;
}
