// The spooler without the monitor's window: what lands in the spool folder
// on a change, at start-up and on each tick of the check timer, and what it
// asks of the monitor around it. The support library's folders and keys
// come from its per-user overrides; the data folder (and the spool folder in
// it) lies in a scratch AppData.
#include "spool/Spooler.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <memory>
#include <stdexcept>
#include <set>
#include <string>
#include <vector>

#include "AnsiText.h"
#include "DirectoryEnumerator.h"
#include "FileSystem.h"
#include "KarumoaCommon.h"
#include "PathText.h"
#include "settings/SettingsFile.h"
#include "TestSupport.h"
#include "UserDic.h"

namespace {

constexpr wchar_t kIni[] = L"spoolunit";
constexpr wchar_t kFavorites[] = L"E:\\お気に入り";
constexpr wchar_t kHistory[] = L"E:\\履歴";
constexpr wchar_t kWork[] = L"E:\\作業表";  // 表 ends in the byte of a backslash in ANSI
constexpr wchar_t kWorkEntry[] = L"DE@_作業表.spoolunit";
constexpr wchar_t kFolderItem[] = L"ITEM0=T/E:\\作業表/作成したファイルのあるフォルダ\r\n";

const struct {
  const wchar_t* name;
  const wchar_t* value;
} kLibraryValues[] = {
    {L"Favorites", kFavorites},
    {L"History", kHistory},
    {L"Cookies", L"E:\\Cookies"},
    {L"MyDoc", L"E:\\My Documents"},
    {L"AddressBook", L""},
    {L"OutlookExpress", L""},
    {L"Account", L"HKEY_CURRENT_USER\\Software\\Microsoft\\Internet Account Manager"},
    {L"Rules", L"HKEY_CURRENT_USER\\Identities\\{1}\\Software\\Microsoft\\Outlook Express\\5.0\\Rules"},
    {L"TCPIP", L"HKEY_LOCAL_MACHINE\\System\\CurrentControlSet\\Services\\Tcpip"},
    {L"NetTrans", L"0000,0001"},
    {L"Interfaces", L"HKEY_LOCAL_MACHINE\\System\\CurrentControlSet\\Services\\Tcpip\\Parameters\\Interfaces"},
    {L"Telephony", L"\"My Home\",Office"},
    {L"RemoteAccess", L"HKEY_CURRENT_USER\\RemoteAccess"},
    {L"InternetSettings", L"HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Internet Settings"},
    {L"MSTCP", L""},
};

class FakeHost : public SpoolHost {
 public:
  bool DestinationConfirmed() override { return confirmed; }
  void ReportProblem(std::wstring_view text) override { problems.emplace_back(text); }
  void RequestWorkerStart() override { ++workerRequests; }
  void LetMessagesRun() override { ++messageRuns; }
  void ChangeSeen() override { ++changes; }
  bool RefreshMailTree() override {
    ++mailRefreshes;
    if (onRefresh) onRefresh();
    return allMailFolders;
  }
  void CheckCycleCompleted() override { ++cycles; }
  void SpoolFolderUnavailable() override { ++spoolFolderFailures; }
  void ReportError(std::exception_ptr) override { ++errors; }

  bool confirmed = true;
  bool allMailFolders = false;
  std::function<void()> onRefresh;  // what else happens while the mail tree is rebuilt
  std::vector<std::wstring> problems;
  int workerRequests = 0;
  int messageRuns = 0;
  int changes = 0;
  int mailRefreshes = 0;
  int spoolFolderFailures = 0;
  int errors = 0;
  int cycles = 0;
};

std::string AnsiLines(std::initializer_list<std::wstring> lines) {
  std::string text;
  for (const std::wstring& line : lines) text += ToAnsi(line) + "\r\n";
  return text;
}

class SpoolerTest : public testing::Test {
 protected:
  void SetUp() override {
    Harness::SetMakerValue(L"INIFName", kIni);
    Harness::SetMakerValue(L"AppData", ExcludeTrailingBackslash(appData_.Path()));
    for (const auto& value : kLibraryValues) Harness::SetMakerValue(value.name, value.value);
    Harness::ResetDrive(L'E');
    Harness::RemoveMedium(L'G');
    for (const wchar_t* folder : {kFavorites, kHistory, kWork}) ASSERT_TRUE(ForceDirectories(folder));
  }
  void TearDown() override {
    spooler_.reset();
    settings_.reset();
    for (const auto& value : kLibraryValues) Harness::SetMakerValue(value.name, std::nullopt);
    for (const wchar_t* name : {L"INIFName", L"AppData"}) Harness::SetMakerValue(name, std::nullopt);
    Harness::ResetDrive(L'E');
  }

  // A spooler over a settings file of these lines of "Main" and these sections.
  Spooler& Start(std::wstring_view main, std::wstring_view sections = L"") {
    spooler_.reset();
    const std::wstring file = appData_ / L"spoolunit.ini";
    Harness::WriteFileBytes(file, ToAnsi(L"[Main]\r\n" + std::wstring(main) + L"\r\n" + std::wstring(sections)));
    settings_ = std::make_unique<MonitorSettingsFile>(file, appData_ / L"no-install.ini");
    spooler_ = std::make_unique<Spooler>(host_, *settings_, kIni);
    return *spooler_;
  }

  // The entries waiting in the spool folder, which are taken away as the worker would.
  std::set<std::wstring> TakeEntries() {
    std::set<std::wstring> names;
    DirectoryEntry entry;
    for (DirectoryEnumerator list(SpoolFolder()); list.Next(entry);) {
      names.insert(entry.name);
      DeleteFileW((SpoolFolder() + entry.name).c_str());
    }
    return names;
  }
  static std::string EntryText(std::wstring_view name) {
    return Harness::ReadFileBytes(SpoolFolder() + std::wstring(name));
  }
  static std::wstring Entry(std::wstring_view letterAndSubject) {
    return std::wstring(letterAndSubject) + L"." + kIni;
  }
  // The dictionary entry exists only where a standard IME is active.
  static bool HasDictionary() { return IsStandardIME() && !GetUserDicPath().empty(); }

  Harness::ScratchFolder appData_;
  FakeHost host_;
  std::unique_ptr<MonitorSettingsFile> settings_;
  std::unique_ptr<Spooler> spooler_;
};

}  // namespace

TEST_F(SpoolerTest, AChangeWritesItsLocationEntryOnceAndAsksForTheWorkerOnlyWithNow) {
  Spooler& spooler = Start(L"Now=0", L"[IETV]\r\nCount=4\r\nITEM1=T\r\n[DRTV]\r\nCount=1\r\n" + std::wstring(kFolderItem));
  spooler.BuildWatchList({});
  std::vector<std::wstring> watched;
  for (const WatchEntry& entry : spooler.WatchList()) watched.push_back(entry.directory);
  EXPECT_EQ(watched, (std::vector<std::wstring>{SpoolFolder(), kFavorites, kWork}));

  spooler.OnChange(L"e:\\作業表");  // the watcher's spelling may differ in letter case
  EXPECT_EQ(EntryText(kWorkEntry), AnsiLines({kWork}));
  Harness::WriteFileBytes(SpoolFolder() + kWorkEntry, "still waiting\r\n");
  spooler.OnChange(kWork);
  EXPECT_EQ(EntryText(kWorkEntry), "still waiting\r\n");  // a burst of changes costs one entry
  spooler.OnChange(SpoolFolder());
  spooler.OnChange(L"E:\\not watched");
  EXPECT_EQ(host_.changes, 4);
  EXPECT_EQ(host_.messageRuns, 1);
  EXPECT_EQ(host_.workerRequests, 0);
  EXPECT_EQ(TakeEntries(), std::set<std::wstring>{kWorkEntry});

  // With "Now" a change in a location and a new entry in the spool folder start the worker.
  Spooler& now = Start(L"Now=1", L"[DRTV]\r\nCount=1\r\n" + std::wstring(kFolderItem));
  now.BuildWatchList({});
  now.OnChange(kWork);
  now.OnChange(SpoolFolder());
  EXPECT_EQ(host_.workerRequests, 2);
  EXPECT_TRUE(host_.problems.empty());
}

TEST_F(SpoolerTest, WithoutItsDestinationAChangeIsReportedAndNothingSpooled) {
  Spooler& spooler = Start(L"Now=1", L"[DRTV]\r\nCount=1\r\n" + std::wstring(kFolderItem));
  spooler.BuildWatchList({});
  host_.confirmed = false;
  spooler.OnChange(kWork);
  EXPECT_EQ(host_.problems, std::vector<std::wstring>{L"バックアップフォルダが存在していません。"});
  EXPECT_EQ(host_.workerRequests, 0);
  EXPECT_TRUE(TakeEntries().empty());
}

TEST_F(SpoolerTest, SpecifiedFilesThatAreThereMissingOnesAreReported) {
  Harness::WriteFileBytes(L"E:\\書類表.txt", "kept");
  Harness::WriteFileBytes(L"E:\\二つ目.txt", "kept");
  Spooler& spooler = Start(L"", L"[Files]\r\nCount=4\r\nITEM0=E:\\書類表.txt\r\nITEM1=G:\\外した.txt\r\n"
                                L"ITEM2=E:\\消えた.txt\r\nITEM3=E:\\二つ目.txt\r\n");
  spooler.SpoolSpecifiedFiles();
  // The file on the drive without a medium is passed over silently.
  EXPECT_EQ(host_.problems, std::vector<std::wstring>{L"指定ファイルに存在しないファイルがあります。消えた.txt"});
  EXPECT_EQ(EntryText(Entry(L"FFiles")), AnsiLines({L"E:\\書類表.txt", L"E:\\二つ目.txt"}));

  // The entry is written afresh every time, also when nothing is left.
  Start(L"", L"[Files]\r\nCount=0\r\n").SpoolSpecifiedFiles();
  EXPECT_EQ(EntryText(Entry(L"FFiles")), "");
}

TEST_F(SpoolerTest, StartupWritesTheRegistryFilesAndDictionaryEntries) {
  Spooler& spooler = Start(L"");
  CheckTreeModel mailSetup;
  const auto root = mailSetup.AddChild(CheckTreeModel::kNoNode, L"Outlook Express Setup", CheckTreeModel::kNoBox);
  mailSetup.AddChild(root, L"アドレス帳", CheckTreeModel::kChecked);
  mailSetup.AddChild(root, L"アカウント", CheckTreeModel::kUnchecked);
  mailSetup.AddChild(root, L"ルール", CheckTreeModel::kChecked);
  spooler.WriteStartupEntries(mailSetup);

  std::set<std::wstring> expected{Entry(L"RRules"),         Entry(L"FFiles"),       Entry(L"RTCPIP"),
                                  Entry(L"RNetTrans"),      Entry(L"RInterfaces"),  Entry(L"RTelephony"),
                                  Entry(L"RRemoteAccess"),  Entry(L"RInternetSettings"), Entry(L"RMSTCP")};
  if (HasDictionary()) expected.insert(Entry(L"UUserDic"));
  const std::string rules = EntryText(Entry(L"RRules"));
  const std::string telephony = EntryText(Entry(L"RTelephony"));
  const std::string mstcp = EntryText(Entry(L"RMSTCP"));
  EXPECT_EQ(TakeEntries(), expected);
  EXPECT_EQ(rules, AnsiLines({L"HKEY_CURRENT_USER\\Identities\\{1}\\Software\\Microsoft\\Outlook Express\\5.0\\Rules"}));
  const std::wstring locations = L"HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Telephony\\Locations\\";
  EXPECT_EQ(telephony, AnsiLines({locations + L"My Home", locations + L"Office"}));
  EXPECT_EQ(mstcp, "\r\n");  // a key this machine lacks: the worker passes over the empty line
}

// Watch list: the spool folder, favorites, history, the folder. From the
// stored index 2 (history) the ticks go to the folder, then back to the
// start with the specified files, favorites, then history.
TEST_F(SpoolerTest, TheCheckTimerSpoolsOneLocationPerTickAndTheFilesOncePerCycle) {
  Harness::WriteFileBytes(L"E:\\書類表.txt", "kept");
  Spooler& spooler =
      Start(L"Time=3000", L"[IETV]\r\nCount=4\r\nITEM1=T\r\nITEM2=T\r\n[DRTV]\r\nCount=1\r\n" + std::wstring(kFolderItem) +
                              L"[Files]\r\nCount=1\r\nITEM0=E:\\書類表.txt\r\n");
  spooler.BuildWatchList({});
  ASSERT_EQ(spooler.WatchList().size(), 4u);
  spooler.SetTriggerIndex(2);

  std::set<std::wstring> cycleEnd{Entry(L"IInternetExplorer"), Entry(L"FFiles")};
  if (HasDictionary()) cycleEnd.insert(Entry(L"UUserDic"));
  const struct {
    std::set<std::wstring> entries;
    int triggerIndex;
  } ticks[] = {{{kWorkEntry}, 3}, {cycleEnd, 1}, {{Entry(L"HHistory")}, 2}, {{kWorkEntry}, 3}};
  int tick = 0;
  for (const auto& expected : ticks) {
    spooler.CheckTimerTick();
    ++tick;
    EXPECT_EQ(TakeEntries(), expected.entries) << "tick " << tick;
    EXPECT_EQ(spooler.TriggerIndex(), expected.triggerIndex) << "tick " << tick;
    EXPECT_EQ(host_.workerRequests, tick) << "every tick asks for the worker";
    EXPECT_EQ(host_.cycles, tick >= 2 ? 1 : 0) << "tick " << tick;  // with F and U
  }
  EXPECT_EQ(host_.mailRefreshes, 0);  // the mail store did not change
}

// A verify entry asks for the whole backup or one folder; one still waiting stays.
TEST_F(SpoolerTest, AVerifyEntryWaitsOnceForTheWorker) {
  Spooler& spooler = Start(L"");
  spooler.SpoolVerify(kVerifyAll);
  spooler.SpoolVerify(L"E:\\作業表");
  EXPECT_EQ(EntryText(Entry(L"VVerify")), AnsiLines({L"all"}));
  EXPECT_EQ(TakeEntries(), std::set<std::wstring>{Entry(L"VVerify")});
}

// A change in the mail store asks for the mail tree at the next tick, until
// it was rebuilt (only when the settings ask for every mail folder).
TEST_F(SpoolerTest, AChangedMailStoreRefreshesTheMailTreeAtTheNextTick) {
  const std::wstring store = L"E:\\Store";
  ASSERT_TRUE(ForceDirectories(store));
  Harness::SetMakerValue(L"OutlookExpress", store);
  Spooler& spooler = Start(L"Time=3000", L"[OETV]\r\nCount=1\r\nITEM0=T/受信トレイ(受信トレイ.dbx)/ローカル フォルダ/Outlook Express\r\n");
  spooler.BuildWatchList({L"受信トレイ.dbx"});
  spooler.OnChange(store);
  EXPECT_EQ(EntryText(Entry(L"OOutlookExpress")), AnsiLines({store, L"Folders.dbx", L"受信トレイ.dbx"}));

  spooler.CheckTimerTick();
  EXPECT_EQ(host_.mailRefreshes, 1);
  host_.allMailFolders = true;
  spooler.CheckTimerTick();
  EXPECT_EQ(host_.mailRefreshes, 2);
  spooler.CheckTimerTick();
  EXPECT_EQ(host_.mailRefreshes, 2);
}

TEST_F(SpoolerTest, WatchListWithoutTheSpoolFolderOrTheLocationsThatAreGone) {
  Harness::RemoveTree(kHistory);
  Spooler& missing = Start(L"", L"[IETV]\r\nCount=4\r\nITEM1=T\r\nITEM2=T\r\n");
  missing.BuildWatchList({});
  ASSERT_EQ(missing.WatchList().size(), 2u);
  EXPECT_EQ(missing.WatchList()[1].directory, kFavorites);
  EXPECT_NE(FromAnsi(Harness::ReadFileBytes(GetDataFolder() + kIni + L".Log")).find(kHistory), std::wstring::npos);

  // A data folder that cannot be made: the user is told, and the locations are watched all the same.
  Harness::WriteFileBytes(appData_ / L"blocked", "a file, not a folder");
  Harness::SetMakerValue(L"AppData", appData_ / L"blocked");
  Spooler& blocked = Start(L"", L"[IETV]\r\nCount=4\r\nITEM1=T\r\n");
  blocked.BuildWatchList({});
  EXPECT_EQ(host_.spoolFolderFailures, 1);
  ASSERT_EQ(blocked.WatchList().size(), 1u);
  EXPECT_EQ(blocked.WatchList()[0].directory, kFavorites);
}

// The log line about a missing location is only a report: a log that cannot
// be written (a full disk, another program holding the file) never stops the
// watch list it reports on.
TEST_F(SpoolerTest, ALogThatCannotBeWrittenStopsNothing) {
  Harness::RemoveTree(kHistory);
  const std::wstring log = GetDataFolder() + kIni + L".Log";
  Harness::WriteFileBytes(log, "");
  const HANDLE held = CreateFileW(log.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  Spooler& spooler = Start(L"Now=1", L"[IETV]\r\nCount=4\r\nITEM1=T\r\nITEM2=T\r\n");
  EXPECT_NO_THROW(spooler.BuildWatchList({}));
  CloseHandle(held);
  ASSERT_EQ(spooler.WatchList().size(), 2u);
  EXPECT_EQ(spooler.WatchList()[1].directory, kFavorites);
  spooler.OnChange(kFavorites);
  EXPECT_EQ(EntryText(Entry(L"IInternetExplorer")), AnsiLines({kFavorites}));
}

// Whatever goes wrong in a tick (here: the mail tree's checks cannot be
// saved), the worker still gets its request, and the error still goes where
// every unexpected error goes.
TEST_F(SpoolerTest, AFailedTickStillAsksForTheWorker) {
  const std::wstring store = L"E:\\Store";
  ASSERT_TRUE(ForceDirectories(store));
  Harness::SetMakerValue(L"OutlookExpress", store);
  Spooler& spooler = Start(L"Time=3000", L"[OETV]\r\nCount=1\r\nITEM0=T/受信トレイ(受信トレイ.dbx)/ローカル フォルダ/Outlook Express\r\n");
  spooler.BuildWatchList({L"受信トレイ.dbx"});
  spooler.OnChange(store);
  host_.allMailFolders = true;
  host_.onRefresh = [] { throw std::runtime_error("cannot write the settings file"); };
  EXPECT_THROW(spooler.CheckTimerTick(), std::runtime_error);
  EXPECT_EQ(host_.workerRequests, 1);
}

// A message box shown during a tick (the mail tree's, when the mail store
// cannot be read) lets the timer fire again meanwhile: such ticks are left
// out instead of stacking boxes.
TEST_F(SpoolerTest, ATickDuringATickIsLeftOut) {
  const std::wstring store = L"E:\\Store";
  ASSERT_TRUE(ForceDirectories(store));
  Harness::SetMakerValue(L"OutlookExpress", store);
  Spooler& spooler = Start(L"Time=3000", L"[OETV]\r\nCount=1\r\nITEM0=T/受信トレイ(受信トレイ.dbx)/ローカル フォルダ/Outlook Express\r\n");
  spooler.BuildWatchList({L"受信トレイ.dbx"});
  spooler.OnChange(store);
  TakeEntries();
  int refreshes = 0;
  host_.onRefresh = [&] {
    if (refreshes++ > 0) return;
    spooler.CheckTimerTick();
    spooler.CheckTimerTick();
  };
  spooler.SetTriggerIndex(0);
  spooler.CheckTimerTick();
  EXPECT_EQ(host_.mailRefreshes, 1);
  EXPECT_EQ(spooler.TriggerIndex(), 1);
  EXPECT_EQ(host_.workerRequests, 1);
  EXPECT_EQ(TakeEntries(), std::set<std::wstring>{Entry(L"OOutlookExpress")});
}

// "Trig" comes from the settings file: at the integer limit (or below 0) the
// next tick starts a new cycle instead of overflowing or waiting for ever.
TEST_F(SpoolerTest, ATriggerIndexOutsideTheWatchListStartsANewCycle) {
  Spooler& spooler = Start(L"Time=3000", L"[IETV]\r\nCount=4\r\nITEM1=T\r\n[Files]\r\nCount=0\r\n");
  spooler.BuildWatchList({});
  ASSERT_EQ(spooler.WatchList().size(), 2u);
  for (int stored : {INT_MAX, INT_MAX - 1, -1, INT_MIN}) {
    spooler.SetTriggerIndex(stored);
    spooler.CheckTimerTick();
    EXPECT_EQ(spooler.TriggerIndex(), 1) << stored;
    std::set<std::wstring> expected{Entry(L"IInternetExplorer"), Entry(L"FFiles")};
    if (HasDictionary()) expected.insert(Entry(L"UUserDic"));
    EXPECT_EQ(TakeEntries(), expected) << stored;
  }
}

// A folder that another program holds open without sharing cannot be
// watched: the others are, it is logged once (not at every resume), and the
// check timer still reaches it.
TEST_F(SpoolerTest, AFolderThatCannotBeWatchedIsLoggedOnceAndLeftToTheTimer) {
  const std::wstring log = GetDataFolder() + kIni + L".Log";
  const auto loggedTimes = [&] {
    const std::string text = Harness::ReadFileBytes(log);
    const std::string line = ToAnsi(L"フォルダを監視できません。変更は定期チェックで確認します。" + std::wstring(kWork));
    size_t times = 0;
    for (size_t at = text.find(line); at != std::string::npos; at = text.find(line, at + 1)) ++times;
    return times;
  };
  HANDLE held = CreateFileW(kWork, GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  Spooler& spooler = Start(L"Now=1", L"[IETV]\r\nCount=4\r\nITEM1=T\r\n[DRTV]\r\nCount=1\r\n" + std::wstring(kFolderItem));
  for (int resume = 0; resume < 3; ++resume) {
    spooler.BuildWatchList({});
    EXPECT_NO_THROW(spooler.SetWatching(true));
    EXPECT_TRUE(spooler.Watching());
  }
  EXPECT_EQ(loggedTimes(), 1u);
  spooler.SetTriggerIndex(1);
  spooler.CheckTimerTick();
  EXPECT_EQ(EntryText(kWorkEntry), AnsiLines({kWork}));
  CloseHandle(held);

  // Watched again, and held again later: that is news worth a line.
  spooler.BuildWatchList({});
  spooler.SetWatching(true);
  spooler.SetWatching(false);  // the watcher's own handle would keep the folder from being held
  held = CreateFileW(kWork, GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  spooler.BuildWatchList({});
  spooler.SetWatching(true);
  CloseHandle(held);
  EXPECT_EQ(loggedTimes(), 2u);
}
