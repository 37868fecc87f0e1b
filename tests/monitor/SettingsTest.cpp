/*
 * Checks how the monitor's settings travel between ini text and memory, mostly with IniFile
 * objects filled from strings and, for MonitorSettingsFile, with real files in a scratch folder.
 * The main values, the tree checks and the file list each have their own load and save, and
 * MonitorSettingsFile brings them together with the default destination from install.ini. A save
 * goes into an ini that has been read already, so foreign keys stay and items past a smaller Count
 * remain as stale text that readers pass over. The fixture for the real files has to redirect the
 * Maker values before the trees are loaded.
 */
#include "settings/Settings.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <vector>

#include "AnsiText.h"
#include "IniFile.h"
#include "PathText.h"
#include "settings/SettingsFile.h"
#include "TestSupport.h"
#include "Win32Error.h"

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
  // A value that is no number, or is too large, falls back on the default: Trig=abc gives 1 and
  // Time=99999999999 gives 300000. A negative time is a number and is kept as -5, but the timer
  // runs only for values above 0. A switch takes 2 as on, and key names match in any letter case.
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
  // Keys that exist keep their place and new ones go to the end of [Main], ahead of [Other]; the
  // missing [Versions] section is put at the end of the text with its defaults 1, 30 and 60.
  // Timing shows that a key which merely begins like Time is left alone.
  EXPECT_EQ(FromAnsi(ini.GetText()),
            L"; mine\r\n[Main]\r\nTiming=42\r\nTrig=9\r\nTop=10\r\nUnknown=x\r\nBackupFolder=E:\\\r\nOETVAllCheck=0\r\n"
            L"Now=1\r\nTime=300000\r\nInformation=1\r\nTransferInfo=1\r\nCPU=0\r\n[Other]\r\nA=1\r\n"
            L"\r\n[Versions]\r\nKeep=1\r\nDays=30\r\nMinutes=60\r\n");
}

// The options dialog edits Keep and Days; Minutes, set only in the file, is written back as it was.
TEST(MonitorSettings, TheVersionsSectionGoesBackAsItWasRead) {
  IniFile ini = FromText(L"[Main]\n[Versions]\nKeep=0\nDays=7\nMinutes=15\n");
  MonitorSettings s;
  s.Load(ini, NoInstallIni());
  EXPECT_EQ(s.versions, (Settings::VersionSettings{false, 7, 15}));
  // 0 differs from the default of 30, so reading it back shows that a stored zero counts as a
  // value and is not replaced.
  s.versions.days = 0;
  s.Save(ini);
  EXPECT_EQ(Settings::ReadVersionSettings(ini), (Settings::VersionSettings{false, 0, 15}));
}

TEST(FixedTreeChecks, StoredMarksCheckOnlyTheNodesThereAre) {
  // The states list the root first and then the three children. These start checked, so a 1 means
  // that an F or a missing item was applied. The root comes out as 0 whether ITEM0 is T or F, and
  // in the first row the small t does not count as a check.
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
    LoadFixedTreeChecks(tree, FromText(c.section), Settings::kMailSetupTree);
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
  // Count becomes 4, for the root and three children. Item0 keeps its spelling and its place but
  // turns to F, because the root has no check; ITEM5 now lies beyond Count and stays in the file
  // unused.
  IniFile ini = FromText(L"[IETV]\nCount=6\nItem0=T\nITEM5=T\n");
  SaveFixedTreeChecks(tree, ini, Settings::kBrowserTree);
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
  // Writes Count and the three items. Those from 3 on remain as stale keys that the smaller Count
  // hides, so the reload gives three files.
  SaveSpecifiedFiles(files, ini);
  EXPECT_EQ(ini.ReadInteger(L"Files", L"Count", 0), 3);
  EXPECT_EQ(ini.ReadString(L"Files", L"ITEM3", L""), L"C:\\表\\f3.txt");  // stale, ignored by readers
  EXPECT_EQ(LoadSpecifiedFiles(ini),
            (std::vector<std::wstring>{L"C:\\表\\f0.txt", L"C:\\表\\f1.txt", L"C:\\表\\f2.txt"}));

  EXPECT_TRUE(LoadSpecifiedFiles(FromText(L"[Files]\nCount=2147483647\n")).empty());
}

// A list with gaps (edited by hand, or left so by another program) keeps the
// items it has: they are read, and the next save stores them without gaps.
TEST(SpecifiedFiles, AListWithGapsKeepsTheItemsItHas) {
  // The items come back by number and not by their order in the text: Item2 before Item7. ITEM9 is
  // past the end, because Count=9 covers 0 to 8. After the save the two files are ITEM0 and ITEM1,
  // and Count=2 hides the higher numbers.
  IniFile ini = FromText(L"[Files]\nCount=9\nItem7=C:\\表\\seven.txt\nItem2=C:\\表\\two.txt\nITEM9=C:\\stale.txt\n");
  const std::vector<std::wstring> files = LoadSpecifiedFiles(ini);
  EXPECT_EQ(files, (std::vector<std::wstring>{L"C:\\表\\two.txt", L"C:\\表\\seven.txt"}));
  SaveSpecifiedFiles(files, ini);
  EXPECT_EQ(LoadSpecifiedFiles(ini), files);
  EXPECT_EQ(ini.ReadInteger(L"Files", L"Count", 0), 2);
  EXPECT_EQ(ini.ReadString(L"Files", L"ITEM1", L""), L"C:\\表\\seven.txt");
}

namespace {

// The trees as the settings window makes them: the two small fixed trees,
// the mail tree and the (recursive) folder tree.
struct Trees {
  Trees() {
    Fill(mailSetup, L"Outlook Express Setup", {L"アドレス帳", L"アカウント", L"ルール"});
    Fill(browser, L"Internet Explorer", {L"お気に入り", L"履歴", L"クッキー"});
  }
  static void Fill(CheckTreeModel& tree, const wchar_t* root, std::initializer_list<const wchar_t*> children) {
    const auto top = tree.AddChild(CheckTreeModel::kNoNode, root, CheckTreeModel::kNoBox);
    for (const wchar_t* child : children) tree.AddChild(top, child, CheckTreeModel::kUnchecked);
  }
  // The models refer to the members and are not copies: LoadTrees works on them and the tests look
  // for the result in the Trees object, which must therefore outlive what is returned here.
  SettingsTrees Models() { return {mailSetup, browser, mailFolders, folders}; }
  static std::vector<int> States(const CheckTreeModel& tree) {
    std::vector<int> states;
    for (int i = 0; i < tree.Count(); ++i) states.push_back(tree.State(tree.NodeAt(i)));
    return states;
  }

  CheckTreeModel mailSetup, browser, mailFolders, folders{true};
};

class SettingsFileTest : public testing::Test {
 protected:
  void SetUp() override {
    Harness::SetMakerValue(L"AppData", ExcludeTrailingBackslash(dir_.Path()));
    Harness::SetMakerValue(L"INIFName", L"settingsunit");
    Harness::SetMakerValue(L"OutlookExpress", L"");  // no mail store on this machine
  }
  void TearDown() override {
    // The list has to name each value that SetUp sets, since one left behind would carry over into
    // later tests of the same process.
    for (const wchar_t* name : {L"AppData", L"INIFName", L"OutlookExpress"}) Harness::SetMakerValue(name, std::nullopt);
  }
  Harness::ScratchFolder dir_;
};

}  // namespace

TEST_F(SettingsFileTest, TheDestinationIsOwnedHereAndSavedWithTheTreesAndFiles) {
  const std::wstring file = dir_ / L"settingsunit.ini";
  const std::wstring installIni = dir_ / L"install.ini";
  Harness::WriteFileBytes(installIni, "[Main]\r\nBackupFolder=D:\\\r\n");
  Harness::WriteFileBytes(file, "; mine\r\n[Main]\r\nBackupFolder=\r\nNow=1\r\n[OESTV]\r\nCount=4\r\nITEM1=T\r\n"
                                "[IETV]\r\nCount=4\r\nITEM2=T\r\n[Custom]\r\nKey=x\r\n");
  MonitorSettingsFile settings(file, installIni);
  EXPECT_EQ(settings.Destination(), L"D:\\");
  EXPECT_TRUE(settings.Values().now);

  Trees trees;
  // The list goes in with an entry to show that LoadTrees replaces what it holds: without a mail
  // store it must come back empty.
  Toe5_FolderList mailFolders{{42, 0, L"stale", L"stale.dbx"}};
  settings.LoadTrees(trees.Models(), mailFolders);
  EXPECT_EQ(Trees::States(trees.mailSetup), (std::vector<int>{0, 2, 1, 1}));
  EXPECT_EQ(Trees::States(trees.browser), (std::vector<int>{0, 1, 2, 1}));
  EXPECT_TRUE(mailFolders.empty());
  EXPECT_EQ(trees.mailFolders.Count(), 7);  // the fixed nodes of a store that has no folders

  // A change not saved is undone from what the file (here install.ini) stores.
  settings.SetDestination(L"F:\\");
  settings.RestoreDestination();
  EXPECT_EQ(settings.Destination(), L"D:\\");
  settings.SetDestination(L"E:\\");
  trees.mailSetup.SetState(trees.mailSetup.NodeAt(3), CheckTreeModel::kChecked);
  ASSERT_TRUE(settings.Save(trees.Models(), {L"C:\\表\\a.txt"}));
  const IniFile saved(file);
  EXPECT_EQ(saved.ReadString(L"Main", L"BackupFolder", L""), L"E:\\");
  EXPECT_EQ(saved.ReadString(L"OESTV", L"ITEM3", L""), L"T");
  EXPECT_EQ(saved.ReadString(L"IETV", L"ITEM2", L""), L"T");
  EXPECT_EQ(saved.ReadInteger(L"Files", L"Count", -1), 1);
  EXPECT_EQ(saved.ReadString(L"Files", L"ITEM0", L""), L"C:\\表\\a.txt");
  EXPECT_EQ(saved.ReadString(L"Custom", L"Key", L""), L"x");
  EXPECT_FALSE(saved.SectionExists(L"DRTV"));  // the folder tree was not built: its sections stay as they were
  EXPECT_EQ(Harness::ReadFileBytes(file).rfind("; mine\r\n", 0), 0u);

  ASSERT_TRUE(settings.SaveAtExit(10, 20, 3));
  const IniFile atExit(file);
  EXPECT_EQ(atExit.ReadInteger(L"Main", L"Top", 0), 10);
  EXPECT_EQ(atExit.ReadInteger(L"Main", L"Left", 0), 20);
  EXPECT_EQ(atExit.ReadInteger(L"Main", L"Trig", 0), 3);
}

TEST_F(SettingsFileTest, AFailedWriteLosesNothingForTheNextOne) {
  const std::wstring folder = dir_ / L"later";
  MonitorSettingsFile settings(folder + L"\\settingsunit.ini", dir_ / L"no-install.ini");
  // Set before the first write fails and not repeated afterwards, so the object itself has to keep
  // the value until Save finds the folder in place.
  settings.SetDestination(L"F:\\");
  EXPECT_FALSE(settings.Write());  // its folder is not there yet
  ASSERT_TRUE(CreateDirectoryW(folder.c_str(), nullptr));
  Trees trees;
  EXPECT_TRUE(settings.Save(trees.Models(), {}));
  EXPECT_EQ(IniFile(folder + L"\\settingsunit.ini").ReadString(L"Main", L"BackupFolder", L""), L"F:\\");
}

namespace {

// Holds a file open without sharing, as a virus scanner or a backup program may.
class HeldFile {
 public:
  // A share mode of 0 makes other attempts to open the file fail with a sharing violation until
  // the handle is closed. OPEN_EXISTING means that the file must have been written first.
  explicit HeldFile(const std::wstring& path)
      : handle_(CreateFileW(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr)) {}
  ~HeldFile() { Release(); }
  bool Held() const { return handle_ != INVALID_HANDLE_VALUE; }
  // Resetting the handle makes a second call do nothing, which is needed because the destructor
  // calls Release again after a test has done so.
  void Release() {
    if (Held()) CloseHandle(handle_);
    handle_ = INVALID_HANDLE_VALUE;
  }

 private:
  HANDLE handle_;
};

}  // namespace

// A settings file that cannot be read is waited for a few seconds, then
// reported; it never passes for an empty one.
TEST_F(SettingsFileTest, AFileHeldByAnotherProgramIsWaitedForThenReported) {
  const std::wstring file = dir_ / L"settingsunit.ini";
  const std::string text = ToAnsi(L"[Main]\r\nBackupFolder=E:\\\r\n[Files]\r\nCount=1\r\nITEM0=C:\\表\\a.txt\r\n");
  Harness::WriteFileBytes(file, text);
  HeldFile held(file);
  ASSERT_TRUE(held.Held());

  // Let go after a moment: loaded whole.
  unsigned waited = 0;
  // No real pause happens: the function adds up the milliseconds asked for and returns true to go
  // on. Once 1000 have been asked for, the file is let go and a later attempt reads it whole.
  const auto settings = OpenMonitorSettingsFile(file, dir_ / L"no-install.ini", [&](unsigned ms) {
    waited += ms;
    if (waited >= 1000) held.Release();
    return true;
  });
  ASSERT_NE(settings, nullptr);
  EXPECT_EQ(settings->Destination(), L"E:\\");
  EXPECT_EQ(LoadSpecifiedFiles(settings->Ini()), (std::vector<std::wstring>{L"C:\\表\\a.txt"}));

  // Held for good: reported after a few seconds of waiting.
  HeldFile stillHeld(file);
  waited = 0;
  // This time the hold stays, so the attempts end in Win32Error after 2000 to 10000 ms of
  // requested waiting. Taking the file for an empty one would let a later save drop what it holds.
  EXPECT_THROW(OpenMonitorSettingsFile(file, dir_ / L"no-install.ini", [&](unsigned ms) {
                 waited += ms;
                 return true;
               }),
               Win32Error);
  EXPECT_GE(waited, 2000u);
  EXPECT_LE(waited, 10000u);

  // The program ends meanwhile: nothing is opened, nothing is reported.
  EXPECT_EQ(OpenMonitorSettingsFile(file, dir_ / L"no-install.ini", [](unsigned) { return false; }), nullptr);
  // The hold has to end before the file can be read back. Equal bytes show that none of the three
  // attempts changed it.
  stillHeld.Release();
  EXPECT_EQ(Harness::ReadFileBytes(file), text);
}

// install.ini only lends a default destination: one that cannot be read gives none.
TEST_F(SettingsFileTest, AnUnreadableInstallIniGivesNoDestination) {
  const std::wstring installIni = dir_ / L"install.ini";
  Harness::WriteFileBytes(installIni, "[Main]\r\nBackupFolder=D:\\\r\n");
  Harness::WriteFileBytes(dir_ / L"settingsunit.ini", "[Main]\r\nNow=1\r\n");
  HeldFile held(installIni);
  const MonitorSettingsFile settings(dir_ / L"settingsunit.ini", installIni);
  EXPECT_EQ(settings.Destination(), L"");
  EXPECT_TRUE(settings.Values().now);
}
