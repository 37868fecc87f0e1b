/*
 * Decides the way through the wizard from the answers and flags alone. LeavePage returns an action
 * for the window and a page, and records the decisions of W7 and W9 in the state. PreviousPageOf
 * works Back out from the same answers, not from a history.
 */
#include "Navigation.h"

LeavePlan LeavePage(int page, WizardState& state) {
  WizardAnswers& a = state.answers;
  switch (page) {
    case Page::W0: {
      // The two tests overlap: 1 loads the stored answers and jumps to W6, 3 loads them but goes
      // on to W1, and 0 takes the defaults straight to W6.
      const bool current = a.select == 1 || a.select == 3;
      const bool automatic = a.select == 0 || a.select == 1;
      return {current ? LeaveAction::LoadCurrentAnswers : LeaveAction::ApplyNewDefaults,
              automatic ? Page::W6 : Page::W1};
    }
    case Page::W1:
      return {LeaveAction::None, a.message == 1 ? Page::W2 : Page::W3};
    case Page::W2:
      if (!state.importantMode) return {LeaveAction::None, Page::W3};
      // Once the user has selected something in the mail tree, his checks stand and nothing is
      // marked for him.
      if (state.mailTreeTouched) return {LeaveAction::None, Page::W6};
      return {LeaveAction::MarkImportantMail, Page::W6};
    case Page::W3:
      return {LeaveAction::None, Page::W4};
    case Page::W4:
      if (a.myDoc == 1 || a.folder == 0) return {LeaveAction::None, Page::W5};
      return {a.myDoc == 0 ? LeaveAction::CheckMyDocuments : LeaveAction::UncheckMyDocuments, Page::W6};
    case Page::W5:
      if (!state.importantMode) return {LeaveAction::None, Page::W6};
      return {LeaveAction::AnalyzeNow, kChosenByAction};
    case Page::W6:
      return {LeaveAction::Recommend, kChosenByAction};
    case Page::W7:
      if (a.selMyDoc == 1) {
        // Kept as an answer too, so that a later rebuild of the folder tree unchecks My Documents
        // again.
        a.myDoc = 2;
        return {LeaveAction::DropMyDocuments, Page::W11};
      }
      state.importantMode = true;
      return {LeaveAction::CreateImportantFolder, Page::W5};
    case Page::W9:
      if (a.selMail == 1) {
        a.message = 2;
        return {LeaveAction::None, Page::W11};
      }
      a.message = 1;
      state.importantMode = true;
      return {LeaveAction::ShowImportantMailText, Page::W2};
    default:
      return {LeaveAction::None, page};
  }
}

int PreviousPageOf(int page, const WizardAnswers& a) {
  switch (page) {
    case Page::W1: return Page::W0;
    case Page::W2: return Page::W1;
    case Page::W3: return a.message == 1 ? Page::W2 : Page::W1;
    case Page::W4: return Page::W3;
    case Page::W5: return Page::W4;
    // The same test as on leaving W4 decides whether W5 lies between.
    case Page::W6: return a.myDoc == 1 || a.folder == 0 ? Page::W5 : Page::W4;
    case Page::W7: return Page::W6;
    case Page::W9: return Page::W7;
    default: return page;
  }
}

int TitleIndexOf(int page, bool importantMode) {
  return page == Page::W9 && !importantMode ? kMailShortTitle : page;
}
