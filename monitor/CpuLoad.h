#pragma once
// The processor load that the monitor's worker-start gate reads.
//
// Test hook: while the support library's per-user key
// (HKEY_CURRENT_USER\Software\Quorvane Inc.\karumoa) holds the string value
// "CPULoad" with a whole number from 0 to 100, that number is the load. Tests
// of the gate set it from outside while the monitor runs; without the value
// the machine's load is measured.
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
