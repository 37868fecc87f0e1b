#pragma once
// What the demonstration sees of a running monitor from outside: the tray
// hint (the title of its hidden "UiTrayIcon" window) and whether a copy
// worker runs. Every wait has a time-out; nothing here blocks for good.
#include <windows.h>

#include <functional>
#include <string>
#include <vector>

namespace MonitorProbe {

// The tray hint, or empty while the monitor has no tray window.
std::wstring TrayHint();

// A copy worker is under way: its "Transfer" window or its process exists.
// The process is looked for too, because a worker just started has no
// window yet.
bool WorkerRunning();

// The successive distinct tray hints seen while sampling.
class HintLog {
 public:
  void Sample();
  const std::vector<std::wstring>& Hints() const { return hints_; }
  bool Contains(std::wstring_view part) const;

 private:
  std::vector<std::wstring> hints_;
};

// Polls condition() every stepMs, sampling the hints into log when given.
// False when timeoutMs passed first.
bool WaitFor(DWORD timeoutMs, DWORD stepMs, const std::function<bool()>& condition, HintLog* log = nullptr);

// Waits until the monitor is watching with no worker running, and has been
// for quietMs: the spool folder's own change notice may start one more,
// empty pass just after a pass ends.
bool WaitForPassEnd(DWORD timeoutMs, DWORD quietMs, HintLog* log = nullptr);

}  // namespace MonitorProbe
