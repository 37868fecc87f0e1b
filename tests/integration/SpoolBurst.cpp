// Cost of a burst of changes in one watched folder, for bench/spool-bench.sh:
//   SpoolBurst.exe [changes per burst] [bursts]
// Prepares a user (scratch AppData, D: as the backup disk, the folder
// E:\burst protected, no check timer, no immediate backup), starts
// karumoa.exe from a scratch program folder whose Transfer.exe is the
// worker stand-in (it runs once, at the end of start-up), waits until the
// monitor watches, then makes each burst (files written and rewritten at
// the top of the folder) and reports the monitor's processor time for it,
// the spool entries it left, and the monitor's handles and memory.
#include <windows.h>
#include <psapi.h>

#include <cstdio>
#include <string>

#include "AnsiText.h"
#include "DirectoryEnumerator.h"
#include "FileSystem.h"
#include "IniFile.h"
#include "KarumoaCommon.h"
#include "MonitorTesting.h"
#include "SpoolEntry.h"
#include "TestSupport.h"

namespace {

constexpr wchar_t kIniName[] = L"burst";
constexpr wchar_t kFolder[] = L"E:\\burst";

struct Sample {
  double cpuSeconds = 0;
  DWORD handles = 0;
  SIZE_T privateBytes = 0;
  SIZE_T workingSet = 0;
};

Sample Measure(HANDLE process) {
  Sample s;
  FILETIME created, exited, kernel, user;
  if (GetProcessTimes(process, &created, &exited, &kernel, &user)) {
    const auto seconds = [](const FILETIME& t) {
      return static_cast<double>((static_cast<unsigned long long>(t.dwHighDateTime) << 32) | t.dwLowDateTime) / 1e7;
    };
    s.cpuSeconds = seconds(kernel) + seconds(user);
  }
  GetProcessHandleCount(process, &s.handles);
  PROCESS_MEMORY_COUNTERS_EX memory{};
  memory.cb = sizeof memory;
  if (GetProcessMemoryInfo(process, reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&memory), sizeof memory)) {
    s.privateBytes = memory.PrivateUsage;
    s.workingSet = memory.WorkingSetSize;
  }
  return s;
}

// Waits until the monitor has used no processor time for a second.
Sample Settle(HANDLE process) {
  Sample last = Measure(process);
  for (int quiet = 0; quiet < 4;) {
    Sleep(250);
    const Sample now = Measure(process);
    quiet = now.cpuSeconds == last.cpuSeconds ? quiet + 1 : 0;
    last = now;
  }
  return last;
}

// Wine answers 0 for a process's handle count and private bytes: shown as
// "n/a" rather than as a measurement.
std::string Figure(unsigned long long value, unsigned long long unit = 1) {
  return value == 0 ? "n/a" : std::to_string(value / unit);
}

std::string Growth(unsigned long long after, unsigned long long before, unsigned long long unit = 1) {
  if (after == 0 || before == 0) return "n/a";
  const long long change = (static_cast<long long>(after) - static_cast<long long>(before)) / static_cast<long long>(unit);
  char text[32];
  std::snprintf(text, sizeof text, "%+lld", change);
  return text;
}

int CountEntries() {
  int count = 0;
  DirectoryEntry entry;
  for (DirectoryEnumerator list(SpoolFolder(), EntryPattern(kIniName)); list.Next(entry);)
    if (IsEntryOf(entry.name, kIniName)) ++count;
  return count;
}

void ClearEntries() {
  DirectoryEntry entry;
  for (DirectoryEnumerator list(SpoolFolder(), EntryPattern(kIniName)); list.Next(entry);)
    DeleteFileW((SpoolFolder() + entry.name).c_str());
}

double Now() {
  LARGE_INTEGER count, frequency;
  QueryPerformanceCounter(&count);
  QueryPerformanceFrequency(&frequency);
  return static_cast<double>(count.QuadPart) / static_cast<double>(frequency.QuadPart);
}

int Fail(const char* what) {
  std::fprintf(stderr, "SpoolBurst: %s\n", what);
  return 1;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  const int changes = argc > 1 ? _wtoi(argv[1]) : 10000;
  const int bursts = argc > 2 ? _wtoi(argv[2]) : 3;

  Harness::ScratchFolder appData, program;
  Harness::SetMakerValue(L"INIFName", kIniName);
  Harness::SetMakerValue(L"WMID", L"{B0B5C0DE-0000-4000-8000-000000000001}");
  Harness::SetMakerValue(L"BackID", L"{B0B5C0DE-0000-4000-8000-000000000002}");
  Harness::SetMakerValue(L"AppData", appData.Path());
  Harness::SetRegString(HKEY_LOCAL_MACHINE, kInstallKey, L"install", L"Y");
  Harness::ResetDrive(L'D');
  Harness::ResetDrive(L'E');
  ForceDirectories(kFolder);
  ForceDirectories(L"D:\\karumoa");  // a prepared destination: the monitor writes its identity file there
  ForceDirectories(GetDataFolder());
  IniFile settings(GetDataFolder() + kIniName + L".ini");
  settings.SetText(ToAnsi(L"[Main]\r\nBackupFolder=D:\\\r\nTime=0\r\nNow=0\r\nCPU=0\r\n"
                          L"[DRTV]\r\nCount=1\r\nITEM0=T/E:\\burst/作成したファイルのあるフォルダ\r\n"));
  settings.UpdateFile();
  if (!CopyPrograms(program, {L"karumoa.exe", L"Karumoa.dll"})) return Fail("copy");
  if (!CopyStandIns(program, {L"Transfer.exe"})) return Fail("copy the worker stand-in");

  Harness::ChildProcess monitor;
  if (!monitor.Start(L"\"" + (program / L"karumoa.exe") + L"\" /S", program.Path())) return Fail("start");
  if (!Harness::WaitForWindow(kTrayClass, L"カルモア - 監視中", 30000, monitor.Id())) return Fail("not watching");
  // The start-up's worker run takes what start-up spooled.
  if (!Harness::WaitUntil(30000, [&] { return FileExists(program / L"taken\\1.done"); })) return Fail("no worker run");
  ClearEntries();
  const Sample start = Settle(monitor.Handle());
  std::printf("monitor watching: %s handles, %s KB private, %s KB working set\n", Figure(start.handles).c_str(),
              Figure(start.privateBytes, 1024).c_str(), Figure(start.workingSet, 1024).c_str());
  std::printf("%-6s %8s %10s %12s %8s %8s %12s %12s\n", "burst", "changes", "burst s", "monitor CPU s", "entries",
              "handles", "private KB", "working KB");

  Sample before = start;
  for (int b = 1; b <= bursts; ++b) {
    const double began = Now();
    for (int i = 0; i < changes; ++i)
      Harness::WriteFileBytes(std::wstring(kFolder) + L"\\" + std::to_wstring(i % 100) + L".txt",
                              std::to_string(i));
    const double burstSeconds = Now() - began;
    const Sample after = Settle(monitor.Handle());
    std::printf("%-6d %8d %10.2f %12.3f %8d %8s %12s %12s\n", b, changes, burstSeconds,
                after.cpuSeconds - before.cpuSeconds, CountEntries(), Figure(after.handles).c_str(),
                Figure(after.privateBytes, 1024).c_str(), Figure(after.workingSet, 1024).c_str());
    std::fflush(stdout);
    ClearEntries();
    before = Settle(monitor.Handle());
  }
  std::printf("growth over %d bursts: %s handles, %s KB private, %s KB working set\n", bursts,
              Growth(before.handles, start.handles).c_str(), Growth(before.privateBytes, start.privateBytes, 1024).c_str(),
              Growth(before.workingSet, start.workingSet, 1024).c_str());

  const HWND main = WaitForMainWindow(monitor.Id());
  if (main) PostMessageW(main, WM_CLOSE, 0, 0);
  monitor.Wait(10000);
  Harness::SetMakerValue(L"AppData", std::nullopt);
  Harness::SetMakerValue(L"BackID", std::nullopt);
  Harness::DeleteRegValue(HKEY_LOCAL_MACHINE, kInstallKey, L"install");
  return 0;
}
