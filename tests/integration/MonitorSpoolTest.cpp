// karumoa.exe watching for real: what lands in the spool at start-up, on a
// change in a watched folder and on each tick of the check timer. It runs
// from a scratch program folder whose Transfer.exe is a stand-in that takes
// the waiting entries into "taken\<n>\" at each start (fixtures/WorkerStandIn.cpp),
// with its data folder in a scratch AppData and D: as the backup disk.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "AnsiText.h"
#include "DirectoryEnumerator.h"
#include "FileSystem.h"
#include "IniFile.h"
#include "KarumoaCommon.h"
#include "MonitorTesting.h"
#include "SpoolEntry.h"
#include "TestSupport.h"
#include "UserDic.h"

namespace {

constexpr wchar_t kIniName[] = L"spooltest";
constexpr wchar_t kChannel[] = L"{3C9E5B27-84D1-4F60-A2B8-1D7E6C05F943}";
constexpr wchar_t kIdentity[] = L"{8F2A4D61-0B3C-4E5D-9A7B-6C1D2E3F4051}";
constexpr wchar_t kMonitoring[] = L"カルモア - 監視中";
constexpr wchar_t kLookAtSettings[] = L"設定を確認してください。";
constexpr wchar_t kWork[] = L"E:\\作業表";  // 表 ends in the byte of a backslash in ANSI
constexpr wchar_t kWorkEntry[] = L"DE@_作業表.spooltest";
constexpr DWORD kTimeoutMs = 20000;

// What the support library reports on this user's machine.
const struct {
  const wchar_t* name;
  const wchar_t* value;
} kLibraryValues[] = {
    {L"Favorites", L"E:\\お気に入り"},
    {L"History", L"E:\\履歴"},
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

std::set<std::wstring> FileNames(const std::wstring& folder) {
  std::set<std::wstring> names;
  DirectoryEntry entry;
  for (DirectoryEnumerator list(folder); list.Next(entry);)
    if (!entry.IsFolder()) names.insert(entry.name);
  return names;
}

std::string AnsiLines(std::initializer_list<std::wstring> lines) {
  std::string text;
  for (const std::wstring& line : lines) text += ToAnsi(line) + "\r\n";
  return text;
}

void Touch(const std::wstring& path, std::string_view content = "changed") { Harness::WriteFileBytes(path, content); }

// Lets whatever is under way happen (or not).
void Pause(DWORD ms) {
  Harness::WaitUntil(ms, [] { return false; });
}

class MonitorSpoolTest : public testing::Test {
 protected:
  void SetUp() override {
    NameMonitorInstance(kIniName, kChannel);
    Harness::SetMakerValue(L"BackID", kIdentity);
    Harness::SetMakerValue(L"AppData", appData_.Path());
    for (const auto& value : kLibraryValues) Harness::SetMakerValue(value.name, value.value);
    SetInstallValue(L"Y");
    ResetDrives();
    ASSERT_TRUE(CopyPrograms(program_, {L"karumoa.exe", L"Karumoa.dll"}));
    ASSERT_TRUE(CopyStandIns(program_, {L"Transfer.exe"}));
    ASSERT_TRUE(ForceDirectories(kWork));
    // A destination the wizard has prepared: the monitor writes its identity file there.
    ASSERT_TRUE(ForceDirectories(L"D:\\karumoa"));
  }

  void TearDown() override {
    monitor_.Kill();
    ResetDrives();
    for (const auto& value : kLibraryValues) Harness::SetMakerValue(value.name, std::nullopt);
    for (const wchar_t* name : {L"BackID", L"AppData"}) Harness::SetMakerValue(name, std::nullopt);
    SetInstallValue(std::nullopt);
  }

  static void ResetDrives() {
    for (wchar_t letter : {L'D', L'E', L'F'}) Harness::ResetDrive(letter);
    Harness::RemoveMedium(L'G');
  }

  // The settings file: these lines of "Main", else D:\ as the destination,
  // no check timer, no load test; then these sections.
  static void WriteSettings(std::wstring_view main, std::wstring_view sections = L"") {
    ASSERT_TRUE(ForceDirectories(GetDataFolder()));
    IniFile settings(SettingsFile());
    // The first of two equal keys counts: the test's lines go before the defaults.
    settings.SetText(ToAnsi(L"[Main]\r\n" + std::wstring(main) + L"\r\nBackupFolder=D:\\\r\nTime=0\r\nCPU=0\r\n" +
                            std::wstring(sections)));
    settings.UpdateFile();
  }
  static std::wstring SettingsFile() { return GetDataFolder() + kIniName + L".ini"; }

  // Starts the monitor and waits until it watches, with the start-up's own
  // worker start behind it.
  void StartMonitoring() {
    ASSERT_TRUE(monitor_.Start(L"\"" + (program_ / L"karumoa.exe") + L"\" /S", program_.Path()));
    ASSERT_NE(Harness::WaitForWindow(kTrayClass, kMonitoring, kTimeoutMs, monitor_.Id()), nullptr)
        << "hint: " << ToAnsi(Tray() ? Harness::WindowText(Tray()) : L"(no tray)") << "\nstatus: " << ToAnsi(StatusLine())
        << "\nlog:\n" << MonitorLog();
    ASSERT_TRUE(WaitForRun(++expectedRuns_));
  }

  void CloseMonitor() {
    const HWND main = WaitForMainWindow(monitor_.Id());
    ASSERT_NE(main, nullptr);
    PostMessageW(main, WM_CLOSE, 0, 0);
    EXPECT_EQ(monitor_.Wait(10000), std::optional<DWORD>(0));
  }

  // The n-th start of the worker stand-in has taken what was waiting.
  bool WaitForRun(int n) const {
    return Harness::WaitUntil(kTimeoutMs, [&] { return FileExists(RunFolder(n) + L".done"); });
  }
  std::wstring RunFolder(int n) const { return program_ / (L"taken\\" + std::to_wstring(n)); }
  std::set<std::wstring> Taken(int n) const { return FileNames(RunFolder(n) + L"\\"); }
  std::string TakenBytes(int n, std::wstring_view entry) const {
    return Harness::ReadFileBytes(RunFolder(n) + L"\\" + std::wstring(entry));
  }
  int Runs() const {
    int n = 0;
    while (FileExists(RunFolder(n + 1) + L".done")) ++n;
    return n;
  }

  HWND Tray() const { return Harness::FindTopWindow(kTrayClass, L"", monitor_.Id()); }
  std::wstring StatusLine() const {
    const HWND main = Harness::FindTopWindow(L"TFRM_Main", kTitle, monitor_.Id());
    const HWND bar = main ? Harness::FindChildWindow(main, L"msctls_statusbar32", L"") : nullptr;
    return bar ? Harness::WindowText(bar) : L"(no status bar)";
  }

  static std::string MonitorLog() { return Harness::ReadFileBytes(GetDataFolder() + kIniName + L".Log"); }

  static std::wstring Entry(std::wstring_view letterAndSubject) {
    return std::wstring(letterAndSubject) + L"." + kIniName;
  }

  Harness::ScratchFolder appData_;
  Harness::ScratchFolder program_;
  Harness::ChildProcess monitor_;
  int expectedRuns_ = 0;
};

TEST_F(MonitorSpoolTest, StartupWritesTheSnapshotFilesAndDictionaryEntries) {
  Harness::WriteFileBytes(L"E:\\書類表.txt", "kept");
  Harness::WriteFileBytes(L"F:\\ある.txt", "on the removable disk");
  WriteSettings(L"",
                L"[OESTV]\r\nCount=4\r\nITEM0=F\r\nITEM1=F\r\nITEM2=T\r\nITEM3=F\r\n"
                L"[Files]\r\nCount=4\r\nITEM0=E:\\書類表.txt\r\nITEM1=G:\\外した.txt\r\nITEM2=E:\\消えた.txt\r\n"
                L"ITEM3=F:\\ある.txt\r\n");
  StartMonitoring();

  std::set<std::wstring> expected{Entry(L"RAccount"),      Entry(L"FFiles"),       Entry(L"RTCPIP"),
                                  Entry(L"RNetTrans"),     Entry(L"RInterfaces"),  Entry(L"RTelephony"),
                                  Entry(L"RRemoteAccess"), Entry(L"RInternetSettings"), Entry(L"RMSTCP")};
  // The dictionary entry exists only where a standard IME is active.
  const bool dictionary = IsStandardIME() && !GetUserDicPath().empty();
  if (dictionary) expected.insert(Entry(L"UUserDic"));
  EXPECT_EQ(Taken(1), expected);

  // The file on the drive without a medium is passed over silently; the
  // deleted one is named in the attention text.
  EXPECT_EQ(TakenBytes(1, Entry(L"FFiles")), AnsiLines({L"E:\\書類表.txt", L"F:\\ある.txt"}));
  EXPECT_EQ(StatusLine(), L"指定ファイルに存在しないファイルがあります。消えた.txt");
  EXPECT_EQ(TakenBytes(1, Entry(L"RAccount")),
            AnsiLines({L"HKEY_CURRENT_USER\\Software\\Microsoft\\Internet Account Manager"}));
  const std::wstring locations = L"HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Telephony\\Locations\\";
  EXPECT_EQ(TakenBytes(1, Entry(L"RTelephony")), AnsiLines({locations + L"My Home", locations + L"Office"}));
  EXPECT_EQ(TakenBytes(1, Entry(L"RMSTCP")), "\r\n");
  if (dictionary) {
    EXPECT_EQ(TakenBytes(1, Entry(L"UUserDic")), AnsiLines({GetUserDicPath(), GetCurrentIMEName()}));
  }
  CloseMonitor();
}

TEST_F(MonitorSpoolTest, AChangeInAWatchedFolderWritesItsEntryOnce) {
  WriteSettings(L"Now=0", L"[DRTV]\r\nCount=1\r\nITEM0=T/E:\\作業表/作成したファイルのあるフォルダ\r\n");
  StartMonitoring();
  const std::wstring entry = SpoolFolder() + kWorkEntry;

  Touch(std::wstring(kWork) + L"\\メモ.txt");
  ASSERT_TRUE(Harness::WaitUntil(kTimeoutMs, [&] { return FileExists(entry); }));
  EXPECT_EQ(Harness::ReadFileBytes(entry), AnsiLines({kWork}));

  // Later changes find the entry waiting and leave it as it is.
  Harness::WriteFileBytes(entry, "still waiting\r\n");
  Touch(std::wstring(kWork) + L"\\メモ.txt", "again");
  Touch(std::wstring(kWork) + L"\\新しい.txt");
  Pause(2000);
  EXPECT_EQ(Harness::ReadFileBytes(entry), "still waiting\r\n");
  EXPECT_EQ(FileNames(SpoolFolder()), std::set<std::wstring>{kWorkEntry});
  // Without "Now" the worker waits for the check timer.
  EXPECT_EQ(Runs(), 1);
  CloseMonitor();

  // With "Now" the change starts the worker at once (the entry written to
  // the spool folder may start it once more).
  WriteSettings(L"Now=1", L"[DRTV]\r\nCount=1\r\nITEM0=T/E:\\作業表/作成したファイルのあるフォルダ\r\n");
  StartMonitoring();
  const int started = expectedRuns_;
  Touch(std::wstring(kWork) + L"\\メモ.txt", "and again");
  int run = 0;
  EXPECT_TRUE(Harness::WaitUntil(kTimeoutMs, [&] {
    for (int n = started + 1; n <= Runs(); ++n)
      if (Taken(n).count(kWorkEntry)) run = n;
    return run > 0;
  }));
  if (run > 0) {
    EXPECT_EQ(TakenBytes(run, kWorkEntry), AnsiLines({kWork}));
  }
  CloseMonitor();
}

// Watch list: the spool folder, favorites, history, the folder. The timer
// goes on from the stored index 2 (history): the folder, then favorites
// with the specified files, then history and the folder again.
TEST_F(MonitorSpoolTest, TheCheckTimerSpoolsOneLocationPerTickAndTheFilesOncePerCycle) {
  for (const wchar_t* folder : {L"E:\\お気に入り", L"E:\\履歴"}) ASSERT_TRUE(ForceDirectories(folder));
  Harness::WriteFileBytes(L"E:\\書類表.txt", "kept");
  WriteSettings(L"Time=3000\r\nTrig=2",
                L"[IETV]\r\nCount=4\r\nITEM1=T\r\nITEM2=T\r\nITEM3=F\r\n"
                L"[DRTV]\r\nCount=1\r\nITEM0=T/E:\\作業表/作成したファイルのあるフォルダ\r\n"
                L"[Files]\r\nCount=1\r\nITEM0=E:\\書類表.txt\r\n");
  StartMonitoring();

  std::set<std::wstring> cycleEnd{Entry(L"IInternetExplorer"), Entry(L"FFiles")};
  if (IsStandardIME() && !GetUserDicPath().empty()) cycleEnd.insert(Entry(L"UUserDic"));
  const std::set<std::wstring> ticks[] = {
      {kWorkEntry}, cycleEnd, {Entry(L"HHistory")}, {kWorkEntry}};
  for (const auto& tick : ticks) {
    ASSERT_TRUE(WaitForRun(++expectedRuns_)) << "tick " << expectedRuns_ - 1 << "\nlog:\n" << MonitorLog();
    EXPECT_EQ(Taken(expectedRuns_), tick) << "tick " << expectedRuns_ - 1;
  }
  EXPECT_EQ(TakenBytes(3, Entry(L"IInternetExplorer")), AnsiLines({L"E:\\お気に入り"}));
  EXPECT_EQ(TakenBytes(3, Entry(L"FFiles")), AnsiLines({L"E:\\書類表.txt"}));
  EXPECT_EQ(TakenBytes(4, Entry(L"HHistory")), AnsiLines({L"E:\\履歴"}));
  CloseMonitor();
}

TEST_F(MonitorSpoolTest, WithoutItsDestinationNothingIsSpooledUntilItIsBack) {
  WriteSettings(L"", L"[DRTV]\r\nCount=1\r\nITEM0=T/E:\\作業表/作成したファイルのあるフォルダ\r\n");
  StartMonitoring();
  const std::wstring identityFile = std::wstring(L"D:\\karumoa\\") + kIniName + L".BID";
  const std::string identity = Harness::ReadFileBytes(identityFile);
  ASSERT_FALSE(identity.empty());

  DeleteFileW(identityFile.c_str());
  Touch(std::wstring(kWork) + L"\\メモ.txt");
  EXPECT_TRUE(Harness::WaitUntil(kTimeoutMs, [&] { return StatusLine() == L"バックアップフォルダが存在していません。"; }))
      << ToAnsi(StatusLine());
  // The status line comes first, the hint a moment later.
  EXPECT_TRUE(Harness::WaitUntil(5000, [&] { return Harness::WindowText(Tray()) == kLookAtSettings; }))
      << ToAnsi(Harness::WindowText(Tray()));
  EXPECT_EQ(FileNames(SpoolFolder()), std::set<std::wstring>{});

  // The next change after the destination is back leaves the attention state.
  Harness::WriteFileBytes(identityFile, identity);
  Touch(std::wstring(kWork) + L"\\メモ.txt", "again");
  EXPECT_TRUE(Harness::WaitUntil(kTimeoutMs, [&] { return FileExists(SpoolFolder() + kWorkEntry); }));
  EXPECT_TRUE(Harness::WaitUntil(kTimeoutMs, [&] { return Harness::WindowText(Tray()) == kMonitoring; }));
  CloseMonitor();
}

// The watcher takes 64 entries; the locations beyond stay on the watch list
// for the check timer.
TEST_F(MonitorSpoolTest, MoreLocationsThanTheWatcherTakes) {
  std::wstring drtv = L"[DRTV]\r\nCount=70\r\n";
  for (int i = 0; i < 70; ++i) {
    const std::wstring folder = L"E:\\f" + std::to_wstring(i);
    ASSERT_TRUE(ForceDirectories(folder));
    drtv += L"ITEM" + std::to_wstring(i) + L"=T/" + folder + L"/作成したファイルのあるフォルダ\r\n";
  }
  // Entry 70 of the watch list (the spool folder is entry 0) is the 70th folder.
  WriteSettings(L"Time=3000\r\nTrig=69", drtv);
  StartMonitoring();
  const std::string log = Harness::ReadFileBytes(GetDataFolder() + kIniName + L".Log");
  EXPECT_NE(log.find(ToAnsi(L"Main:監視対象が規定数 64 を超えました。")), std::string::npos) << log;

  ASSERT_TRUE(WaitForRun(++expectedRuns_));
  EXPECT_EQ(Taken(expectedRuns_), std::set<std::wstring>{L"DE@_f69.spooltest"});
  Touch(L"E:\\f10\\a.txt");
  EXPECT_TRUE(Harness::WaitUntil(kTimeoutMs, [&] { return FileExists(SpoolFolder() + L"DE@_f10.spooltest"); }));
  CloseMonitor();
}

}  // namespace
