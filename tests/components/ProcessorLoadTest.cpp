#include "ProcessorLoad.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <deque>
#include <optional>
#include <vector>

namespace {

// Times given in order; the first one is taken at construction.
SystemProcessorLoad::TimesSource Script(std::vector<std::optional<ProcessorTimes>> times) {
  auto queue = std::make_shared<std::deque<std::optional<ProcessorTimes>>>(times.begin(), times.end());
  return [queue] {
    const std::optional<ProcessorTimes> next = queue->front();
    queue->pop_front();
    return next;
  };
}

TEST(ProcessorLoad, ReadsTheShareOfBusyTimeSinceThePreviousReading) {
  using Times = ProcessorTimes;  // {idle, kernel including idle, user}
  const std::optional<Times> unreadable;
  const struct {
    const char* name;
    std::vector<std::optional<Times>> times;  // at construction, then one per reading
    std::vector<int> readings;
  } cases[] = {
      {"half busy since construction", {Times{1000, 3000, 500}, Times{1050, 3080, 520}}, {50}},
      {"idle", {Times{0, 0, 0}, Times{100, 100, 0}}, {0}},
      {"fully busy", {Times{0, 0, 0}, Times{0, 60, 40}}, {100}},
      {"80.4 percent is 80", {Times{0, 0, 0}, Times{196, 500, 500}}, {80}},
      {"80.6 percent is 81", {Times{0, 0, 0}, Times{194, 500, 500}}, {81}},
      {"each reading since the one before", {Times{0, 0, 0}, Times{90, 100, 0}, Times{100, 150, 50}}, {10, 90}},
      {"no time passed", {Times{5, 10, 10}, Times{5, 10, 10}}, {0}},
      {"counters went back", {Times{100, 200, 100}, Times{0, 10, 10}, Times{5, 20, 10}}, {0, 50}},
      {"unreadable, then from the last good times",
       {Times{0, 0, 0}, unreadable, Times{50, 100, 100}}, {0, 75}},
      {"unreadable at construction", {unreadable, Times{0, 0, 0}, Times{25, 50, 50}}, {0, 75}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SystemProcessorLoad load(Script(c.times));
    for (int expected : c.readings) EXPECT_EQ(load.Percent(), expected);
  }
}

// The arithmetic rests on kernel time including idle time, as Windows counts it.
TEST(ProcessorLoad, SystemTimesCountIdleTimeInsideKernelTime) {
  const std::optional<ProcessorTimes> before = ReadSystemTimes();
  ASSERT_TRUE(before);
  Sleep(300);
  const std::optional<ProcessorTimes> after = ReadSystemTimes();
  ASSERT_TRUE(after);
  const std::uint64_t idle = after->idle - before->idle, kernel = after->kernel - before->kernel;
  EXPECT_GT(kernel + (after->user - before->user), 0u);
  EXPECT_LE(idle, kernel);
}

// Work that gives way to others must not give way to itself: its own time
// counts as idle, so its own reading and copying never make the machine look busy.
TEST(ProcessorLoad, ThisProcesssOwnTimeCanBeLeftOut) {
  SystemProcessorLoad load(Script({ProcessorTimes{0, 0, 0}, LeaveOut(ProcessorTimes{0, 60, 40}, 50)}));
  EXPECT_EQ(load.Percent(), 50);

  const auto ownTime = [] {
    FILETIME created, exited, kernel, user;
    GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user);
    return (static_cast<std::uint64_t>(kernel.dwHighDateTime) << 32 | kernel.dwLowDateTime) +
           (static_cast<std::uint64_t>(user.dwHighDateTime) << 32 | user.dwLowDateTime);
  };
  for (const std::uint64_t start = ownTime(); ownTime() - start < 2000000;) {
  }  // 200 ms of our own
  const std::uint64_t own = ownTime();
  const std::optional<ProcessorTimes> all = ReadSystemTimes();
  const std::optional<ProcessorTimes> besides = ReadSystemTimesBesidesThisProcess();
  ASSERT_TRUE(all && besides);
  EXPECT_GE(besides->idle - all->idle, own);
}

}  // namespace
