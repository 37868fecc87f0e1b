#include "Settings.h"

#include <gtest/gtest.h>

#include "AnsiText.h"
#include "IniFile.h"
#include "TestSupport.h"

namespace {

IniFile FromText(const std::wstring& text) {
  IniFile ini(L"");
  ini.SetText(ToAnsi(text));
  return ini;
}

std::wstring NoInstallIni() { return L"C:\\no such folder\\install.ini"; }

}  // namespace

TEST(MonitorSettings, MainValuesWithTheirDefaults) {
  struct Case {
    const wchar_t* main;
    int time;
    bool timer;
    bool now;
    bool information;
    bool cpu;
    int trig;
  };
  const Case cases[] = {
      {L"", 300000, true, false, true, true, 1},
      {L"Time=0\nNow=1\nCPU=0\nTrig=7", 0, false, true, true, false, 7},
      {L"Time=-5\nNow=2\nInformation=0", -5, false, true, false, true, 1},
      {L"Time=1\nNow=ja\nInformation=x\nCPU=\nTrig=abc", 1, true, false, true, true, 1},
      {L"time=600000\nNOW=0\ninformation=1", 600000, true, false, true, true, 1},
      {L"Time=99999999999", 300000, true, false, true, true, 1},
  };
  for (const Case& c : cases) {
    MonitorSettings s;
    s.Load(FromText(std::wstring(L"[Main]\n") + c.main), NoInstallIni());
    SCOPED_TRACE(c.main);
    EXPECT_EQ(s.time, c.time);
    EXPECT_EQ(s.CheckTimerEnabled(), c.timer);
    EXPECT_EQ(s.now, c.now);
    EXPECT_EQ(s.information, c.information);
    EXPECT_EQ(s.cpu, c.cpu);
    EXPECT_EQ(s.trig, c.trig);
    EXPECT_TRUE(s.transferInfo);
  }
}

TEST(MonitorSettings, EmptyDestinationFallsBackOnInstallIni) {
  Harness::ScratchFolder dir;
  const std::wstring installIni = dir / L"install.ini";
  Harness::WriteFileBytes(installIni, "[Main]\r\nBackupFolder=D:\\\r\n");
  const struct {
    const wchar_t* settings;
    const wchar_t* destination;
  } cases[] = {
      {L"[Main]\nBackupFolder=E:\\\n", L"E:\\"},
      {L"[Main]\nBackupFolder=\n", L"D:\\"},
      {L"[Main]\nNow=1\n", L"D:\\"},
  };
  for (const auto& c : cases) {
    MonitorSettings s;
    s.Load(FromText(c.settings), installIni);
    EXPECT_EQ(s.backupFolder, c.destination) << c.settings;
  }
  MonitorSettings s;
  s.Load(FromText(L"[Main]\n"), NoInstallIni());
  EXPECT_EQ(s.backupFolder, L"");
}

TEST(MonitorSettings, SaveWritesBooleansAsDigitsAndKeepsTheRest) {
  IniFile ini = FromText(L"; mine\n[Main]\nTiming=42\nTrig=9\nTop=10\nUnknown=x\n[Other]\nA=1\n");
  MonitorSettings s;
  s.Load(ini, NoInstallIni());
  s.backupFolder = L"E:\\";
  s.now = true;
  s.cpu = false;
  s.trig = 3;  // written at exit only
  s.Save(ini);
  EXPECT_EQ(FromAnsi(ini.GetText()),
            L"; mine\r\n[Main]\r\nTiming=42\r\nTrig=9\r\nTop=10\r\nUnknown=x\r\nBackupFolder=E:\\\r\nOETVAllCheck=0\r\n"
            L"Now=1\r\nTime=300000\r\nInformation=1\r\nTransferInfo=1\r\nCPU=0\r\n[Other]\r\nA=1\r\n");
}

TEST(FixedTreeChecks, StoredMarksCheckOnlyTheNodesThereAre) {
  const struct {
    const wchar_t* section;
    std::vector<int> states;
  } cases[] = {
      {L"[OESTV]\nCount=4\nITEM0=T\nITEM1=T\nITEM2=F\nITEM3=t\n", {0, 2, 1, 1}},
      {L"[OESTV]\nCount=4\nItem0=F\nItem1=F\nItem2=T\nItem3=T\n", {0, 1, 2, 2}},  // as the wizard writes
      {L"[OESTV]\nCount=2147483647\nITEM1=T\n", {0, 2, 1, 1}},  // missing items read as "F"
      {L"[OESTV]\nCount=2\nITEM1=T\nITEM2=T\nITEM3=T\n", {0, 2, 2, 2}},  // beyond Count: left as they were
      {L"[OESTV]\nCount=-1\nITEM1=F\n", {0, 2, 2, 2}},
  };
  for (const auto& c : cases) {
    CheckTreeModel tree;
    const auto root = tree.AddChild(CheckTreeModel::kNoNode, L"Outlook Express Setup", 2);
    for (const wchar_t* child : {L"アドレス帳", L"アカウント", L"ルール"}) tree.AddChild(root, child, 2);
    LoadFixedTreeChecks(tree, FromText(c.section), L"OESTV");
    std::vector<int> states;
    for (int i = 0; i < tree.Count(); ++i) states.push_back(tree.State(tree.NodeAt(i)));
    EXPECT_EQ(states, c.states) << c.section;
  }
}

TEST(FixedTreeChecks, SaveWritesEveryNode) {
  CheckTreeModel tree;
  const auto root = tree.AddChild(CheckTreeModel::kNoNode, L"Internet Explorer", 0);
  tree.AddChild(root, L"お気に入り", 2);
  tree.AddChild(root, L"履歴", 1);
  tree.AddChild(root, L"クッキー", 2);
  IniFile ini = FromText(L"[IETV]\nCount=6\nItem0=T\nITEM5=T\n");
  SaveFixedTreeChecks(tree, ini, L"IETV");
  EXPECT_EQ(FromAnsi(ini.GetText()), L"[IETV]\r\nCount=4\r\nItem0=F\r\nITEM5=T\r\nITEM1=T\r\nITEM2=F\r\nITEM3=T\r\n");
}

TEST(SpecifiedFiles, AtMostFiftyAndTheListIsNeverShortenedOnDisk) {
  std::wstring text = L"[Files]\nCount=60\n";
  for (int i = 0; i < 60; ++i) text += L"ITEM" + std::to_wstring(i) + L"=C:\\表\\f" + std::to_wstring(i) + L".txt\n";
  IniFile ini = FromText(text);
  std::vector<std::wstring> files = LoadSpecifiedFiles(ini);
  ASSERT_EQ(files.size(), 50u);
  EXPECT_EQ(files[49], L"C:\\表\\f49.txt");

  files.resize(3);
  SaveSpecifiedFiles(files, ini);
  EXPECT_EQ(ini.ReadInteger(L"Files", L"Count", 0), 3);
  EXPECT_EQ(ini.ReadString(L"Files", L"ITEM3", L""), L"C:\\表\\f3.txt");  // stale, ignored by readers
  EXPECT_EQ(LoadSpecifiedFiles(ini),
            (std::vector<std::wstring>{L"C:\\表\\f0.txt", L"C:\\表\\f1.txt", L"C:\\表\\f2.txt"}));

  EXPECT_TRUE(LoadSpecifiedFiles(FromText(L"[Files]\nCount=2147483647\n")).empty());
}
