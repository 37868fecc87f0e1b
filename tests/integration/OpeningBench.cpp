// How soon the monitor's windows and the restore wizard are painted and how
// long their window thread ever stops answering, with a large user's data:
//
//   OpeningBench.exe settings MYDOCUMENTS [RUNS]   the settings window from the tray (bench/settings-window.sh)
//   OpeningBench.exe setup MYDOCUMENTS [RUNS]      the monitor started with "/SETUP" (bench/settings-window.sh)
//   OpeningBench.exe monitor MYDOCUMENTS [RUNS]    the monitor's start-up (bench/monitor-start.sh)
//   OpeningBench.exe restore MYDOCUMENTS [RUNS]    the restore wizard's first page (bench/restore-wizard.sh)
//   OpeningBench.exe restore-run MYDOCUMENTS DISK  one restore of My Documents by the restore wizard from
//                                                  the backup disk DISK (bench/restore-throughput.sh)
//   OpeningBench.exe browse MYDOCUMENTS DISK [RUNS]  the window ファイルの復元 over the backup of My Documents
//                                                  on the backup disk DISK (bench/browse-bench.sh)
//
// MYDOCUMENTS is the user's My Documents (the script makes it); the bench
// adds a mail store of 300 folders, all of them protected with My Documents,
// and starts the programs from a scratch program folder, the monitor with the
// stand-in copy worker (the real one would copy meanwhile). AnswerMeter
// times every answer of the window's thread from the moment the program is
// asked (the tray's double click, or the process start) until the window's
// work is over and a second more; Painted tells when the window was painted.
#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "AnsiText.h"
#include "AnswerMeter.h"
#include "BenchUser.h"
#include "FileSystem.h"
#include "IniFile.h"
#include "KarumoaCommon.h"
#include "MonitorTesting.h"
#include "settings/SettingsWindowIds.h"
#include "TestSupport.h"

namespace {

using Clock = AnswerMeter::Clock;

constexpr wchar_t kIniName[] = L"openbench";
constexpr wchar_t kStore[] = L"C:\\openbench\\store";
constexpr wchar_t kEmpty[] = L"C:\\openbench\\empty";
constexpr DWORD kLimitMs = 600000;
constexpr double kTailMs = 1000;  // watched after the work is over

// The top-level windows of the process, to tell what it showed instead.
std::wstring WindowsOf(DWORD processId) {
  struct Search {
    DWORD processId;
    std::wstring found;
  } search{processId, {}};
  EnumWindows(
      [](HWND window, LPARAM param) {
        auto* search = reinterpret_cast<Search*>(param);
        DWORD owner = 0;
        GetWindowThreadProcessId(window, &owner);
        if (owner != search->processId) return TRUE;
        wchar_t cls[64] = {}, title[128] = {};
        GetClassNameW(window, cls, 64);
        GetWindowTextW(window, title, 128);
        wchar_t text[512] = {};  // a message box's text
        if (std::wstring(cls) == L"#32770") GetDlgItemTextW(window, 0xFFFF, text, 512);
        search->found += std::wstring(L" [") + cls + L" \"" + title + L"\"" + (*text ? L" \"" + std::wstring(text) + L"\"" : L"") +
                         (IsWindowVisible(window) ? L" shown]" : L"]");
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

int Fail(const std::string& what, DWORD processId = 0) {
  std::fprintf(stderr, "OpeningBench: %s%s\n", what.c_str(), processId ? Utf8(L"; windows:" + WindowsOf(processId)).c_str() : "");
  return 1;
}

// Waits in steps of a millisecond; false after kLimitMs.
bool Await(const std::function<bool()>& condition) {
  const auto start = Clock::now();
  while (!condition()) {
    if (MsSince(start) > kLimitMs) return false;
    Sleep(1);
  }
  return true;
}

struct ChildQuery {
  int id;
  HWND found;
};
BOOL CALLBACK MatchId(HWND window, LPARAM param) {
  auto* query = reinterpret_cast<ChildQuery*>(param);
  if (GetDlgCtrlID(window) != query->id) return TRUE;
  query->found = window;
  return FALSE;
}
HWND Item(HWND main, int id) {
  ChildQuery query{id, nullptr};
  EnumChildWindows(main, MatchId, reinterpret_cast<LPARAM>(&query));
  return query.found;
}

DWORD_PTR Ask(HWND window, UINT message) {
  DWORD_PTR result = 0;
  SendMessageTimeoutW(window, message, 0, 0, SMTO_NORMAL, kLimitMs, &result);
  return result;
}

// A user whose My Documents and mail are large, both protected whole, with D:
// as the backup disk; the settings file as the setup wizard leaves it.
void PrepareUser(const std::wstring& myDocuments, const std::wstring& appData) {
  NameMonitorInstance(kIniName, L"{B0B5C0DE-0000-4000-8000-000000000021}");
  Harness::SetMakerValue(L"BackID", L"{B0B5C0DE-0000-4000-8000-000000000022}");
  Harness::SetMakerValue(L"AppData", appData);
  Harness::SetMakerValue(L"MyDoc", myDocuments);
  Harness::SetMakerValue(L"OutlookExpress", kStore);
  Harness::SetMakerValue(L"AddressBook", std::wstring(kStore) + L"\\address.wab");
  for (const wchar_t* name : {L"Favorites", L"History", L"Cookies"}) Harness::SetMakerValue(name, kEmpty);
  ForceDirectories(kEmpty);
  WriteBenchMailStore(kStore);
  SetInstallValue(L"Y");
  Harness::ResetDrive(L'D');
  ForceDirectories(L"D:\\karumoa");
  ForceDirectories(GetDataFolder());
  IniFile settings(GetDataFolder() + kIniName + L".ini");
  settings.SetText(ToAnsi(L"[Main]\r\nBackupFolder=D:\\\r\nTime=0\r\nNow=0\r\nCPU=0\r\nInformation=0\r\nOETVAllCheck=1\r\n"
                          L"[OESTV]\r\nCount=4\r\nITEM0=F\r\nITEM1=T\r\nITEM2=T\r\nITEM3=T\r\n"
                          L"[DRTV]\r\nCount=1\r\nITEM0=T/マイドキュメント/作成したファイルのあるフォルダ\r\n"));
  settings.UpdateFile();
}

void ForgetUser() {
  for (const wchar_t* name : {L"AppData", L"BackID", L"MyDoc", L"Favorites", L"History", L"Cookies", L"AddressBook",
                              L"OutlookExpress"})
    Harness::SetMakerValue(name, std::nullopt);
  SetInstallValue(std::nullopt);
}

// One measured opening: the times of its steps and the longest pause over it.
struct Opening {
  std::vector<std::pair<const char*, double>> steps;  // name, ms from the start
  AnswerMeter::Pause longest;
  int answers = 0;
  std::string load;
};

void PrintOpening(int run, const Opening& opening) {
  std::printf("  run %d (load %s):", run, opening.load.c_str());
  for (const auto& [name, ms] : opening.steps) std::printf(" %s %.0f ms,", name, ms);
  std::printf(" longest pause %.0f ms (at %.0f ms, %d answers)\n", opening.longest.ms, opening.longest.atMs,
              opening.answers);
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const size_t middle = values.size() / 2;
  return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

void PrintMedians(const std::vector<Opening>& openings) {
  if (openings.empty()) return;
  std::printf("  median of %zu:", openings.size());
  for (size_t step = 0; step < openings.front().steps.size(); ++step) {
    std::vector<double> values;
    for (const Opening& opening : openings) values.push_back(opening.steps[step].second);
    std::printf(" %s %.0f ms,", openings.front().steps[step].first, Median(values));
  }
  std::vector<double> pauses;
  for (const Opening& opening : openings) pauses.push_back(opening.longest.ms);
  std::printf(" longest pause %.0f ms (worst %.0f ms)\n", Median(pauses), *std::max_element(pauses.begin(), pauses.end()));
}

// The settings window is open when the tree has its nodes and the figures are in.
bool FolderTreeFilled(HWND main) { return Ask(Item(main, IDC_DRTV), TVM_GETCOUNT) > 0; }
bool FiguresIn(HWND main) { return Ask(Item(main, IDC_SB), SB_ISSIMPLE) == 0; }

// Follows the settings window, asked for at askedMs, until it shows its
// figures and a moment more: its steps counted from askedMs, and the longest
// pause from then on.
bool FollowSettingsWindow(HWND main, const AnswerMeter& meter, Clock::time_point start, double askedMs,
                          Opening& opening) {
  if (!Await([&] { return Painted(main); })) return false;
  opening.steps.emplace_back("painted", MsSince(start) - askedMs);
  if (!Await([&] { return FolderTreeFilled(main); })) return false;
  opening.steps.emplace_back("tree filled", MsSince(start) - askedMs);
  if (!Await([&] { return FiguresIn(main); })) return false;
  opening.steps.emplace_back("figures in", MsSince(start) - askedMs);
  Sleep(static_cast<DWORD>(kTailMs));
  opening.longest = meter.Longest(askedMs);
  opening.answers = meter.Answers();
  return true;
}

class Monitor {
 public:
  explicit Monitor(const Harness::ScratchFolder& program) : program_(program) {}
  ~Monitor() {
    if (const HWND main = Harness::FindTopWindow(L"TFRM_Main", kTitle, process_.Id())) PostMessageW(main, WM_CLOSE, 0, 0);
    process_.Wait(30000);
  }
  bool Start(std::wstring_view arguments) {
    return process_.Start(L"\"" + (program_ / L"karumoa.exe") + L"\" " + std::wstring(arguments), program_.Path());
  }
  DWORD Id() const { return process_.Id(); }
  // The hidden application window, there from the process's first moments.
  HWND WaitForApplicationWindow() const {
    HWND window = nullptr;
    Await([&] { return (window = Harness::FindTopWindow(L"TApplication", L"", process_.Id())) != nullptr; });
    return window;
  }

 private:
  const Harness::ScratchFolder& program_;
  Harness::ChildProcess process_;
};

bool CopyMonitor(const Harness::ScratchFolder& program) {
  return CopyPrograms(program, {L"karumoa.exe", L"Karumoa.dll"}) && CopyStandIns(program, {L"Transfer.exe"});
}

// Opened from the tray (its double click, which is its menu's 設定), then
// closed with キャンセル, RUNS times in one monitor.
int SettingsFromTray(int runs) {
  Harness::ScratchFolder program;
  if (!CopyMonitor(program)) return Fail("copy the programs");
  Monitor monitor(program);
  if (!monitor.Start(L"/S")) return Fail("start the monitor");
  const HWND tray = Harness::WaitForWindow(kTrayClass, L"カルモア - 監視中", 120000, monitor.Id());
  const HWND application = monitor.WaitForApplicationWindow();
  const HWND main = WaitForMainWindow(monitor.Id());
  if (!tray || !application || !main) return Fail("the monitor did not start watching", monitor.Id());
  Sleep(2000);  // the first resume of monitoring is over

  std::printf("Settings window from the tray (the double click on the icon, as 設定 of its menu):\n");
  std::vector<Opening> openings;
  for (int run = 1; run <= runs; ++run) {
    Opening opening;
    opening.load = HostLoadAverage();
    const auto start = Clock::now();
    AnswerMeter meter(application, start);
    PostMessageW(tray, WM_APP + 1, 1, WM_LBUTTONDBLCLK);
    if (!FollowSettingsWindow(main, meter, start, 0, opening)) return Fail("the settings window did not open", monitor.Id());
    PrintOpening(run, opening);
    openings.push_back(opening);
    meter.Stop();
    PostMessageW(Item(main, IDC_BTN_CANCEL), BM_CLICK, 0, 0);
    if (!Harness::WaitForWindow(kTrayClass, L"カルモア - 監視中", 60000, monitor.Id()))
      return Fail("monitoring did not resume after キャンセル", monitor.Id());
    Sleep(1000);
  }
  PrintMedians(openings);
  return 0;
}

// "/SETUP", as the setup wizard starts the monitor: the start-up window, then
// the settings window. Times from the process start.
int SettingsAtSetup(int runs) {
  Harness::ScratchFolder program;
  if (!CopyMonitor(program)) return Fail("copy the programs");
  std::printf("The monitor started with /SETUP (times from the process start):\n");
  std::vector<Opening> openings;
  for (int run = 1; run <= runs; ++run) {
    Opening opening;
    opening.load = HostLoadAverage();
    Monitor monitor(program);
    const auto start = Clock::now();
    if (!monitor.Start(L"/SETUP")) return Fail("start the monitor");
    const HWND application = monitor.WaitForApplicationWindow();
    if (!application) return Fail("no application window", monitor.Id());
    AnswerMeter meter(application, start);
    HWND logo = nullptr;
    if (!Await([&] { return (logo = Harness::FindTopWindow(L"TFRM_Logo", L"", monitor.Id())) && Painted(logo); }))
      return Fail("no start-up window", monitor.Id());
    opening.steps.emplace_back("start-up window painted", MsSince(start));
    if (!Await([&] { return !IsWindow(logo) || !IsWindowVisible(logo); }))
      return Fail("the start-up window stayed", monitor.Id());
    const double logoGone = MsSince(start);
    opening.steps.emplace_back("start-up window gone", logoGone);
    opening.steps.emplace_back("longest pause before", meter.Longest(0, logoGone).ms);
    // The settings window is asked for when the start-up is over.
    const HWND main = WaitForMainWindow(monitor.Id());
    if (!main || !FollowSettingsWindow(main, meter, start, logoGone, opening))
      return Fail("the settings window did not open", monitor.Id());
    PrintOpening(run, opening);
    openings.push_back(opening);
  }
  std::printf("  (painted, tree filled and figures in are counted from the end of the start-up window,\n"
              "   the longest pause from then on)\n");
  PrintMedians(openings);
  return 0;
}

// The start-up as at log-on without "/S": the start-up window, the first
// pass started, and the watching set up.
int MonitorStartup(int runs) {
  Harness::ScratchFolder program;
  if (!CopyMonitor(program)) return Fail("copy the programs");
  std::printf("The monitor's start-up (times from the process start):\n");
  std::vector<Opening> openings;
  for (int run = 1; run <= runs; ++run) {
    Opening opening;
    opening.load = HostLoadAverage();
    Monitor monitor(program);
    const auto start = Clock::now();
    if (!monitor.Start(L"")) return Fail("start the monitor");
    const HWND application = monitor.WaitForApplicationWindow();
    if (!application) return Fail("no application window", monitor.Id());
    AnswerMeter meter(application, start);
    HWND logo = nullptr;
    if (!Await([&] { return (logo = Harness::FindTopWindow(L"TFRM_Logo", L"", monitor.Id())) && Painted(logo); }))
      return Fail("no start-up window", monitor.Id());
    opening.steps.emplace_back("start-up window painted", MsSince(start));
    if (!Await([&] { return Harness::FindTopWindow(kTrayClass, L"カルモア - 監視中", monitor.Id()) != nullptr; }))
      return Fail("the monitor did not start watching", monitor.Id());
    opening.steps.emplace_back("watching", MsSince(start));
    Sleep(static_cast<DWORD>(kTailMs));
    opening.longest = meter.Longest();
    opening.answers = meter.Answers();
    PrintOpening(run, opening);
    openings.push_back(opening);
  }
  PrintMedians(openings);
  return 0;
}

// The restore wizard as the monitor starts it when it finds this user's
// backup: its first page, with every item's presence tested.
int RestoreWizard(int runs) {
  Harness::ScratchFolder program;
  if (!CopyPrograms(program, {L"Mendaro.exe", L"Restore.exe", L"Karumoa.dll"})) return Fail("copy the programs");
  const std::wstring user = std::wstring(L"D:\\karumoa\\") + kIniName + L"\\";
  for (const wchar_t* folder : {L"DR\\MyDoc\\資料", L"DR\\C\\作業", L"OE\\Outlook Express", L"IE\\Favorites", L"Files"})
    ForceDirectories(user + folder);
  std::printf("The restore wizard's first page (times from the process start):\n");
  std::vector<Opening> openings;
  for (int run = 1; run <= runs; ++run) {
    Opening opening;
    opening.load = HostLoadAverage();
    Harness::ChildProcess wizard;
    const auto start = Clock::now();
    if (!wizard.Start(L"\"" + (program / L"Mendaro.exe") + L"\"", program.Path())) return Fail("start the wizard");
    HWND application = nullptr;
    Await([&] { return (application = Harness::FindTopWindow(L"TApplication", L"", wizard.Id())) != nullptr; });
    if (!application) return Fail("no application window", wizard.Id());
    AnswerMeter meter(application, start);
    HWND window = nullptr;
    if (!Await([&] { return (window = Harness::FindTopWindow(L"TFRM_Main", L"カルモア ウィザード", wizard.Id())) && Painted(window); }))
      return Fail("the wizard's page was not painted", wizard.Id());
    opening.steps.emplace_back("first page painted", MsSince(start));
    Sleep(static_cast<DWORD>(kTailMs));
    opening.longest = meter.Longest();
    opening.answers = meter.Answers();
    PrintOpening(run, opening);
    openings.push_back(opening);
    meter.Stop();
    PostMessageW(window, WM_CLOSE, 0, 0);
    if (!wizard.Wait(30000)) return Fail("the wizard did not close", wizard.Id());
  }
  PrintMedians(openings);
  return 0;
}

HWND VisibleChild(HWND parent, std::wstring_view cls, std::wstring_view text) {
  const HWND child = Harness::FindChildWindow(parent, cls, text);
  return child && IsWindowVisible(child) ? child : nullptr;
}

// Answers the wizard's next message box with the button id.
bool AnswerBox(DWORD processId, int id) {
  const HWND box = Harness::WaitForDialog(L"カルモア 復元ウィザード", 60000, processId);
  if (!box) return false;
  PostMessageW(box, WM_COMMAND, id, 0);
  return Await([&] { return !IsWindow(box); });
}

// One restore of My Documents by the wizard, as after a reinstallation: the
// backup disk holds the user backup folder (the script made it); the wizard
// is started as the optimizer starts it ("/MAIN": My Documents and the
// specified folders ticked, and only My Documents has a backup), Next and
// はい are pressed, and the run is timed until 終了しました。 with the longest
// pause of the wizard's thread meanwhile.
int RestoreRun(const std::wstring& backupDisk) {
  Harness::ScratchFolder program;
  if (!CopyPrograms(program, {L"Mendaro.exe", L"Restore.exe", L"Karumoa.dll"})) return Fail("copy the programs");
  Harness::MapDrive(L'D', backupDisk);
  Harness::ChildProcess wizard;
  if (!wizard.Start(L"\"" + (program / L"Mendaro.exe") + L"\" /MAIN", program.Path())) return Fail("start the wizard");
  HWND window = nullptr;
  if (!Await([&] { return (window = Harness::FindTopWindow(L"TFRM_Main", L"カルモア ウィザード", wizard.Id())) && Painted(window); }))
    return Fail("the wizard's page was not painted", wizard.Id());
  const HWND application = Harness::FindTopWindow(L"TApplication", L"", wizard.Id());
  const HWND next = VisibleChild(window, L"Button", L"次へ >(&N)");
  if (!application || !next) return Fail("no wizard to drive", wizard.Id());
  PostMessageW(next, BM_CLICK, 0, 0);
  const HWND box = Harness::WaitForDialog(L"カルモア 復元ウィザード", 60000, wizard.Id());
  if (!box) return Fail("no question before the restore", wizard.Id());
  const std::string load = HostLoadAverage();
  const auto start = Clock::now();
  AnswerMeter meter(application, start);
  PostMessageW(box, WM_COMMAND, IDYES, 0);
  if (!Await([&] { return VisibleChild(window, L"Static", L"終了しました。") != nullptr; }))
    return Fail("the restore did not end", wizard.Id());
  const double ms = MsSince(start);
  const AnswerMeter::Pause longest = meter.Longest();
  const std::vector<std::vector<std::wstring>> rows = Harness::ListViewRows(VisibleChild(window, WC_LISTVIEWW, L""));
  meter.Stop();
  std::printf("restore by the wizard: %.3f s, longest pause %.0f ms (load %s); items:", ms / 1000, longest.ms, load.c_str());
  for (const auto& row : rows) std::printf(" %s %s", Utf8(row.at(0)).c_str(), Utf8(row.size() > 1 ? row[1] : L"").c_str());
  std::printf("\n");
  PostMessageW(VisibleChild(window, L"Button", L"完了(&E)"), BM_CLICK, 0, 0);
  AnswerBox(wizard.Id(), IDNO);
  if (!wizard.Wait(30000)) return Fail("the wizard did not close", wizard.Id());
  return rows.size() == 1 && rows[0].size() > 1 && rows[0][1] == L"完了" ? 0 : Fail("the item did not succeed");
}

// Every file below folder whose name holds part, by a walk of the folders:
// what finding a file in the backup costs without an index.
size_t WalkForName(const std::wstring& folder, const std::wstring& part) {
  size_t found = 0;
  WIN32_FIND_DATAW data;
  const HANDLE find = FindFirstFileW((folder + L"\\*").c_str(), &data);
  if (find == INVALID_HANDLE_VALUE) return 0;
  do {
    const std::wstring name = data.cFileName;
    if (name == L"." || name == L"..") continue;
    if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) found += WalkForName(folder + L"\\" + name, part);
    else if (name.find(part) != std::wstring::npos) ++found;
  } while (FindNextFileW(find, &data));
  FindClose(find);
  return found;
}

size_t ListFolder(const std::wstring& folder) {
  size_t count = 0;
  WIN32_FIND_DATAW data;
  const HANDLE find = FindFirstFileW((folder + L"\\*").c_str(), &data);
  if (find == INVALID_HANDLE_VALUE) return 0;
  do ++count;
  while (FindNextFileW(find, &data));
  FindClose(find);
  return count;
}

LRESULT RowCount(HWND list) { return Ask(list, LVM_GETITEMCOUNT); }

// Types text into the search box and waits until the list shows rows rows:
// the time of the answer.
double SearchFor(HWND search, HWND list, const wchar_t* text, LRESULT rows) {
  const auto asked = Clock::now();
  DWORD_PTR result = 0;
  SendMessageTimeoutW(search, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text), SMTO_NORMAL, kLimitMs, &result);
  if (!Await([&] { return RowCount(list) == rows; })) return -1;
  return MsSince(asked);
}

// The file browser over the backup of the large My Documents (the script
// links DISK's DR\MyDoc to it): RUNS times, the time until the backup is
// indexed (the tree shows its places), until one folder of 100 files is
// listed, and until a search typed into the box is answered (11 files; and
// one matching every file, of which the first 1,000 are shown), with the
// longest pause of the window's thread; beside them in the same run the
// floors: one listing of that folder, and a walk of the whole backup for the
// same name without an index.
int Browse(const std::wstring& backupDisk, int runs) {
  Harness::ScratchFolder program;
  if (!CopyPrograms(program, {L"Restore.exe", L"Karumoa.dll"})) return Fail("copy the programs");
  Harness::MapDrive(L'D', backupDisk);
  const std::wstring mirror = std::wstring(L"D:\\karumoa\\") + kIniName + L"\\DR\\MyDoc";
  std::printf("The window ファイルの復元 over a backup of 100,000 files in 1,000 folders:\n");
  std::vector<Opening> openings;
  for (int run = 1; run <= runs; ++run) {
    Opening opening;
    opening.load = HostLoadAverage();
    Harness::ChildProcess browser;
    const auto start = Clock::now();
    if (!browser.Start(L"\"" + (program / L"Restore.exe") + L"\" /BROWSE", program.Path())) return Fail("start the browser");
    HWND application = nullptr;
    Await([&] { return (application = Harness::FindTopWindow(L"TApplication", L"", browser.Id())) != nullptr; });
    if (!application) return Fail("no application window", browser.Id());
    AnswerMeter meter(application, start);
    HWND window = nullptr;
    if (!Await([&] { return (window = Harness::FindTopWindow(L"TFRM_FileRestore", L"ファイルの復元", browser.Id())) && Painted(window); }))
      return Fail("the window was not painted", browser.Id());
    opening.steps.emplace_back("painted", MsSince(start));
    const HWND tree = Harness::FindChildWindow(window, WC_TREEVIEWW, L"");
    const HWND search = Harness::FindChildWindow(window, L"Edit", L"");
    const HWND list = FindWindowExW(window, nullptr, WC_LISTVIEWW, nullptr);
    if (!tree || !search || !list) return Fail("no tree, search box or list", browser.Id());
    if (!Await([&] { return Ask(tree, TVM_GETCOUNT) > 0; })) return Fail("no places", browser.Id());
    opening.steps.emplace_back("indexed", MsSince(start));

    // マイドキュメント opened, and one of its folders (another each run) chosen.
    const auto root = reinterpret_cast<LPARAM>(SendMessageW(tree, TVM_GETNEXTITEM, TVGN_ROOT, 0));
    SendMessageW(tree, TVM_EXPAND, TVE_EXPAND, root);
    auto folder = reinterpret_cast<LPARAM>(SendMessageW(tree, TVM_GETNEXTITEM, TVGN_CHILD, root));
    for (int i = 0; i < run * 37 && folder; ++i)
      folder = reinterpret_cast<LPARAM>(SendMessageW(tree, TVM_GETNEXTITEM, TVGN_NEXT, folder));
    if (!folder) return Fail("no folder in マイドキュメント", browser.Id());
    const auto asked = Clock::now();
    SendMessageW(tree, TVM_SELECTITEM, TVGN_CARET, folder);
    if (!Await([&] { return RowCount(list) == 100; })) return Fail("the folder was not listed", browser.Id());
    opening.steps.emplace_back("folder listed", MsSince(asked));

    const double few = SearchFor(search, list, L"文書9999", 11);
    const double all = SearchFor(search, list, L"文書", 1000);
    if (few < 0 || all < 0) return Fail("a search was not answered", browser.Id());
    opening.steps.emplace_back("search (11 found)", few);
    opening.steps.emplace_back("search (all, 1,000 shown)", all);
    Sleep(static_cast<DWORD>(kTailMs));
    opening.longest = meter.Longest();
    opening.answers = meter.Answers();
    meter.Stop();

    auto floorStart = Clock::now();
    if (ListFolder(mirror + L"\\資料500") != 102) return Fail("the floor's folder is not there");
    opening.steps.emplace_back("floor: one listing", MsSince(floorStart));
    floorStart = Clock::now();
    if (WalkForName(mirror, L"文書9999") != 11) return Fail("the floor's walk did not find the files");
    opening.steps.emplace_back("floor: walk for a name", MsSince(floorStart));
    PrintOpening(run, opening);
    openings.push_back(opening);
    PostMessageW(window, WM_CLOSE, 0, 0);
    if (!browser.Wait(30000)) return Fail("the browser did not close", browser.Id());
  }
  PrintMedians(openings);
  return 0;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc < 3) return Fail("usage: OpeningBench settings|setup|monitor|restore MYDOCUMENTS [RUNS] | restore-run MYDOCUMENTS BACKUPDISK");
  const std::wstring what = argv[1];
  Harness::ScratchFolder appData;
  PrepareUser(argv[2], appData.Path());
  if (what == L"browse") {
    const int status = argc > 3 ? Browse(argv[3], argc > 4 ? std::max(1, _wtoi(argv[4])) : 5) : Fail("no backup disk");
    ForgetUser();
    return status;
  }
  if (what == L"restore-run") {
    const int status = argc > 3 ? RestoreRun(argv[3]) : Fail("no backup disk");
    ForgetUser();
    return status;
  }
  const int runs = argc > 3 ? std::max(1, _wtoi(argv[3])) : 5;
  std::printf("My Documents %s, a mail store of %d folders (load average %s)\n", Utf8(argv[2]).c_str(), kBenchMailFolders,
              HostLoadAverage().c_str());
  int status = 2;
  if (what == L"settings") status = SettingsFromTray(runs);
  else if (what == L"setup") status = SettingsAtSetup(runs);
  else if (what == L"monitor") status = MonitorStartup(runs);
  else if (what == L"restore") status = RestoreWizard(runs);
  else Fail("unknown measurement");
  ForgetUser();
  return status;
}
