#pragma once
// The suite's processor-load test: the machine counts as busy above
// kBusyLoadPercent. The monitor asks it before it lets the copy worker
// start (option "CPU"), the worker's verify pass while it reads.
//
// In test builds (KARUMOA_TEST_HOOKS, see README.md) the string value
// "CPULoad" of the support library's per-user key, a whole number from 0 to
// 100, stands in for the machine's load while it is there, so tests set the
// load from outside while the programs run.
#include <optional>
#include <string_view>

#include "ProcessorLoad.h"

inline constexpr int kBusyLoadPercent = 80;

inline bool IsBusyLoad(int percent) { return percent > kBusyLoadPercent; }

class MachineLoad : public ProcessorLoad {
 public:
  // source: the machine's times as the caller counts them (a program that
  // must not hold itself back leaves its own share out).
  explicit MachineLoad(SystemProcessorLoad::TimesSource source = ReadSystemTimes);
  int Percent() override;

 private:
  SystemProcessorLoad system_;
};

// The hook's value as a load; nullopt for anything but a whole number 0-100.
std::optional<int> ParseLoadOverride(std::wstring_view text);
