#pragma once
// What the setup wizard knows between its pages, without windows: the
// selected item of every radio group (item 0 first), the timing values read
// from the settings file, and the flags of one run. The window copies its
// radio groups into WizardAnswers before a decision and back after it.
#include <string>

class IniFile;

// The pages, numbered as the page control holds them; W8 and W10 are never shown.
namespace Page {
enum : int { W0, W1, W2, W3, W4, W5, W6, W7, W8, W9, W10, W11 };
}
inline constexpr int kLastPage = Page::W11;

struct WizardAnswers {
  int select = 0;       // RG_Select: 0/1 automatic, 2/3 selecting; 1 and 3 start from the current settings
  int addressBook = 0;  // RG_OutlookExpress, and the yes/no groups below: 0 yes, 1 no
  int account = 0;      // RG_Account
  int rules = 0;        // RG_Rules
  int message = 0;      // RG_Message: 0 all messages, 1 chosen folders, 2 none
  int favorites = 0;    // RG_Fav
  int history = 0;      // RG_History
  int cookie = 0;       // RG_Cookie
  int myDoc = 0;        // RG_MyDoc: 0 all of My Documents, 1 chosen folders, 2 none
  int folder = 1;       // RG_Folder: 0 other folders are chosen, 1 none
  int selMyDoc = 0;     // RG_SelMyDoc: 0 a 「カルモア重要」 folder, 1 drop My Documents
  int selMail = 0;      // RG_SelMail: 0 a 「カルモア重要」 folder, 1 drop the mail
  int mainExec = 0;     // RG_MainExec: 0 start the monitor at the finish, 1 not now
};

// A check interval that no setup has chosen yet; any value below 0 counts as one.
inline constexpr int kIntervalNotSet = -1;

struct WizardState {
  WizardAnswers answers;
  bool allMailChecked = false;  // [Main] "OETVAllCheck" as read
  bool immediateCopy = false;   // [Main] "Now" as read
  int checkInterval = kIntervalNotSet;       // [Main] "Time" as read; kIntervalNotSet when absent
  bool importantMode = false;   // the user chose to work with 「カルモア重要」 folders
  bool mailTreeTouched = false; // the user selected a mail folder since the mail page was built
};

// "新規": every answer at its default; only the timing is taken from the settings.
void ApplyNewDefaults(WizardState& state, const IniFile& settings);
// "現在の指定を利用": the answers that the settings file implies.
void LoadCurrentAnswers(WizardState& state, const IniFile& settings);
