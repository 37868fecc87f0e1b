#pragma once
// The processor load that the monitor's worker-start gate reads: the
// machine's. In test builds (KARUMOA_TEST_HOOKS, see README.md) the string
// value "CPULoad" of the support library's per-user key, a whole number from
// 0 to 100, stands in for it while it is there, so tests of the gate can set
// the load from outside while the monitor runs.
#include <optional>
#include <string_view>

#include "ProcessorLoad.h"

class MonitorCpuLoad : public ProcessorLoad {
 public:
  int Percent() override;

 private:
  SystemProcessorLoad system_;
};

// The hook's value as a load; nullopt for anything but a whole number 0-100.
std::optional<int> ParseLoadOverride(std::wstring_view text);
