// How the setup wizard answers while its usage analysis measures a large My
// Documents (bench/wizard-analysis.sh). It starts Plandor.exe from a scratch
// program folder, walks its automatic run and, from the press of Next until
// the analysis has chosen a page, sends the window an empty message every few
// milliseconds and times each answer: the longest wait is the longest time the
// window did not answer (its animation and status line stood still and
// キャンセル would not have been taken). The status texts seen on the way show
// the status line moving. A second run presses キャンセル while My Documents is
// being measured and times the wizard's end.
//
//   wizard_bench.exe MYDOCUMENTS PROGRAMFOLDER
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "AnsiText.h"
#include "FileSystem.h"
#include "IniFile.h"
#include "KarumoaCommon.h"
#include "PathText.h"
#include "RegKey.h"
#include "RegistryNames.h"
#include "ScopedHandle.h"
#include "SetupWizardDriver.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr DWORD kPageMs = 600000;
constexpr wchar_t kNext[] = L"次へ >(&N)";
constexpr wchar_t kCancel[] = L"キャンセル";
constexpr wchar_t kMeasuring[] = L"の容量を算出";

void Print(const std::wstring& text) {
  const std::wstring line = text + L"\n";
  const int size = WideCharToMultiByte(CP_UTF8, 0, line.data(), static_cast<int>(line.size()), nullptr, 0, nullptr, nullptr);
  std::string utf8(static_cast<size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, line.data(), static_cast<int>(line.size()), utf8.data(), size, nullptr, nullptr);
  fwrite(utf8.data(), 1, utf8.size(), stdout);
  fflush(stdout);
}

// A user of this prefix as the support library sees them: My Documents where
// the benchmark made it, nothing else to measure, a data folder of its own
// without a settings file, and D: as the backup disk with all of its room
// allowed.
bool PrepareUser(const std::wstring& myDocuments, const std::wstring& programFolder) {
  const std::wstring scratch = L"C:\\wizbench\\";
  const std::wstring empty = scratch + L"empty";
  ForceDirectories(empty);
  RegKey maker;
  if (!maker.Create(HKEY_CURRENT_USER, kProductKey)) {
    Print(L"cannot write the support library's values");
    return false;
  }
  const std::pair<const wchar_t*, std::wstring> values[] = {
      {L"INIFName", L"wizbench"}, {L"AppData", scratch + L"data"}, {L"MyDoc", myDocuments},
      {L"Favorites", empty},      {L"History", empty},              {L"Cookies", empty},
      {L"OutlookExpress", L""},   {L"AddressBook", L""},            {L"BackupShare", L"100"}};
  for (const auto& [name, value] : values) maker.WriteString(name, value);
  DeleteFileW(GetSettingsFileName().c_str());
  IniFile install(programFolder + L"install.ini");
  install.WriteString(L"Main", L"BackupFolder", L"D:\\");
  install.UpdateFile();
  return true;
}

double MillisecondsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

std::wstring Ms(double ms) {
  wchar_t text[32] = {};
  swprintf(text, 32, L"%.0f ms", ms);
  return text;
}

class Wizard {
 public:
  explicit Wizard(const std::wstring& programFolder) {
    std::wstring command = L"\"" + programFolder + L"Plandor.exe\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info{};
    if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, programFolder.c_str(), &startup,
                        &info))
      return;
    CloseHandle(info.hThread);
    process_.Reset(info.hProcess);
    driver_ = SetupWizardDriver(info.dwProcessId);
  }
  ~Wizard() {
    if (process_ && WaitForSingleObject(process_.Get(), 0) != WAIT_OBJECT_0) TerminateProcess(process_.Get(), 1);
  }

  bool Ready() { return process_ && driver_.WaitForWindow(60000) && driver_.WaitForPage(L"W0", 60000); }
  SetupWizardDriver& Driver() { return driver_; }
  HANDLE Process() const { return process_.Get(); }

 private:
  ScopedHandle process_;
  SetupWizardDriver driver_;
};

// The page's status line: the label that names what is measured.
std::wstring Status(const SetupWizardDriver& driver) {
  const std::vector<std::wstring> labels = driver.Labels();
  return labels.size() > 1 ? labels[1] : L"";
}

int MeasureGaps(const std::wstring& programFolder) {
  Wizard wizard(programFolder);
  if (!wizard.Ready()) {
    Print(L"the wizard did not show its first page");
    return 1;
  }
  SetupWizardDriver& driver = wizard.Driver();
  const auto start = Clock::now();
  driver.Press(kNext);

  std::vector<double> answers;
  std::vector<std::wstring> statuses;
  double longest = 0;
  std::wstring longestDuring;
  for (;;) {
    // The analysis ends by showing the page it chose.
    const std::wstring page = driver.Page();
    if (page == L"W7" || page == L"W9" || page == L"W11") break;
    if (MillisecondsSince(start) > kPageMs) {
      Print(L"the analysis did not end within " + Ms(kPageMs));
      return 1;
    }
    const std::wstring status = Status(driver);
    if (!status.empty() && (statuses.empty() || statuses.back() != status)) statuses.push_back(status);
    const auto sent = Clock::now();
    DWORD_PTR result = 0;
    SendMessageTimeoutW(driver.Window(), WM_NULL, 0, 0, SMTO_NORMAL, 60000, &result);
    const double answer = MillisecondsSince(sent);
    answers.push_back(answer);
    if (answer > longest) {
      longest = answer;
      longestDuring = status;
    }
    Sleep(5);
  }
  const double total = MillisecondsSince(start);
  std::sort(answers.begin(), answers.end());
  const double median = answers.empty() ? 0 : answers[answers.size() / 2];
  const double p99 = answers.empty() ? 0 : answers[answers.size() * 99 / 100];

  Print(L"  analysis, from Next to the chosen page (" + driver.Page() + L"): " + Ms(total));
  Print(L"  the window answered " + std::to_wstring(answers.size()) + L" times; median " + Ms(median) + L", 99th " +
        Ms(p99) + L", longest " + Ms(longest));
  Print(L"  the longest wait came during: " + (longestDuring.empty() ? L"(the page change)" : longestDuring));
  Print(L"  status line, as it changed:");
  for (const std::wstring& status : statuses) Print(L"    " + status);
  // On the last page the wizard shows its notices first; then nothing is written.
  for (const wchar_t* notice : {L"TFRM_UserDicInfo", L"TFRM_Confirm"})
    if (const HWND box = driver.WaitForDialog(notice, 5000)) SetupWizardDriver::PressIn(box, L"OK");
  driver.Press(kCancel);
  WaitForSingleObject(wizard.Process(), 30000);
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
  const std::wstring measuringMyDocuments = myDocuments + L"\\" + kMeasuring;
  if (!WaitFor(kPageMs, [&] { return Status(driver) == measuringMyDocuments; })) {
    Print(L"My Documents was never measured; status: " + Status(driver));
    return 1;
  }
  Sleep(200);  // well inside the measurement
  const auto pressed = Clock::now();
  driver.Press(kCancel, 0);
  WaitFor(kPageMs, [&] { return !driver.Open(); });
  const double hidden = MillisecondsSince(pressed);
  const bool ended = WaitForSingleObject(wizard.Process(), kPageMs) == WAIT_OBJECT_0;
  const double gone = MillisecondsSince(pressed);
  Print(L"  キャンセル pressed while measuring My Documents: window gone after " + Ms(hidden) + L", process ended after " +
        (ended ? Ms(gone) : std::wstring(L"(not within the time-out)")));
  return ended ? 0 : 1;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc < 3) {
    Print(L"usage: wizard_bench MYDOCUMENTS PROGRAMFOLDER");
    return 2;
  }
  const std::wstring myDocuments = argv[1];
  const std::wstring programFolder = IncludeTrailingBackslash(argv[2]);
  if (!PrepareUser(myDocuments, programFolder)) return 1;
  Print(L"Setup wizard, automatic run over a My Documents at " + myDocuments + L":");
  int status = MeasureGaps(programFolder);
  status |= MeasureCancel(programFolder, myDocuments);
  return status;
}
