/*
 * Reads the monitor's state by polling window titles and the process list, and keeps nothing
 * between calls except in a caller's HintLog. WaitForPassEnd supplies a condition to WaitFor,
 * which samples the log before each test, so even a wait that succeeds at once has sampled.
 */
#include "MonitorProbe.h"

#include <tlhelp32.h>

#include "InstanceNames.h"
#include "ProgramNames.h"
#include "ScopedHandle.h"
#include "Text.h"
#include "tray/TrayStatus.h"

namespace MonitorProbe {

namespace {

constexpr wchar_t kTrayClass[] = L"UiTrayIcon";

bool WorkerProcessExists() {
  ScopedHandle snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
  if (!snapshot) return false;
  PROCESSENTRY32W entry{};
  // Process32FirstW fails unless dwSize is set beforehand.
  entry.dwSize = sizeof entry;
  for (BOOL more = Process32FirstW(snapshot.Get(), &entry); more; more = Process32NextW(snapshot.Get(), &entry))
    if (SameText(entry.szExeFile, kTransferProgram)) return true;
  return false;
}

}  // namespace

std::wstring TrayHint() {
  const HWND tray = FindWindowW(kTrayClass, nullptr);
  if (!tray) return L"";
  wchar_t hint[256] = {};
  GetWindowTextW(tray, hint, 256);
  return hint;
}

bool WorkerRunning() { return FindWindowW(kWorkerWindowClass, kWorkerWindowTitle) != nullptr || WorkerProcessExists(); }

void HintLog::Sample() {
  std::wstring hint = TrayHint();
  // Only neighbouring repeats are dropped: A, A, B, A is kept as A, B, A.
  if (!hint.empty() && (hints_.empty() || hints_.back() != hint)) hints_.push_back(std::move(hint));
}

bool HintLog::Contains(std::wstring_view part) const {
  for (const std::wstring& hint : hints_)
    if (hint.find(part) != std::wstring::npos) return true;
  return false;
}

bool WaitFor(DWORD timeoutMs, DWORD stepMs, const std::function<bool()>& condition, HintLog* log) {
  const ULONGLONG deadline = GetTickCount64() + timeoutMs;
  for (;;) {
    if (log) log->Sample();
    if (condition()) return true;
    // Checked after the condition, so a time-out of 0 still tests once.
    if (GetTickCount64() >= deadline) return false;
    Sleep(stepMs);
  }
}

bool WaitForPassEnd(DWORD timeoutMs, DWORD quietMs, HintLog* log) {
  ULONGLONG quietSince = 0;
  return WaitFor(timeoutMs, 20, [&] {
    const bool idle = TrayHint() == kHintMonitoring && !WorkerRunning();
    if (!idle) {
      // Any busy poll restarts the count: with quietMs 500, idle at 1000, busy at 1200 and idle
      // again at 1300 succeeds from 1800.
      quietSince = 0;
      return false;
    }
    const ULONGLONG now = GetTickCount64();
    if (quietSince == 0) quietSince = now;
    return now - quietSince >= quietMs;
  }, log);
}

}  // namespace MonitorProbe
