#pragma once
// The processor load in percent (0–100): the share of non-idle processor time
// since the previous reading.
#include <cstdint>
#include <functional>
#include <optional>

class ProcessorLoad {
 public:
  virtual ~ProcessorLoad() = default;
  virtual int Percent() = 0;
};

// Processor times summed over all processors since start-up, in 100 ns units.
// As the system counts them, kernel time includes the idle time.
struct ProcessorTimes {
  std::uint64_t idle = 0;
  std::uint64_t kernel = 0;
  std::uint64_t user = 0;
};

// The system's times (GetSystemTimes); nullopt when they cannot be read.
std::optional<ProcessorTimes> ReadSystemTimes();
// The same with this process's own processor time counted as idle: the load
// of everything else, for work that gives way to others but not to itself.
std::optional<ProcessorTimes> ReadSystemTimesBesidesThisProcess();
// The times as a reading of `system` with `own` (a process's kernel and user
// time, in the same units) counted as idle.
ProcessorTimes LeaveOut(const ProcessorTimes& system, std::uint64_t own);

// The machine's load. The first reading measures since construction. When the
// times cannot be read the reading is 0 (nothing is held back for an unknown
// load) and the next one measures from the last good times.
class SystemProcessorLoad : public ProcessorLoad {
 public:
  using TimesSource = std::function<std::optional<ProcessorTimes>()>;
  explicit SystemProcessorLoad(TimesSource source = ReadSystemTimes);
  int Percent() override;

 private:
  TimesSource source_;
  std::optional<ProcessorTimes> previous_;
};

// A load set from outside, standing in for the machine's in tests of what
// depends on the load.
class FixedProcessorLoad : public ProcessorLoad {
 public:
  explicit FixedProcessorLoad(int percent) : percent_(percent) {}
  int Percent() override { return percent_; }
  void Set(int percent) { percent_ = percent; }

 private:
  int percent_;
};
