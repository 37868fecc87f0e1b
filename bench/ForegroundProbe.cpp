// A foreground program as a user feels it: a window that posts itself a
// message and, on each one, the next, for the given seconds. Prints the
// longest gap between two of its messages in milliseconds, the messages a
// second, and its processor share in percent of the wall time: run alone
// and while the copy worker makes a first copy (bench/foreground-bench.sh).
//
//   ForegroundProbe.exe [SECONDS]   (default 10)
#include <windows.h>

#include <cstdio>
#include <cwchar>

namespace {
double Milliseconds(LONGLONG ticks, LONGLONG frequency) { return static_cast<double>(ticks) * 1000.0 / frequency; }
ULONGLONG Hundreds(const FILETIME& time) { return (static_cast<ULONGLONG>(time.dwHighDateTime) << 32) | time.dwLowDateTime; }
}  // namespace

int wmain(int argc, wchar_t** argv) {
  const double seconds = argc > 1 ? wcstod(argv[1], nullptr) : 10.0;
  WNDCLASSW windowClass{};
  windowClass.lpfnWndProc = DefWindowProcW;
  windowClass.hInstance = GetModuleHandleW(nullptr);
  windowClass.lpszClassName = L"ForegroundProbe";
  RegisterClassW(&windowClass);
  const HWND window = CreateWindowW(L"ForegroundProbe", L"ForegroundProbe", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 240,
                                    120, nullptr, nullptr, windowClass.hInstance, nullptr);
  if (!window) return 1;
  SetForegroundWindow(window);

  LARGE_INTEGER frequency, start, last, now;
  QueryPerformanceFrequency(&frequency);
  QueryPerformanceCounter(&start);
  last = start;
  double longest = 0;
  long messages = 0;
  PostMessageW(window, WM_APP, 0, 0);
  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    if (message.message != WM_APP) {
      DispatchMessageW(&message);
      continue;
    }
    QueryPerformanceCounter(&now);
    const double gap = Milliseconds(now.QuadPart - last.QuadPart, frequency.QuadPart);
    if (gap > longest) longest = gap;
    last = now;
    ++messages;
    if (Milliseconds(now.QuadPart - start.QuadPart, frequency.QuadPart) >= seconds * 1000.0) break;
    PostMessageW(window, WM_APP, 0, 0);
  }
  const double wallMs = Milliseconds(now.QuadPart - start.QuadPart, frequency.QuadPart);
  FILETIME created, ended, kernel, user;
  GetProcessTimes(GetCurrentProcess(), &created, &ended, &kernel, &user);
  const double cpuMs = static_cast<double>(Hundreds(kernel) + Hundreds(user)) / 10000.0;
  std::printf("%.1f %.0f %.1f\n", longest, messages * 1000.0 / wallMs, 100.0 * cpuMs / wallMs);
  return 0;
}
