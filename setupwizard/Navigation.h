#pragma once
// How the wizard moves between its pages, without windows: where Next leads
// from each page and what leaving the page does, where Back leads, and which
// header each page shows. The window carries out the actions that need its
// trees and controls; the answers and flags that leaving a page changes are
// changed here.
#include "WizardState.h"

enum class LeaveAction {
  None,
  ApplyNewDefaults,      // W0, "新規"
  LoadCurrentAnswers,    // W0, "現在の指定を利用"
  MarkImportantMail,     // W2 in the important mode: check the 「カルモア重要」 mail folders;
                         // none found: warn and stay on W2
  CheckMyDocuments,      // W4: build the folder tree now, My Documents checked
  UncheckMyDocuments,    // W4: build the folder tree now, My Documents unchecked
  AnalyzeNow,            // W5 in the important mode: the analysis chooses the page
  Recommend,             // W6: the recommendation chooses the page
  DropMyDocuments,       // W7: My Documents unchecked in the folder tree
  CreateImportantFolder, // W7: 「カルモア重要」 in My Documents, and the remark on W5
  ShowImportantMailText, // W9: the reminder on W2
};

struct LeavePlan {
  LeaveAction action = LeaveAction::None;
  int nextPage = 0;  // kChosenByAction when the action itself moves on
};
inline constexpr int kChosenByAction = -1;

// Leaving page with Next: what to do and where to go. Changes the answers and
// flags that the page decides (W7 and W9).
LeavePlan LeavePage(int page, WizardState& state);
// Where Back leads from page; Back is not offered on W0 and W11.
int PreviousPageOf(int page, const WizardAnswers& answers);
// The header of a page: W9 shows the mail shortage text outside the important mode.
int TitleIndexOf(int page, bool importantMode);
inline constexpr int kMailShortTitle = 12;
