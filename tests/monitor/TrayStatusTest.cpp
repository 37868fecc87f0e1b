// The monitor's tray texts and what the tray shows as the monitor's state
// changes, the worker-start gate and the load value tests can give it from
// outside.
#include <gtest/gtest.h>

#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "AnsiText.h"
#include "MachineLoad.h"
#include "ProcessorLoad.h"
#include "tray/TrayStatus.h"
#include "spool/WorkerGate.h"

namespace {

TEST(TrayStatus, ProgressHintShowsTheNameAfterTheLastBackslash) {
  const std::pair<const wchar_t*, const wchar_t*> cases[] = {
      {L"c:\\Mail\\Inbox.dbx", L"カルモア - コピー中 Inbox.dbx"},
      {L"アドレス帳を確認中", L"カルモア - コピー中 アドレス帳を確認中"},
      // A copy failure names its path last: the hint shows the file.
      {L"コピー出来ません。E:F1 D:\\表\\ソフト.txt", L"カルモア - コピー中 ソフト.txt"},
      {L"D:\\Work\\", L"カルモア - コピー中 "},
      {L"", L"カルモア - コピー中 "},
      // Reading the backup back is no copying.
      {L"照合中C:\\書類\\表.xls", L"カルモア - 照合中 表.xls"},
      {L"C:\\照合中\\a.txt", L"カルモア - コピー中 a.txt"},
  };
  for (const auto& [payload, hint] : cases) EXPECT_EQ(ProgressHint(payload), hint);
}

TEST(TrayStatus, MonitoringOnAndOff) {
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

// What the tray and the status line are told, as the user would see it.
class ShownStatus : public StatusView {
 public:
  void ShowHint(std::wstring_view text) override { hint = text; }
  void ShowImage(TrayImage shown) override { image = shown; }
  void ShowAnimation(bool on) override { animated = on; }
  void ShowStopItem(const TrayStatus& status) override { stopItem = status.menuCaption; }
  void ShowStatusText(std::wstring_view text) override { statusText = text; }

  std::wstring hint;
  int image = -1;
  bool animated = false;
  std::wstring stopItem;
  std::wstring statusText;
};

TEST(MonitorStatus, TheWorkersProgressAndTheEndOfItsPass) {
  ShownStatus shown;
  MonitorStatus status(shown, [] { return true; });
  status.ShowStarting();
  EXPECT_EQ(shown.image, kTrayStopped);
  EXPECT_EQ(shown.stopItem, L"監視停止");
  status.ShowPreparing();
  EXPECT_EQ(shown.hint, L"準備中");

  status.OnWorkerMessage(ParseWorkerMessage(L"Mc:\\Mail\\Inbox.dbx"), true);
  EXPECT_EQ(shown.hint, L"カルモア - コピー中 Inbox.dbx");
  EXPECT_EQ(shown.image, kTrayCopying);
  EXPECT_EQ(status.LastProgress(), L"c:\\Mail\\Inbox.dbx");
  status.OnWorkerMessage(ParseWorkerMessage(kTerminate), true);
  EXPECT_EQ(shown.hint, L"カルモア - 監視中");
  EXPECT_EQ(shown.image, kTrayMonitoring);
  EXPECT_EQ(status.LastProgress(), L"");
  EXPECT_TRUE(status.TransferDone());

  // Monitoring switched off: the end of a pass says so.
  status.ShowMonitoring(false);
  EXPECT_EQ(shown.stopItem, L"監視開始");
  EXPECT_EQ(shown.hint, L"カルモア - 停止中");
  status.OnWorkerMessage(ParseWorkerMessage(L"MD:\\表\\ソフト.txt"), false);
  status.OnWorkerMessage(ParseWorkerMessage(kTerminate), false);
  EXPECT_EQ(shown.hint, L"カルモア - 停止中");
  EXPECT_EQ(shown.image, kTrayStopped);
  status.OnWorkerMessage(ParseWorkerMessage(L"TTerminated"), false);  // not the worker's: nothing changes
  EXPECT_EQ(shown.hint, L"カルモア - 停止中");
}

TEST(TrayStatus, APassHintCountsFilesAndSaysTheTimeLeftWithinTheTraysLimit) {
  EXPECT_EQ(PassHint({1234, 20000, 0, 0}, 720), L"カルモア - バックアップ中 1,234/20,000 ファイル 残り約12分");
  EXPECT_EQ(PassHint({0, 25, 0, 0}, std::nullopt), L"カルモア - バックアップ中 0/25 ファイル");
  const std::uint64_t most = 18446744073709551615ull;
  const std::wstring longest = PassHint({most, most, most, most}, most);
  EXPECT_LE(longest.size(), kHintMaxChars);
  EXPECT_TRUE(longest.starts_with(L"カルモア - バックアップ中 18,446,744,073,709,551,615/")) << ToAnsi(longest);
}

// A long pass's counts take the hint until the pass ends: the files it
// names meanwhile do not, the backup being read back does.
TEST(MonitorStatus, ALongPassShowsItsCountsAndTimeLeftUntilItEnds) {
  ShownStatus shown;
  std::uint64_t now = 100000;
  MonitorStatus status(shown, [] { return true; }, [&] { return now; });
  status.BeginTransfer();
  status.OnWorkerMessage(ParseWorkerMessage(L"MC:\\書類\\a.txt"), true);
  EXPECT_EQ(shown.hint, L"カルモア - コピー中 a.txt");
  EXPECT_EQ(status.Pass(), std::nullopt);

  status.OnWorkerMessage(ParseWorkerMessage(PassProgressMessage({0, 1200, 0, 0})), true);
  EXPECT_EQ(shown.hint, L"カルモア - バックアップ中 0/1,200 ファイル");
  EXPECT_EQ(shown.image, kTrayCopying);
  now += 10000;
  status.OnWorkerMessage(ParseWorkerMessage(PassProgressMessage({100, 1200, 0, 0})), true);
  EXPECT_EQ(shown.hint, L"カルモア - バックアップ中 100/1,200 ファイル 残り約2分");  // 110 s at 10 files a second
  EXPECT_EQ(status.SecondsLeft(), 110u);
  status.OnWorkerMessage(ParseWorkerMessage(L"MC:\\書類\\b.txt"), true);
  EXPECT_EQ(shown.hint, L"カルモア - バックアップ中 100/1,200 ファイル 残り約2分");
  EXPECT_EQ(status.LastProgress(), L"C:\\書類\\b.txt");
  status.OnWorkerMessage(ParseWorkerMessage(VerifyProgressMessage(L"C:\\書類\\b.txt")), true);
  EXPECT_EQ(shown.hint, L"カルモア - 照合中 b.txt");

  status.OnWorkerMessage(ParseWorkerMessage(kTerminate), true);
  EXPECT_EQ(shown.hint, L"カルモア - 監視中");
  EXPECT_EQ(status.Pass(), std::nullopt);
  // The next pass of a few files names its files again.
  status.BeginTransfer();
  status.OnWorkerMessage(ParseWorkerMessage(L"MC:\\書類\\c.txt"), true);
  EXPECT_EQ(shown.hint, L"カルモア - コピー中 c.txt");
}

// While the attention state holds, the counts leave the hint alone.
TEST(MonitorStatus, ThePassCountsDoNotHideAProblem) {
  ShownStatus shown;
  MonitorStatus status(shown, [] { return true; }, [] { return std::uint64_t{0}; });
  status.EnterAttention(L"容量がオーバーしました。");
  status.OnWorkerMessage(ParseWorkerMessage(PassProgressMessage({5, 100, 0, 0})), true);
  EXPECT_EQ(shown.hint, L"設定を確認してください。");
}

// A run-now waits for the end of the pass of the worker it started, and after a cancel for its "TTerminate".
TEST(MonitorStatus, TheEndOfAPassIsTrackedFromTheWorkersStart) {
  ShownStatus shown;
  MonitorStatus status(shown, [] { return true; });
  status.OnWorkerMessage(ParseWorkerMessage(kTerminate), true);  // an earlier pass
  status.BeginTransfer();
  EXPECT_FALSE(status.TransferDone());
  EXPECT_FALSE(status.TerminateSeen());
  status.OnWorkerMessage(ParseWorkerMessage(L"E容量がオーバーしました。"), true);
  EXPECT_TRUE(status.TransferDone());
  EXPECT_FALSE(status.TerminateSeen());
  status.OnWorkerMessage(ParseWorkerMessage(kTerminate), true);
  EXPECT_TRUE(status.TerminateSeen());
}

TEST(MonitorStatus, AnErrorHoldsTheAttentionUntilTheDestinationIsBack) {
  ShownStatus shown;
  bool confirmed = true;
  MonitorStatus status(shown, [&] { return confirmed; });
  EXPECT_FALSE(status.LeaveIfDestinationBack());  // nothing to leave

  status.OnWorkerMessage(ParseWorkerMessage(L"E容量がオーバーしました。"), true);
  EXPECT_TRUE(status.InAttention());
  EXPECT_TRUE(shown.animated);
  EXPECT_EQ(shown.hint, L"設定を確認してください。");
  EXPECT_EQ(shown.statusText, L"容量がオーバーしました。");
  EXPECT_TRUE(status.ErrorSeen());

  // Neither progress nor the end of the pass hides the problem.
  status.OnWorkerMessage(ParseWorkerMessage(L"Mc:\\Mail\\Inbox.dbx"), true);
  status.OnWorkerMessage(ParseWorkerMessage(kTerminate), true);
  EXPECT_EQ(shown.hint, L"設定を確認してください。");
  EXPECT_EQ(shown.image, kTrayMonitoring);

  // The destination gone: the hint says so, and no change leaves the state.
  confirmed = false;
  status.OnWorkerMessage(ParseWorkerMessage(L"Eバックアップ先が存在しません。 E:000"), true);
  EXPECT_EQ(shown.hint, L"バックアップ先が取り外されています。");
  EXPECT_FALSE(status.LeaveIfDestinationBack());
  EXPECT_TRUE(shown.animated);

  // Back again: the next change leaves it; the resume that follows shows monitoring.
  confirmed = true;
  EXPECT_TRUE(status.LeaveIfDestinationBack());
  EXPECT_FALSE(status.InAttention());
  EXPECT_FALSE(shown.animated);
  EXPECT_FALSE(status.ErrorSeen());
  status.ShowResumed();
  EXPECT_EQ(shown.hint, L"カルモア - 監視中");
  EXPECT_EQ(shown.image, kTrayMonitoring);
  EXPECT_EQ(shown.stopItem, L"監視停止");
}

TEST(MonitorStatus, AResumeWithoutTheDestinationSaysSo) {
  ShownStatus shown;
  MonitorStatus status(shown, [] { return false; });
  status.ShowMonitoring(false);
  status.ShowResumed();
  EXPECT_EQ(shown.hint, L"バックアップ先が確認できません。");
  EXPECT_EQ(shown.image, kTrayStopped);
  EXPECT_EQ(shown.stopItem, L"監視停止");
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
    SCOPED_TRACE(testing::Message() << "case #" << (&c - cases));
    CountingLoad load(c.load);
    EXPECT_EQ(WorkerStartAllowed({c.workerRunning, c.shutdownPending, c.cpuOption}, load), c.allowed);
    EXPECT_EQ(load.readings, c.readings);
  }
}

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
