/*
 * Adds up elapsed time and calls per step name: a StepTimer measures its own scope and books the
 * result in the one StepTimes, which writes the table when it is destroyed.
 */
#pragma once
// TEMPORARY instrumentation, not to be committed.
#include <windows.h>
#include <cstdio>
#include <map>
#include <string>
struct StepTimes {
  std::map<std::string, std::pair<double, long>> t;
  ~StepTimes() {
    FILE* f = _wfopen(L"C:\\step-times.txt", L"w");
    if (!f) return;
    for (auto& [k, v] : t) fprintf(f, "%-16s %10.1f ms %8ld calls %8.4f ms/call\n", k.c_str(), v.first, v.second, v.first / v.second);
    fclose(f);
  }
  // Built on first use and destroyed at normal process exit; a process that is terminated writes
  // no table.
  static StepTimes& Get() { static StepTimes s; return s; }
};
struct StepTimer {
  const char* name;
  LARGE_INTEGER start;
  explicit StepTimer(const char* n) : name(n) { QueryPerformanceCounter(&start); }
  // Nested timers each count the inner time.
  ~StepTimer() {
    LARGE_INTEGER end, f;
    QueryPerformanceCounter(&end);
    QueryPerformanceFrequency(&f);
    auto& e = StepTimes::Get().t[name];
    e.first += double(end.QuadPart - start.QuadPart) * 1000.0 / double(f.QuadPart);
    e.second++;
  }
};
#define STEP(n) StepTimer step_timer_##__LINE__(n)
