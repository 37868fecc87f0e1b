#include "WizardState.h"

#include "IniFile.h"

namespace {

constexpr wchar_t kMain[] = L"Main";

void ReadTiming(WizardState& state, const IniFile& settings) {
  state.immediateCopy = settings.ReadBool(kMain, L"Now", false);
  state.checkInterval = settings.ReadInteger(kMain, L"Time", -1);
}

// A stored node state: exactly "T" is yes (item 0), anything else no.
int YesNo(const IniFile& settings, const wchar_t* section, int item) {
  return settings.ReadString(section, IniFile::ItemKey(item), L"T") == L"T" ? 0 : 1;
}

}  // namespace

void ApplyNewDefaults(WizardState& state, const IniFile& settings) {
  WizardAnswers& a = state.answers;
  a.addressBook = a.account = a.rules = a.message = 0;
  a.favorites = a.history = a.cookie = a.myDoc = 0;
  a.selMyDoc = a.selMail = 0;
  a.folder = 1;
  ReadTiming(state, settings);
}

void LoadCurrentAnswers(WizardState& state, const IniFile& settings) {
  WizardAnswers& a = state.answers;
  state.allMailChecked = settings.ReadBool(kMain, L"OETVAllCheck", false);
  ReadTiming(state, settings);

  // A list never stored (or stored as -1, "never configured") means everything.
  const int mailCount = settings.ReadInteger(L"OETV", L"Count", -1);
  a.message = mailCount < 0 ? 0 : mailCount == 0 ? 2 : 1;
  if (state.allMailChecked) a.message = 0;

  a.addressBook = YesNo(settings, L"OESTV", 1);
  a.account = YesNo(settings, L"OESTV", 2);
  a.rules = YesNo(settings, L"OESTV", 3);
  a.favorites = YesNo(settings, L"IETV", 1);
  a.history = YesNo(settings, L"IETV", 2);
  a.cookie = YesNo(settings, L"IETV", 3);

  a.folder = settings.ValueExists(L"DRTVL1", L"Count") ? 1 : 0;
  const int folderCount = settings.ReadInteger(L"DRTV", L"Count", -1);
  a.myDoc = folderCount < 0 ? 0 : folderCount == 0 ? 2 : 1;
}
