// karumoa.exe when something around it goes wrong: it never wipes the
// user's settings and never silently stops watching. Each case prepares the
// fault as a user's machine would have it and runs the real monitor from a
// scratch program folder whose Transfer.exe is a stand-in that takes the
// waiting spool entries into "taken\<n>\" at each start
// (fixtures/WorkerStandIn.cpp), with its data folder in a scratch AppData
// and D: as the backup disk.
#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "AnsiText.h"
#include "DbxBuilder.h"
#include "FileSystem.h"
#include "IniFile.h"
#include "KarumoaCommon.h"
#include "MonitorTesting.h"
#include "SettingsSchema.h"
#include "TestSupport.h"

namespace {

constexpr wchar_t kIniName[] = L"faulttest";
constexpr wchar_t kChannel[] = L"{6E1B7C35-2A9D-4F08-B3C6-5D4E7A8F9012}";
constexpr wchar_t kIdentity[] = L"{2C7D9E14-5B3A-4C6F-8E1D-0A9B8C7D6E5F}";
constexpr wchar_t kMonitoring[] = L"カルモア - 監視中";
constexpr wchar_t kWork[] = L"E:\\作業表";  // 表 ends in the byte of a backslash in ANSI
constexpr wchar_t kWorkItem[] = L"T/E:\\作業表/作成したファイルのあるフォルダ";
constexpr wchar_t kWorkEntry[] = L"DE@_作業表.faulttest";
constexpr wchar_t kMailStore[] = L"E:\\OE";
constexpr wchar_t kMailEntry[] = L"OOutlookExpress.faulttest";
constexpr wchar_t kMailKey[] = L"Software\\Microsoft\\Outlook Express";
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
    {L"Account", L""},
    {L"Rules", L""},
    {L"TCPIP", L""},
    {L"NetTrans", L""},
    {L"Interfaces", L""},
    {L"Telephony", L""},
    {L"RemoteAccess", L""},
    {L"InternetSettings", L""},
    {L"MSTCP", L""},
};

std::set<std::wstring> FileNames(const std::wstring& folder) {
  std::set<std::wstring> names;
  WIN32_FIND_DATAW data;
  HANDLE find = FindFirstFileW((folder + L"*").c_str(), &data);
  if (find == INVALID_HANDLE_VALUE) return names;
  do {
    if (!(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) names.insert(data.cFileName);
  } while (FindNextFileW(find, &data));
  FindClose(find);
  return names;
}

std::string AnsiLines(std::initializer_list<std::wstring> lines) {
  std::string text;
  for (const std::wstring& line : lines) text += ToAnsi(line) + "\r\n";
  return text;
}

// Holds a file or folder open without sharing, as a virus scanner or another
// backup program may.
class Held {
 public:
  explicit Held(const std::wstring& path)
      : handle_(CreateFileW(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS,
                            nullptr)) {}
  ~Held() { Release(); }
  Held(const Held&) = delete;
  Held& operator=(const Held&) = delete;
  bool IsHeld() const { return handle_ != INVALID_HANDLE_VALUE; }
  void Release() {
    if (IsHeld()) CloseHandle(handle_);
    handle_ = INVALID_HANDLE_VALUE;
  }

 private:
  HANDLE handle_;
};

// The mail store of this user: the mail program's registry value, which the
// support library reports too.
void UseMailStore() {
  Harness::SetRegString(HKEY_CURRENT_USER, kMailKey, L"Store Root", kMailStore);
  Harness::SetMakerValue(L"OutlookExpress", kMailStore);
}

class MonitorFaultTest : public testing::Test {
 protected:
  void SetUp() override {
    Harness::SetMakerValue(L"INIFName", kIniName);
    Harness::SetMakerValue(L"WMID", kChannel);
    Harness::SetMakerValue(L"BackID", kIdentity);
    Harness::SetMakerValue(L"AppData", appData_.Path());
    for (const auto& value : kLibraryValues) Harness::SetMakerValue(value.name, value.value);
    Harness::SetRegString(HKEY_LOCAL_MACHINE, kInstallKey, L"install", L"Y");
    for (wchar_t letter : {L'D', L'E'}) Harness::ResetDrive(letter);
    for (const wchar_t* file : {L"karumoa.exe", L"Karumoa.dll"})
      ASSERT_TRUE(CopyFileW(Harness::ProgramPath(file).c_str(), (program_ / file).c_str(), FALSE));
    ASSERT_TRUE(CopyFileW(Harness::StandInPath(L"Transfer.exe").c_str(), (program_ / L"Transfer.exe").c_str(), FALSE));
    ASSERT_TRUE(ForceDirectories(kWork));
    // A destination the wizard has prepared: the monitor writes its identity file there.
    ASSERT_TRUE(ForceDirectories(L"D:\\karumoa"));
  }

  void TearDown() override {
    monitor_.Kill();
    Harness::RemoveTree(kMailStore);
    Harness::DeleteRegValue(HKEY_CURRENT_USER, kMailKey, L"Store Root");
    for (wchar_t letter : {L'D', L'E'}) Harness::ResetDrive(letter);
    for (const auto& value : kLibraryValues) Harness::SetMakerValue(value.name, std::nullopt);
    for (const wchar_t* name : {L"BackID", L"AppData"}) Harness::SetMakerValue(name, std::nullopt);
    Harness::DeleteRegValue(HKEY_LOCAL_MACHINE, kInstallKey, L"install");
  }

  // The settings file: these lines of "Main", then D:\ as the destination,
  // immediate backup, no check timer and no load test; then these sections.
  static void WriteSettings(std::wstring_view main, std::wstring_view sections = L"",
                            std::wstring_view destination = L"D:\\") {
    ASSERT_TRUE(ForceDirectories(GetDataFolder()));
    Harness::WriteFileBytes(SettingsFile(), ToAnsi(L"[Main]\r\n" + std::wstring(main) + L"\r\nBackupFolder=" +
                                                   std::wstring(destination) + L"\r\nNow=1\r\nTime=0\r\nCPU=0\r\n" +
                                                   std::wstring(sections)));
  }
  static std::wstring SettingsFile() { return GetDataFolder() + kIniName + L".ini"; }
  static std::wstring LogFile() { return GetDataFolder() + kIniName + L".Log"; }
  static std::string MonitorLog() { return Harness::ReadFileBytes(LogFile()); }

  void Start() {
    ASSERT_TRUE(monitor_.Start(L"\"" + (program_ / L"karumoa.exe") + L"\" /S", program_.Path()));
  }

  // Starts the monitor and waits until it watches, with the start-up's own
  // worker start behind it.
  void StartMonitoring() {
    Start();
    ASSERT_NE(Harness::WaitForWindow(kTrayClass, kMonitoring, kTimeoutMs, monitor_.Id()), nullptr)
        << "hint: " << ToAnsi(Tray() ? Harness::WindowText(Tray()) : L"(no tray)") << "\nlog:\n" << MonitorLog();
    ASSERT_TRUE(WaitForRun(++expectedRuns_));
  }

  void CloseMonitor() {
    const HWND main = WaitForMainWindow(monitor_.Id());
    ASSERT_NE(main, nullptr);
    PostMessageW(main, WM_CLOSE, 0, 0);
    EXPECT_EQ(monitor_.Wait(10000), std::optional<DWORD>(0));
  }

  HWND Tray() const { return Harness::FindTopWindow(kTrayClass, L"", monitor_.Id()); }

  // The n-th start of the worker stand-in has taken what was waiting.
  bool WaitForRun(int n) const {
    return Harness::WaitUntil(kTimeoutMs, [&] { return FileExists(RunFolder(n) + L".done"); });
  }
  std::wstring RunFolder(int n) const { return program_ / (L"taken\\" + std::to_wstring(n)); }
  int Runs() const {
    int n = 0;
    while (FileExists(RunFolder(n + 1) + L".done")) ++n;
    return n;
  }
  // The first run after the start-up's whose taken entries include entry; 0 when none came in time.
  int WaitForEntry(std::wstring_view entry) const {
    int found = 0;
    Harness::WaitUntil(kTimeoutMs, [&] {
      for (int n = 2; n <= Runs() && !found; ++n)
        if (FileNames(RunFolder(n) + L"\\").count(std::wstring(entry))) found = n;
      return found > 0;
    });
    return found;
  }
  std::string TakenBytes(int n, std::wstring_view entry) const {
    return Harness::ReadFileBytes(RunFolder(n) + L"\\" + std::wstring(entry));
  }

  Harness::ScratchFolder appData_;
  Harness::ScratchFolder program_;
  Harness::ChildProcess monitor_;
  int expectedRuns_ = 0;
};

// Another program holds the settings file open without sharing while the
// monitor starts: the monitor says so and ends, never running on defaults
// that its exit would write over the user's file.
TEST_F(MonitorFaultTest, SettingsFileHeldAtStartup) {
  WriteSettings(L"Top=5", L"[DRTV]\r\nCount=1\r\nITEM0=" + std::wstring(kWorkItem) +
                              L"\r\n[Files]\r\nCount=1\r\nITEM0=E:\\書類.txt\r\n");
  const std::string settings = Harness::ReadFileBytes(SettingsFile());
  Held held(SettingsFile());
  ASSERT_TRUE(held.IsHeld());
  Start();

  const HWND box = Harness::WaitForDialog(kTitle, kTimeoutMs, monitor_.Id());
  ASSERT_NE(box, nullptr) << "hint: " << ToAnsi(Tray() ? Harness::WindowText(Tray()) : L"(no tray)");
  const std::wstring text = L"設定ファイルを読み込めませんでした。\r\nカルモアを終了します。\r\n\r\n" + SettingsFile() +
                            L"\r\n\r\n他のプログラムがファイルを使用していないか\r\n"
                            L"確認してから、もう一度起動してください。";
  EXPECT_NE(Harness::FindChildWindow(box, L"Static", text), nullptr);
  EXPECT_EQ(FindStartedTray(monitor_.Id()), nullptr);
  Harness::TakeScreenshot(L"monitor-settings-unreadable");
  held.Release();
  const HWND ok = Harness::FindChildWindow(box, L"Button", L"OK");
  ASSERT_NE(ok, nullptr);
  PostMessageW(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), reinterpret_cast<LPARAM>(ok));
  EXPECT_EQ(monitor_.Wait(10000), std::optional<DWORD>(1));
  EXPECT_EQ(Harness::ReadFileBytes(SettingsFile()), settings);

  // Nothing of the failed start stands in the way of the next one.
  StartMonitoring();
  CloseMonitor();
  const IniFile after(SettingsFile());
  EXPECT_EQ(after.ReadString(L"DRTV", L"ITEM0", L""), kWorkItem);
  EXPECT_EQ(after.ReadString(L"Files", L"ITEM0", L""), L"E:\\書類.txt");
}

// Faults around a running monitor: each case prepares one, starts the
// monitor, changes a file in a protected location and expects the change in
// the spool, by the watcher alone (the check timer is off); the user's
// protected items are all still in the settings file after the exit.
struct ChangeCase {
  const char* name;
  std::wstring sections;
  std::wstring destination;
  std::function<void(std::vector<std::unique_ptr<Held>>&)> prepare;
  std::wstring changed;  // the file written once the monitor watches
  std::wstring entry;
  std::string lines;
};

// Test names and failure reports name the case, not its bytes.
void PrintTo(const ChangeCase& c, std::ostream* os) { *os << c.name; }

void HoldOpen(const std::wstring& path, std::vector<std::unique_ptr<Held>>& held) {
  held.push_back(std::make_unique<Held>(path));
  ASSERT_TRUE(held.back()->IsHeld()) << ToAnsi(path);
}

// Folders.dbx of a damaged store whose folders are chained 50,000 deep, with
// a folder whose name holds "/" beside the chain.
void WriteDeepMailStore() {
  std::vector<DbxBuilder::Folder> folders{{9, 1, ToAnsi(L"2024/05"), "2024_05.dbx"}};
  for (int i = 0; i < 50000; ++i) folders.push_back({10 + i, i ? 9 + i : 1, "level" + std::to_string(i), ""});
  Harness::WriteFileBytes(std::wstring(kMailStore) + L"\\Folders.dbx", DbxBuilder::Store(folders));
}

std::wstring Drtv(std::wstring_view items) { return L"[DRTV]\r\n" + std::wstring(items); }

const std::wstring kWorkList = Drtv(L"Count=1\r\nITEM0=" + std::wstring(kWorkItem) + L"\r\n");
const std::wstring kWorkChange = std::wstring(kWork) + L"\\メモ.txt";

const ChangeCase kChangeCases[] = {
    // The line about the missing folder is lost, the watching is not.
    {"LogHeldWhileAFolderIsMissing",
     Drtv(L"Count=2\r\nITEM0=T/E:\\消えた/作成したファイルのあるフォルダ\r\nITEM1=" + std::wstring(kWorkItem) + L"\r\n"),
     L"D:\\",
     [](auto& held) {
       ASSERT_TRUE(ForceDirectories(GetDataFolder()));
       Harness::WriteFileBytes(GetDataFolder() + kIniName + L".Log", "");
       HoldOpen(GetDataFolder() + kIniName + L".Log", held);
     },
     kWorkChange, kWorkEntry, AnsiLines({kWork})},
    // Another program holds one protected folder: the others are watched.
    {"UnwatchableFolderBesideAWatchableOne",
     Drtv(L"Count=2\r\nITEM0=T/E:\\塞がれた/作成したファイルのあるフォルダ\r\nITEM1=" + std::wstring(kWorkItem) + L"\r\n"),
     L"D:\\",
     [](auto& held) {
       ASSERT_TRUE(ForceDirectories(L"E:\\塞がれた"));
       HoldOpen(L"E:\\塞がれた", held);
     },
     kWorkChange, kWorkEntry, AnsiLines({kWork})},
    // A destination written by hand with a lower-case drive letter.
    {"LowerCaseDestination", kWorkList, L"d:\\", nullptr, kWorkChange, kWorkEntry, AnsiLines({kWork})},
    // "Count" larger than the items present.
    {"SparseList", Drtv(L"Count=9\r\nITEM7=" + std::wstring(kWorkItem) + L"\r\n"), L"D:\\", nullptr, kWorkChange,
     kWorkEntry, AnsiLines({kWork})},
    // The deep chain once ended every start-up; the "/" folder's file was
    // taken from its caption and never watched.
    {"MailFolderWithASlashInADeepStore",
     L"[OETV]\r\nCount=1\r\nITEM0=T/2024/05(2024_05.dbx)/ローカル フォルダ/Outlook Express\r\n", L"D:\\",
     [](auto&) {
       UseMailStore();
       ASSERT_TRUE(ForceDirectories(kMailStore));
       WriteDeepMailStore();
     },
     std::wstring(kMailStore) + L"\\2024_05.dbx", kMailEntry, AnsiLines({kMailStore, L"Folders.dbx", L"2024_05.dbx"})},
};

class MonitorChangeFault : public MonitorFaultTest, public testing::WithParamInterface<ChangeCase> {
 protected:
  // The values of a list, whatever its keys.
  static StringList ListValues(const IniFile& ini, std::wstring_view section) {
    return Settings::ReadValues(ini, Settings::List{section});
  }
};

TEST_P(MonitorChangeFault, AChangeStillReachesTheSpool) {
  const ChangeCase& c = GetParam();
  std::vector<std::unique_ptr<Held>> held;
  if (c.prepare) c.prepare(held);
  if (HasFatalFailure()) return;
  WriteSettings(L"", c.sections, c.destination);
  IniFile before(L"");
  before.SetText(ToAnsi(c.sections));
  ASSERT_NO_FATAL_FAILURE(StartMonitoring());

  Harness::WriteFileBytes(c.changed, "changed");
  const int run = WaitForEntry(c.entry);
  ASSERT_GT(run, 0) << "log:\n" << MonitorLog();
  EXPECT_EQ(TakenBytes(run, c.entry), c.lines);
  held.clear();
  CloseMonitor();
  const IniFile after(SettingsFile());
  for (const wchar_t* section : {L"DRTV", L"OETV"})
    EXPECT_EQ(ListValues(after, section), ListValues(before, section)) << ToAnsi(section);
}

INSTANTIATE_TEST_SUITE_P(Faults, MonitorChangeFault, testing::ValuesIn(kChangeCases),
                         [](const testing::TestParamInfo<ChangeCase>& info) { return info.param.name; });

}  // namespace
