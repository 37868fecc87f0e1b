// The monitor's tray texts, the worker-start gate and the load value tests
// can give it from outside.
#include <gtest/gtest.h>

#include <iterator>
#include <optional>
#include <string>

#include "ChannelStatus.h"
#include "CpuLoad.h"
#include "ProcessorLoad.h"
#include "WorkerGate.h"

namespace {

TEST(ChannelStatusTest, CopyingHintShowsTheNameAfterTheLastBackslash) {
  // A payload without a backslash is shown whole, and one ending in a backslash leaves the name
  // empty. In Shift-JIS the second byte of both 表 and ソ is 0x5C, the backslash, so a bytewise
  // search would cut the third payload in the wrong place.
  const std::pair<const wchar_t*, const wchar_t*> cases[] = {
      {L"c:\\Mail\\Inbox.dbx", L"カルモア - コピー中 Inbox.dbx"},
      {L"アドレス帳を確認中", L"カルモア - コピー中 アドレス帳を確認中"},
      // A copy failure names its path last: the hint shows the file.
      {L"コピー出来ません。E:F1 D:\\表\\ソフト.txt", L"カルモア - コピー中 ソフト.txt"},
      {L"D:\\Work\\", L"カルモア - コピー中 "},
      {L"", L"カルモア - コピー中 "},
  };
  for (const auto& [payload, hint] : cases) EXPECT_EQ(CopyingHint(payload), hint);
}

// The menu offers the opposite of the current state: its caption and image are those of the state
// a click leads to.
TEST(ChannelStatusTest, MonitoringOnAndOff) {
  const TrayStatus on = MonitoringStatus(true);
  EXPECT_STREQ(on.hint, L"カルモア - 監視中");
  EXPECT_EQ(on.image, kTrayMonitoring);
  EXPECT_STREQ(on.menuCaption, L"監視停止");
  EXPECT_EQ(on.menuImage, kTrayStopped);
  const TrayStatus off = MonitoringStatus(false);
  EXPECT_STREQ(off.hint, L"カルモア - 停止中");
  EXPECT_EQ(off.image, kTrayStopped);
  EXPECT_STREQ(off.menuCaption, L"監視開始");
  EXPECT_EQ(off.menuImage, kTrayMonitoring);
}

// Counts its readings: the gate must not read the load with the option off.
class CountingLoad : public ProcessorLoad {
 public:
  explicit CountingLoad(int percent) : percent_(percent) {}
  int Percent() override {
    ++readings;
    return percent_;
  }
  int readings = 0;

 private:
  int percent_;
};

TEST(WorkerGateTest, StartsOnlyWithoutWorkerShutdownOrBusyProcessor) {
  struct Case {
    bool workerRunning;
    bool shutdownPending;
    bool cpuOption;
    int load;
    bool allowed;
    int readings;
  };
  // The limit is inclusive: 80 still allows a start, 81 does not. In the last row the option is
  // on, yet the load is read zero times, because a pending shutdown has to refuse the start first.
  const Case cases[] = {
      {false, false, true, 80, true, 1},
      {false, false, true, 81, false, 1},
      {false, false, true, 0, true, 1},
      {false, false, false, 100, true, 0},
      {true, false, false, 0, false, 0},
      {false, true, false, 0, false, 0},
      {false, true, true, 0, false, 0},
  };
  for (const Case& c : cases) {
    // The index comes from the element's address, which works only while c is a reference into the
    // array.
    SCOPED_TRACE(testing::Message() << "case #" << (&c - cases));
    CountingLoad load(c.load);
    EXPECT_EQ(WorkerStartAllowed({c.workerRunning, c.shutdownPending, c.cpuOption}, load), c.allowed);
    EXPECT_EQ(load.readings, c.readings);
  }
}

// Leading zeros are accepted, so "081" gives 81, but a sign, an inner space, an empty text or a
// value above 100 gives no override at all.
TEST(WorkerGateTest, LoadTestValueIsAWholePercentOnly) {
  const std::pair<const wchar_t*, std::optional<int>> cases[] = {
      {L"0", 0}, {L"80", 80}, {L"081", 81}, {L"100", 100}, {L"101", std::nullopt},
      {L"", std::nullopt}, {L"-1", std::nullopt}, {L"8 0", std::nullopt}, {L"1000", std::nullopt},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(ParseLoadOverride(cases[i].first), cases[i].second) << "text #" << i;
  }
}

}  // namespace
