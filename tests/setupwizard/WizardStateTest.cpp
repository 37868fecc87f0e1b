// The answers the wizard starts from: the defaults of a new setup, and the
// answers that settings files written by the monitor and by earlier runs of
// the wizard imply.
#include "WizardState.h"

#include <gtest/gtest.h>

#include "AnsiText.h"
#include "IniFile.h"

namespace {

// Parses ini text in memory, in the ANSI form a file would have, so these tests need no file on
// disk.
IniFile Settings(std::wstring_view text) {
  IniFile settings(L"");
  settings.SetText(ToAnsi(text));
  return settings;
}

// Filled by position in the cases below, so reordering the fields can shift expected values
// without a compile error. A time of -1 means that no interval was read.
struct Expected {
  int message, addressBook, account, rules, favorites, history, cookie, folder, myDoc;
  bool allMail, now;
  int time;
};

void ExpectAnswers(const WizardState& s, const Expected& e, const char* name) {
  const WizardAnswers& a = s.answers;
  EXPECT_EQ(a.message, e.message) << name;
  EXPECT_EQ(a.addressBook, e.addressBook) << name;
  EXPECT_EQ(a.account, e.account) << name;
  EXPECT_EQ(a.rules, e.rules) << name;
  EXPECT_EQ(a.favorites, e.favorites) << name;
  EXPECT_EQ(a.history, e.history) << name;
  EXPECT_EQ(a.cookie, e.cookie) << name;
  EXPECT_EQ(a.folder, e.folder) << name;
  EXPECT_EQ(a.myDoc, e.myDoc) << name;
  EXPECT_EQ(s.allMailChecked, e.allMail) << name;
  EXPECT_EQ(s.immediateCopy, e.now) << name;
  EXPECT_EQ(s.checkInterval, e.time) << name;
}

TEST(WizardStateTest, CurrentAnswersFromSettingsFiles) {
  struct Case {
    const char* name;
    const wchar_t* file;
    Expected expected;
  };
  // T gives answer 0 and F gives 1: the monitor's OESTV items F, T, F, T yield addressBook 0,
  // account 1, rules 0, with ITEM0 unused. A missing key also gives 0, but a key with an empty
  // value gives 1. For message, an OETV Count of 1 gives 1 and a Count of 0 gives 2, unless
  // OETVAllCheck=1 makes it 0; an absent, unreadable or -1 Count gives 0.
  const Case cases[] = {
      {"the monitor's first run: just the destination", L"[Main]\r\nBackupFolder=D:\\\r\n",
       {0, 0, 0, 0, 0, 0, 0, 0, 0, false, false, -1}},
      {"saved by the monitor",
       L"[Main]\r\nBackupFolder=D:\\\r\nTiming=0\r\nOETVAllCheck=0\r\nNow=1\r\nTime=600000\r\nTrig=3\r\n"
       L"[OETV]\r\nCount=1\r\nITEM0=T/受信トレイ(受信トレイ.dbx)/ローカル フォルダ/Outlook Express\r\n"
       L"[OESTV]\r\nCount=4\r\nITEM0=F\r\nITEM1=T\r\nITEM2=F\r\nITEM3=T\r\n"
       L"[IETV]\r\nCount=4\r\nITEM0=F\r\nITEM1=F\r\nITEM2=T\r\nITEM3=F\r\n"
       L"[DRTVL1]\r\nCount=2\r\nITEM0=マイドキュメント\r\nITEM1=E:\\仕事\r\n"
       L"[DRTV]\r\nCount=1\r\nITEM0=T/E:\\仕事/作成したファイルのあるフォルダ\r\n",
       {1, 0, 1, 0, 1, 0, 1, 1, 1, false, true, 600000}},
      {"saved by the wizard: Item keys, all messages, nothing chosen",
       L"[Main]\r\nBackupFolder=F:\\\r\nNow=0\r\nTime=1800000\r\nOETVAllCheck=1\r\n"
       L"[OETV]\r\nCount=0\r\n[OESTV]\r\nCount=4\r\nItem0=F\r\nItem1=F\r\nItem2=F\r\nItem3=F\r\n"
       L"[IETV]\r\nCount=4\r\nItem0=F\r\nItem1=T\r\nItem2=T\r\nItem3=T\r\n"
       L"[DRTVL1]\r\nCount=1\r\nItem0=マイドキュメント\r\n[DRTV]\r\nCount=0\r\n",
       {0, 1, 1, 1, 0, 0, 0, 1, 2, true, false, 1800000}},
      {"no messages stored", L"[Main]\r\nOETVAllCheck=0\r\n[OETV]\r\nCount=0\r\n",
       {2, 0, 0, 0, 0, 0, 0, 0, 0, false, false, -1}},
      {"lists never configured", L"[OETV]\r\nCount=-1\r\n[DRTVL1]\r\nCount=-1\r\n[DRTV]\r\nCount=-1\r\n",
       {0, 0, 0, 0, 0, 0, 0, 1, 0, false, false, -1}},
      // Only exactly "T" counts as chosen.
      {"other texts are no", L"[OESTV]\r\nITEM1=t\r\nITEM2=True\r\nITEM3=\r\n[IETV]\r\nITEM1=T/\r\n",
       {0, 1, 1, 1, 1, 0, 0, 0, 0, false, false, -1}},
      {"unreadable numbers take the defaults", L"[Main]\r\nNow=ja\r\nTime=5分\r\n[OETV]\r\nCount=x\r\n",
       {0, 0, 0, 0, 0, 0, 0, 0, 0, false, false, -1}},
  };
  for (const Case& c : cases) {
    // A fresh state for each case, so no answer carries over from the one before.
    WizardState state;
    LoadCurrentAnswers(state, Settings(c.file));
    ExpectAnswers(state, c.expected, c.name);
  }
}

TEST(WizardStateTest, NewDefaultsKeepOnlyTheTiming) {
  WizardState state;
  WizardAnswers& a = state.answers;
  // Set away from the defaults so that each reset shows; folder starts at 0 below because its new
  // default is 1.
  a.addressBook = a.account = a.rules = a.message = a.favorites = a.history = a.cookie = a.myDoc = 1;
  a.selMyDoc = a.selMail = 1;
  a.folder = 0;
  a.select = 2;
  // With LoadCurrentAnswers this Count=0 would give message 2. The expected 0 shows that the mail
  // list is ignored here, while a Time of 0 is taken as it is and not turned into -1.
  ApplyNewDefaults(state, Settings(L"[Main]\r\nNow=1\r\nTime=0\r\n[OETV]\r\nCount=0\r\n"));
  ExpectAnswers(state, {0, 0, 0, 0, 0, 0, 0, 1, 0, false, true, 0}, "new");
  EXPECT_EQ(a.selMyDoc, 0);
  EXPECT_EQ(a.selMail, 0);
  EXPECT_EQ(a.select, 2);  // the choice of the first page stays

  // The same state again, with nothing to read: the true and 0 from the first call must give way
  // to false and -1.
  ApplyNewDefaults(state, Settings(L""));
  EXPECT_FALSE(state.immediateCopy);
  EXPECT_EQ(state.checkInterval, -1);
}

}  // namespace
