// Measures the MemMapEvt channel between two processes, for bench/channel-bench.sh:
//   ChannelLatency.exe [round trips] [idle seconds]
// Starts ChannelPeer.exe, times round trips (post, the peer wakes and
// answers, this process wakes), then idles with the channel active and
// reports the processor time it used meanwhile.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "FileSystem.h"
#include "MemoryMap.h"

namespace {

// Seconds from an arbitrary origin, so only differences between two calls mean anything.
double Now() {
  LARGE_INTEGER count, frequency;
  QueryPerformanceCounter(&count);
  QueryPerformanceFrequency(&frequency);
  return static_cast<double>(count.QuadPart) / static_cast<double>(frequency.QuadPart);
}

// Kernel plus user time of this process alone, without the peer's. FILETIME counts units of 100
// ns, so 10000000 of them make one second.
double CpuSeconds() {
  FILETIME created, exited, kernel, user;
  GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user);
  const auto seconds = [](const FILETIME& t) {
    return static_cast<double>((static_cast<unsigned long long>(t.dwHighDateTime) << 32) | t.dwLowDateTime) / 1e7;
  };
  return seconds(kernel) + seconds(user);
}

// Runs this thread's messages until done() or the time-out; false on time-out.
template <typename Done>
bool Pump(double timeoutSeconds, Done done) {
  const double deadline = Now() + timeoutSeconds;
  MSG msg;
  while (!done()) {
    const double left = deadline - Now();
    if (left <= 0) return false;
    // The added millisecond keeps a short remainder from becoming a zero wait that spins: 0.0004 s
    // gives 0 + 1. The queue is then drained completely, because this wait does not wake for
    // messages that were already seen.
    MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(left * 1000) + 1, QS_ALLINPUT);
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
  }
  return true;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  const int trips = argc > 1 ? _wtoi(argv[1]) : 200;
  const int idleSeconds = argc > 2 ? _wtoi(argv[2]) : 5;
  // The process id keeps simultaneous runs apart, in the map name as well as in the report file.
  const std::wstring name = L"KarumoaChannelBench-" + std::to_wstring(GetCurrentProcessId());
  wchar_t temp[MAX_PATH];
  GetTempPathW(MAX_PATH, temp);
  const std::wstring report = std::wstring(temp) + name + L".txt";

  MemMapEvt channel;
  channel.SetMapName(name);
  int lastSlot = -1;
  std::wstring lastText;
  channel.SetOnUpdate([&](int slot) {
    lastSlot = slot;
    lastText = channel.Text();
  });
  // Activation comes before the peer starts, so its "ready" finds this side listening.
  if (!channel.Activate()) return 2;

  // The quotes allow blanks in the paths. CreateProcessW may write into the command line, hence
  // the mutable buffer.
  std::wstring command = L"\"" + ProgramFolder() + L"ChannelPeer.exe\" " + name + L" \"" + report + L"\"";
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION peer{};
  if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &peer)) return 3;
  if (!Pump(30, [&] { return lastSlot >= 0; })) return 4;
  const int peerSlot = lastSlot;

  std::vector<double> ms;
  const double cpuTrips = CpuSeconds();
  for (int i = 0; i < trips; ++i) {
    // The trip number makes each answer unique, so the text of an earlier trip cannot end the
    // wait.
    const std::wstring pong = L"pong " + std::to_wstring(peerSlot) + L" " + std::to_wstring(i);
    const double start = Now();
    channel.Post(L"ping " + std::to_wstring(peerSlot) + L" " + std::to_wstring(i));
    if (!Pump(5, [&] { return lastText == pong; })) return 5;
    ms.push_back((Now() - start) * 1000);
  }
  std::sort(ms.begin(), ms.end());
  // The sorted list is read by position: 200 trips take the median from index 100 and the
  // percentile from index 190.
  std::printf("round trips: %d, median %.2f ms, 95th percentile %.2f ms, max %.2f ms (%.1f ms of processor time)\n",
              trips, ms[ms.size() / 2], ms[ms.size() * 95 / 100], ms.back(), (CpuSeconds() - cpuTrips) * 1000);

  const double cpuBefore = CpuSeconds();
  // The condition is never true, so Pump serves messages for the full idle time.
  Pump(idleSeconds, [] { return false; });
  std::printf("idle for %d s with the channel active: %.1f ms of processor time\n", idleSeconds,
              (CpuSeconds() - cpuBefore) * 1000);

  channel.Post(L"quit");
  // The peer writes the report file, so it gets up to 5 s to end before the file is deleted.
  WaitForSingleObject(peer.hProcess, 5000);
  CloseHandle(peer.hProcess);
  CloseHandle(peer.hThread);
  DeleteFileW(report.c_str());
  return 0;
}
