// Where Next and Back lead from every page, and what leaving a page changes.
#include "Navigation.h"

#include <gtest/gtest.h>

namespace {

struct Given {
  // The cases use designated initializers, which must follow this declaration order. A case names
  // only what matters to it; folder defaults to 1 because 0 asks for other folders and would send
  // W4 on to W5 whatever myDoc says.
  int select = 0, message = 0, myDoc = 0, folder = 1, selMyDoc = 0, selMail = 0;
  bool important = false, touched = false;
};

// Copies the six answers and both flags; the rest of WizardState keeps its own defaults.
WizardState StateOf(const Given& g) {
  WizardState state;
  state.answers.select = g.select;
  state.answers.message = g.message;
  state.answers.myDoc = g.myDoc;
  state.answers.folder = g.folder;
  state.answers.selMyDoc = g.selMyDoc;
  state.answers.selMail = g.selMail;
  state.importantMode = g.important;
  state.mailTreeTouched = g.touched;
  return state;
}

// Each case checks both halves of the plan: the action to carry out and the page that follows.
// AnalyzeNow and Recommend come with kChosenByAction in place of a fixed page.
TEST(NavigationTest, NextFromEveryPage) {
  using A = LeaveAction;
  struct Case {
    const char* name;
    int page;
    Given given;
    A action;
    int next;
  };
  // On W0 the answers 0 and 2 apply new defaults while 1 and 3 load the current ones; 0 and 1 go
  // straight to W6, 2 and 3 to W1. On W4 either myDoc 1 or folder 0 is enough for W5. Otherwise W5
  // is skipped and the action ticks or unticks My Documents, for myDoc 0 or 2.
  const Case cases[] = {
      {"new, automatic", Page::W0, {.select = 0}, A::ApplyNewDefaults, Page::W6},
      {"current, automatic", Page::W0, {.select = 1}, A::LoadCurrentAnswers, Page::W6},
      {"new, selecting", Page::W0, {.select = 2}, A::ApplyNewDefaults, Page::W1},
      {"current, selecting", Page::W0, {.select = 3}, A::LoadCurrentAnswers, Page::W1},
      {"all messages", Page::W1, {.message = 0}, A::None, Page::W3},
      {"chosen mail folders", Page::W1, {.message = 1}, A::None, Page::W2},
      {"no messages", Page::W1, {.message = 2}, A::None, Page::W3},
      {"mail folders chosen", Page::W2, {}, A::None, Page::W3},
      {"important mail, tree touched", Page::W2, {.important = true, .touched = true}, A::None, Page::W6},
      {"important mail, untouched", Page::W2, {.important = true}, A::MarkImportantMail, Page::W6},
      {"browser", Page::W3, {}, A::None, Page::W4},
      {"choose My Documents folders", Page::W4, {.myDoc = 1, .folder = 1}, A::None, Page::W5},
      {"other folders too", Page::W4, {.myDoc = 0, .folder = 0}, A::None, Page::W5},
      {"all of My Documents", Page::W4, {.myDoc = 0, .folder = 1}, A::CheckMyDocuments, Page::W6},
      {"no My Documents", Page::W4, {.myDoc = 2, .folder = 1}, A::UncheckMyDocuments, Page::W6},
      {"folders chosen", Page::W5, {}, A::None, Page::W6},
      {"important folder chosen", Page::W5, {.important = true}, A::AnalyzeNow, kChosenByAction},
      {"analysis seen again", Page::W6, {}, A::Recommend, kChosenByAction},
      {"drop My Documents", Page::W7, {.selMyDoc = 1}, A::DropMyDocuments, Page::W11},
      {"important My Documents folder", Page::W7, {.selMyDoc = 0}, A::CreateImportantFolder, Page::W5},
      {"drop the mail", Page::W9, {.selMail = 1}, A::None, Page::W11},
      {"important mail folder", Page::W9, {.selMail = 0}, A::ShowImportantMailText, Page::W2},
  };
  for (const Case& c : cases) {
    // Built afresh for each case, since LeavePage may change the state it is given.
    WizardState state = StateOf(c.given);
    const LeavePlan plan = LeavePage(c.page, state);
    EXPECT_EQ(plan.action, c.action) << c.name;
    EXPECT_EQ(plan.nextPage, c.next) << c.name;
  }
}

// Leaving W7 or W9 also rewrites earlier answers, so that the pages and the analysis see the
// reduced choice afterwards.
TEST(NavigationTest, TheShortagePagesChangeTheChoice) {
  struct Case {
    const char* name;
    int page;
    Given given;
    // The values expected after leaving the page, not the ones it starts with.
    int message, myDoc;
    bool important;
  };
  // Dropping sets the answer to 2, "none": on W9 message goes from 1 to 2. Choosing an important
  // folder sets it to 1, "chosen folders", and turns the important mode on: on W9 message goes
  // from 0 to 1.
  const Case cases[] = {
      {"drop My Documents", Page::W7, {.message = 0, .myDoc = 1, .selMyDoc = 1}, 0, 2, false},
      {"important My Documents folder", Page::W7, {.message = 0, .myDoc = 1, .selMyDoc = 0}, 0, 1, true},
      {"drop the mail", Page::W9, {.message = 1, .selMail = 1}, 2, 0, false},
      {"important mail folder", Page::W9, {.message = 0, .selMail = 0}, 1, 0, true},
      // Once set, the important mode stays whatever is answered later.
      {"drop the mail after choosing a folder", Page::W9, {.message = 1, .selMail = 1, .important = true}, 2, 0, true},
  };
  for (const Case& c : cases) {
    WizardState state = StateOf(c.given);
    // The returned plan is ignored here; only the changes made to state count.
    LeavePage(c.page, state);
    EXPECT_EQ(state.answers.message, c.message) << c.name;
    EXPECT_EQ(state.answers.myDoc, c.myDoc) << c.name;
    EXPECT_EQ(state.importantMode, c.important) << c.name;
  }
}

// Back is worked out from the answers and not from a record of visited pages, so its conditions
// have to mirror those of Next or the user would land on a page that was skipped.
TEST(NavigationTest, BackFromEveryPage) {
  struct Case {
    const char* name;
    int page;
    Given given;
    int previous;
  };
  // W3 returns to W2 only for message 1. W6 returns to W5 for myDoc 1 or folder 0, so myDoc 2 with
  // folder 0 still gives W5, while myDoc 2 with folder 1 gives W4.
  const Case cases[] = {
      {"mail setup", Page::W1, {}, Page::W0},
      {"mail folders", Page::W2, {.message = 1}, Page::W1},
      {"browser after mail folders", Page::W3, {.message = 1}, Page::W2},
      {"browser, all messages", Page::W3, {.message = 0}, Page::W1},
      {"browser, no messages", Page::W3, {.message = 2}, Page::W1},
      {"My Documents", Page::W4, {}, Page::W3},
      {"folders", Page::W5, {}, Page::W4},
      {"analysis after choosing My Documents folders", Page::W6, {.myDoc = 1, .folder = 1}, Page::W5},
      {"analysis after choosing other folders", Page::W6, {.myDoc = 2, .folder = 0}, Page::W5},
      {"analysis, all of My Documents", Page::W6, {.myDoc = 0, .folder = 1}, Page::W4},
      {"analysis, no My Documents", Page::W6, {.myDoc = 2, .folder = 1}, Page::W4},
      {"My Documents short", Page::W7, {}, Page::W6},
      {"mail short", Page::W9, {}, Page::W7},
  };
  // Only the answers are passed, so the important mode and the touched mail tree have no influence
  // on Back.
  for (const Case& c : cases) EXPECT_EQ(PreviousPageOf(c.page, StateOf(c.given).answers), c.previous) << c.name;
}

TEST(NavigationTest, TheMailShortagePageHasTwoHeaders) {
  // The flag matters for W9 alone: false selects the separate kMailShortTitle, true the page's own
  // number. W7 and W0 use their page number as the title index.
  EXPECT_EQ(TitleIndexOf(Page::W9, false), kMailShortTitle);
  EXPECT_EQ(TitleIndexOf(Page::W9, true), Page::W9);
  EXPECT_EQ(TitleIndexOf(Page::W7, false), Page::W7);
  EXPECT_EQ(TitleIndexOf(Page::W0, true), Page::W0);
}

}  // namespace
