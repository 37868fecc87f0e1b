/*
 * Computes processor load from the difference between two readings of running time counters.
 * SystemProcessorLoad keeps the last good reading in previous_, and each Percent call compares a
 * new one with it and then replaces it. The time source can be swapped, for instance for the one
 * that counts this process as idle.
 */
#include "ProcessorLoad.h"

#include <windows.h>

namespace {

std::uint64_t Ticks(const FILETIME& time) {
  return (static_cast<std::uint64_t>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
}

// Rounded to the nearest percent, so that 80.4 is 80 and 80.6 is 81.
int BusyPercent(const ProcessorTimes& from, const ProcessorTimes& to) {
  if (to.idle < from.idle || to.kernel < from.kernel || to.user < from.user) return 0;
  const std::uint64_t idle = to.idle - from.idle;
  const std::uint64_t total = (to.kernel - from.kernel) + (to.user - from.user);
  // Keeps the division from a zero total and the unsigned subtraction from wrapping.
  if (total == 0 || idle >= total) return 0;
  // Adding half the divisor rounds: 806 busy of 1000 gives (161200 + 1000) / 2000 = 81.
  return static_cast<int>(((total - idle) * 200 + total) / (2 * total));
}

}  // namespace

std::optional<ProcessorTimes> ReadSystemTimes() {
  FILETIME idle, kernel, user;
  if (!GetSystemTimes(&idle, &kernel, &user)) return std::nullopt;
  return ProcessorTimes{Ticks(idle), Ticks(kernel), Ticks(user)};
}

ProcessorTimes LeaveOut(const ProcessorTimes& system, std::uint64_t own) {
  ProcessorTimes times = system;
  // Kernel and user stay unchanged, so the total does too, and only the busy share shrinks.
  times.idle += own;
  return times;
}

std::optional<ProcessorTimes> ReadSystemTimesBesidesThisProcess() {
  std::optional<ProcessorTimes> times = ReadSystemTimes();
  FILETIME created, exited, kernel, user;
  if (!times || !GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user)) return times;
  return LeaveOut(*times, Ticks(kernel) + Ticks(user));
}

// source_ is declared before previous_ and so is ready for this first reading.
SystemProcessorLoad::SystemProcessorLoad(TimesSource source) : source_(std::move(source)), previous_(source_()) {}

int SystemProcessorLoad::Percent() {
  const std::optional<ProcessorTimes> now = source_();
  if (!now) return 0;
  const int percent = previous_ ? BusyPercent(*previous_, *now) : 0;
  previous_ = now;
  return percent;
}
