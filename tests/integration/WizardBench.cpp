// How the setup wizard answers while its usage analysis measures a large
// user's data (bench/wizard-analysis.sh). It starts Plandor.exe from a scratch
// program folder, times its first page until it is painted, presses Next on it
// (the automatic run) and times the analysis page until it is painted and
// until the analysis has chosen its page. AnswerMeter times every answer of
// the wizard's thread from its first window to the chosen page: the longest
// is the longest time the window stood still (no animation, no status line,
// no キャンセル); the status line at that moment tells which step it was.
// A second run presses キャンセル while My Documents is being measured and
// times the wizard's end.
//
//   WizardBench.exe MYDOCUMENTS [RUNS]
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "AnswerMeter.h"
#include "BenchUser.h"
#include "FileSystem.h"
#include "IniFile.h"
#include "KarumoaCommon.h"
#include "PathText.h"
#include "RegKey.h"
#include "RegistryNames.h"
#include "ScopedHandle.h"
#include "SetupWizardDriver.h"
#include "TestSupport.h"

namespace {

using Clock = AnswerMeter::Clock;
constexpr DWORD kPageMs = 600000;
constexpr wchar_t kNext[] = L"次へ >(&N)";
constexpr wchar_t kCancel[] = L"キャンセル";
constexpr wchar_t kMeasuring[] = L"の容量を算出";
constexpr wchar_t kStore[] = L"C:\\wizbench\\store";

void Print(const std::wstring& text) {
  std::fputs((Utf8(text) + "\n").c_str(), stdout);
  std::fflush(stdout);
}

std::wstring Ms(double ms) {
  wchar_t text[32] = {};
  swprintf(text, 32, L"%.0f ms", ms);
  return text;
}

// A user of this prefix as the support library sees them: My Documents where
// the benchmark made it, the mail store of 300 folders, a data folder of its
// own without a settings file, and D: as the backup disk with all of its
// room allowed.
bool PrepareUser(const std::wstring& myDocuments, const std::wstring& programFolder) {
  const std::wstring scratch = L"C:\\wizbench\\";
  const std::wstring empty = scratch + L"empty";
  ForceDirectories(empty);
  WriteBenchMailStore(kStore);
  RegKey maker;
  if (!maker.Create(HKEY_CURRENT_USER, kProductKey)) {
    Print(L"cannot write the support library's values");
    return false;
  }
  const std::pair<const wchar_t*, std::wstring> values[] = {
      {L"INIFName", L"wizbench"},   {L"AppData", scratch + L"data"},
      {L"MyDoc", myDocuments},      {L"Favorites", empty},
      {L"History", empty},          {L"Cookies", empty},
      {L"OutlookExpress", kStore},  {L"AddressBook", std::wstring(kStore) + L"\\address.wab"},
      {L"BackupShare", L"100"}};
  for (const auto& [name, value] : values) maker.WriteString(name, value);
  DeleteFileW(GetSettingsFileName().c_str());
  IniFile install(programFolder + L"install.ini");
  install.WriteString(L"Main", L"BackupFolder", L"D:\\");
  install.UpdateFile();
  return true;
}

class Wizard {
 public:
  explicit Wizard(const std::wstring& programFolder) : start_(Clock::now()) {
    if (!process_.Start(L"\"" + programFolder + L"Plandor.exe\"", programFolder)) return;
    driver_ = SetupWizardDriver(process_.Id());
  }

  Clock::time_point Start() const { return start_; }
  // The hidden application window, there from the process's first moments.
  HWND ApplicationWindow() const {
    HWND window = nullptr;
    WaitFor(kPageMs, [&] { return (window = Harness::FindTopWindow(L"TApplication", L"", process_.Id())) != nullptr; });
    return window;
  }
  bool Ready() { return process_.Id() && driver_.WaitForWindow(60000) && driver_.WaitForPage(L"W0", 60000); }
  SetupWizardDriver& Driver() { return driver_; }
  Harness::ChildProcess& Process() { return process_; }

 private:
  Clock::time_point start_;
  Harness::ChildProcess process_;
  SetupWizardDriver driver_;
};

// The page's status line: the label that names what is measured.
std::wstring Status(const SetupWizardDriver& driver) {
  const std::vector<std::wstring> labels = driver.Labels();
  return labels.size() > 1 ? labels[1] : L"";
}

// Waits in steps of a millisecond, doing step meanwhile.
bool Follow(const std::function<bool()>& condition, const std::function<void()>& step = [] {}) {
  const auto start = Clock::now();
  while (!condition()) {
    if (MsSince(start) > kPageMs) return false;
    step();
    Sleep(1);
  }
  return true;
}

struct Run {
  double firstPage = 0;     // from the process start
  double analysisPage = 0;  // from the press of Next
  double chosenPage = 0;    // from the press of Next
  AnswerMeter::Pause start, analysis;
  std::wstring during;      // the status line at the analysis's longest pause
  std::wstring page;
  std::vector<std::wstring> statuses;
};

int MeasureRun(const std::wstring& programFolder, Run& run) {
  Wizard wizard(programFolder);
  const HWND application = wizard.ApplicationWindow();
  if (!application) {
    Print(L"the wizard did not start");
    return 1;
  }
  AnswerMeter meter(application, wizard.Start());
  if (!wizard.Ready() || !Follow([&] { return Painted(wizard.Driver().Window()); })) {
    Print(L"the wizard did not show its first page");
    return 1;
  }
  run.firstPage = MsSince(wizard.Start());
  SetupWizardDriver& driver = wizard.Driver();
  const double pressed = MsSince(wizard.Start());
  run.start = meter.Longest(0, pressed);
  driver.Press(kNext);

  std::vector<std::pair<double, std::wstring>> seen;  // each status with the moment it was first seen
  const auto look = [&] {
    const std::wstring status = Status(driver);
    if (!status.empty() && (seen.empty() || seen.back().second != status)) seen.emplace_back(MsSince(wizard.Start()), status);
  };
  // The analysis page shows at once and stays until the analysis has chosen the next page.
  const bool analysisShown = Follow([&] { return driver.Page() == L"W6" && Painted(driver.Window()); }, look);
  run.analysisPage = MsSince(wizard.Start()) - pressed;
  const bool chosen = analysisShown && Follow([&] {
    run.page = driver.Page();
    return run.page == L"W7" || run.page == L"W9" || run.page == L"W11";
  }, look);
  if (!chosen) {
    Print(L"the analysis did not end within " + Ms(kPageMs));
    return 1;
  }
  run.chosenPage = MsSince(wizard.Start()) - pressed;
  run.analysis = meter.Longest(pressed);
  for (const auto& [at, status] : seen) {
    run.statuses.push_back(status);
    if (at <= run.analysis.atMs) run.during = status;
  }
  meter.Stop();
  // On the last page the wizard shows its notices first; then nothing is written.
  for (const wchar_t* notice : {L"TFRM_UserDicInfo", L"TFRM_Confirm"})
    if (const HWND box = driver.WaitForDialog(notice, 5000)) SetupWizardDriver::PressIn(box, L"OK");
  driver.Press(kCancel);
  wizard.Process().Wait(30000);
  return 0;
}

int MeasureCancel(const std::wstring& programFolder, const std::wstring& myDocuments) {
  Wizard wizard(programFolder);
  if (!wizard.Ready()) {
    Print(L"the wizard did not show its first page");
    return 1;
  }
  SetupWizardDriver& driver = wizard.Driver();
  driver.Press(kNext);
  const std::wstring measuringMyDocuments = IncludeTrailingBackslash(myDocuments) + kMeasuring;
  if (!WaitFor(kPageMs, [&] { return Status(driver) == measuringMyDocuments; })) {
    Print(L"My Documents was never measured; status: " + Status(driver));
    return 1;
  }
  Sleep(200);  // well inside the measurement
  const auto pressed = Clock::now();
  driver.Press(kCancel, 0);
  WaitFor(kPageMs, [&] { return !driver.Open(); });
  const double hidden = MsSince(pressed);
  const bool ended = wizard.Process().Wait(kPageMs).has_value();
  const double gone = MsSince(pressed);
  Print(L"  キャンセル pressed while measuring My Documents: window gone after " + Ms(hidden) + L", process ended after " +
        (ended ? Ms(gone) : std::wstring(L"(not within the time-out)")));
  return ended ? 0 : 1;
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const size_t middle = values.size() / 2;
  return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc < 2) {
    Print(L"usage: WizardBench MYDOCUMENTS [RUNS]");
    return 2;
  }
  const std::wstring myDocuments = argv[1];
  const int runs = argc > 2 ? std::max(1, _wtoi(argv[2])) : 3;
  Harness::ScratchFolder program;
  for (const wchar_t* file : {L"Plandor.exe", L"Karumoa.dll"})
    if (!CopyFileW(Harness::ProgramPath(file).c_str(), (program / file).c_str(), FALSE)) return 1;
  if (!PrepareUser(myDocuments, program.Path())) return 1;
  Print(L"Setup wizard, automatic run over My Documents " + myDocuments + L" and a mail store of " +
        std::to_wstring(kBenchMailFolders) + L" folders:");
  std::vector<Run> measured;
  for (int n = 1; n <= runs; ++n) {
    Run run;
    const std::string load = HostLoadAverage();
    if (MeasureRun(program.Path(), run)) return 1;
    std::printf("  run %d (load %s): first page painted %.0f ms (longest pause %.0f ms); after Next: analysis page "
                "painted %.0f ms, page %s chosen %.0f ms, longest pause %.0f ms during %s\n",
                n, load.c_str(), run.firstPage, run.start.ms, run.analysisPage, Utf8(run.page).c_str(), run.chosenPage,
                run.analysis.ms, Utf8(run.during.empty() ? L"(the page change)" : run.during).c_str());
    measured.push_back(run);
  }
  const auto median = [&](auto field) {
    std::vector<double> values;
    for (const Run& run : measured) values.push_back(field(run));
    return Median(values);
  };
  std::printf("  median of %d: first page painted %.0f ms (longest pause %.0f ms); analysis page painted %.0f ms, "
              "page chosen %.0f ms, longest pause %.0f ms\n",
              runs, median([](const Run& r) { return r.firstPage; }), median([](const Run& r) { return r.start.ms; }),
              median([](const Run& r) { return r.analysisPage; }), median([](const Run& r) { return r.chosenPage; }),
              median([](const Run& r) { return r.analysis.ms; }));
  Print(L"  status line, as it changed (last run):");
  for (const std::wstring& status : measured.back().statuses) Print(L"    " + status);
  return MeasureCancel(program.Path(), myDocuments);
}
