// karumoa.exe and the transfer channel: the test takes the worker's side of
// the channel and watches the tray hint (the title of the tray icon's window)
// and the status line. The monitor runs from a scratch program folder whose
// Transfer.exe is a stand-in that only records its runs, so every message on
// the channel comes from the test.
#include <windows.h>
#include <shellapi.h>

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "AnsiText.h"
#include "KarumoaCommon.h"
#include "MemoryMap.h"
#include "SpoolEntry.h"
#include "MonitorTesting.h"
#include "TestSupport.h"

namespace {

constexpr wchar_t kIniName[] = L"channeltest";
constexpr wchar_t kChannel[] = L"{3B9E6F20-4C1A-4D85-A7E2-91F0C3D5B468}";
constexpr wchar_t kIdentity[] = L"{C41D7E02-8B6A-4F39-9E15-2A7B0D3C6F84}";
constexpr wchar_t kStatusBarClass[] = L"msctls_statusbar32";
constexpr wchar_t kStopped[] = L"カルモア - 停止中";
constexpr wchar_t kCheckSettings[] = L"設定を確認してください。";
constexpr wchar_t kDestinationRemoved[] = L"バックアップ先が取り外されています。";
constexpr DWORD kStartTimeoutMs = 20000;
constexpr DWORD kMessageTimeoutMs = 5000;

class MonitorChannelTest : public testing::Test {
 protected:
  void SetUp() override {
    NameMonitorInstance(kIniName, kChannel);
    SetInstallValue(L"Y");
    // D: is this user's confirmed backup destination.
    Harness::ResetDrive(L'D');
    Harness::SetMakerValue(L"BackID", kIdentity);
    Harness::WriteFileBytes(std::wstring(L"D:\\karumoa\\") + kIniName + L".BID",
                            ToAnsi(kIdentity) + "\r\n" + ToAnsi(GetOSVersionText()) + "\r\n");
    settingsFile_ = GetDataFolder() + kIniName + L".ini";
    Harness::WriteFileBytes(settingsFile_, "[Main]\r\nBackupFolder=D:\\\r\n");
    ASSERT_TRUE(CopyPrograms(program_, {L"karumoa.exe", L"Karumoa.dll"}));
    ASSERT_TRUE(CopyStandIns(program_, {L"Transfer.exe"}));
  }

  void TearDown() override {
    worker_.Deactivate();
    if (const HWND main = Harness::FindTopWindow(L"TFRM_Main", kTitle, monitor_.Id())) {
      PostMessageW(main, WM_CLOSE, 0, 0);
      EXPECT_EQ(monitor_.Wait(10000), std::optional<DWORD>(0));
    }
    monitor_.Kill();
    DeleteFileW(settingsFile_.c_str());
    Harness::ResetDrive(L'D');
    Harness::SetMakerValue(L"BackID", std::nullopt);
    Harness::SetMakerValue(L"CPULoad", std::nullopt);
    SetInstallValue(std::nullopt);
  }

  void WriteSettings(std::string_view main) {
    Harness::WriteFileBytes(settingsFile_, "[Main]\r\nBackupFolder=D:\\\r\n" + std::string(main));
  }

  // The stand-in leaves "taken\<n>.done" after its n-th run.
  int WorkerRuns() const {
    int n = 0;
    while (GetFileAttributesW((program_ / (L"taken\\" + std::to_wstring(n + 1) + L".done")).c_str()) !=
           INVALID_FILE_ATTRIBUTES)
      ++n;
    return n;
  }
  bool WorkerStarted() const { return WorkerRuns() > seenRuns_; }
  void ForgetWorkerStarts() { seenRuns_ = WorkerRuns(); }

  // Starts the monitor and takes the worker's side of its channel once start-up is over.
  void StartMonitor() {
    ASSERT_TRUE(monitor_.Start(L"\"" + (program_ / L"karumoa.exe") + L"\" /S", program_.Path()));
    tray_ = Harness::WaitForWindow(kTrayClass, L"", kStartTimeoutMs, monitor_.Id());
    ASSERT_NE(tray_, nullptr);
    // The icon reaches the shell at the end of start-up.
    ASSERT_TRUE(Harness::WaitUntil(kStartTimeoutMs, [&] { return ShellHasIcon(tray_); }));
    main_ = Harness::WaitForWindow(L"TFRM_Main", kTitle, 5000, monitor_.Id());
    ASSERT_NE(main_, nullptr);
    worker_.SetMapName(kChannel);
    ASSERT_TRUE(worker_.Activate());
  }

  // Posts as the worker does and waits for the hint that should follow.
  void PostAndExpectHint(std::wstring_view message, std::wstring_view hint) {
    SCOPED_TRACE(testing::Message() << "message of " << message.size() << " characters");
    ASSERT_TRUE(worker_.Post(message));
    EXPECT_TRUE(Harness::WaitUntil(kMessageTimeoutMs, [&] { return Hint() == hint; }));
  }


  std::wstring Hint() const { return Harness::WindowText(tray_); }
  std::wstring StatusLine() const {
    const HWND bar = Harness::FindChildWindow(main_, kStatusBarClass, L"");
    return bar ? Harness::WindowText(bar) : L"";
  }

  // The tray menu's first item, "監視停止"/"監視開始", chosen as a user does.
  void ToggleMonitoring() {
    const HWND popup = OpenTrayMenu(tray_, monitor_.Id());
    ASSERT_NE(popup, nullptr);
    Harness::TakeScreenshot(L"monitor-channel-tray-menu");  // the item's picture beside its caption
    PostMessageW(popup, WM_KEYDOWN, VK_DOWN, 0);
    PostMessageW(popup, WM_KEYDOWN, VK_RETURN, 0);
    ASSERT_TRUE(Harness::WaitUntil(5000, [&] { return !IsWindowVisible(popup); }));
  }

  Harness::ScratchFolder program_;
  std::wstring settingsFile_;
  Harness::ChildProcess monitor_;
  HWND tray_ = nullptr;
  HWND main_ = nullptr;
  MemMapEvt worker_;
  int seenRuns_ = 0;
};

TEST_F(MonitorChannelTest, ProgressHintsAndTheEndOfThePassWhileMonitoringIsOff) {
  StartMonitor();
  // The end of start-up starts the worker without the gate.
  EXPECT_TRUE(Harness::WaitUntil(5000, [&] { return WorkerStarted(); }));

  PostAndExpectHint(L"Mc:\\Mail\\Inbox.dbx", L"カルモア - コピー中 Inbox.dbx");
  PostAndExpectHint(L"Mアドレス帳を確認中", L"カルモア - コピー中 アドレス帳を確認中");
  Harness::TakeScreenshot(L"monitor-channel-copying");

  ToggleMonitoring();
  PostAndExpectHint(L"MD:\\表\\ソフト.txt", L"カルモア - コピー中 ソフト.txt");
  PostAndExpectHint(L"TTerminate", kStopped);
}

TEST_F(MonitorChannelTest, ErrorAsksTheUserToCheckTheSettings) {
  StartMonitor();
  PostAndExpectHint(L"E容量がオーバーしました。", kCheckSettings);
  EXPECT_EQ(StatusLine(), L"容量がオーバーしました。");

  // Neither progress nor the end of the pass hides the problem.
  for (const wchar_t* message : {L"Mc:\\Mail\\Inbox.dbx", L"TTerminate"}) {
    ASSERT_TRUE(worker_.Post(message));
    Sleep(1000);
    EXPECT_EQ(Hint(), kCheckSettings);
  }

  // The destination has gone (its identity file with it): the hint says so.
  Harness::ResetDrive(L'D');
  PostAndExpectHint(L"Eバックアップ先が存在しません。 E:000", kDestinationRemoved);
  EXPECT_EQ(StatusLine(), L"バックアップ先が存在しません。 E:000");
  Harness::TakeScreenshot(L"monitor-channel-destination-removed");
}

// The check timer (every 500 ms here) requests a worker start at each tick;
// the processor load comes from the monitor's test hook "CPULoad".
TEST_F(MonitorChannelTest, BusyProcessorHoldsTheWorkerBack) {
  WriteSettings("Time=500\r\nCPU=1\r\n");
  Harness::SetMakerValue(L"CPULoad", L"81");
  StartMonitor();
  ASSERT_TRUE(Harness::WaitUntil(5000, [&] { return WorkerStarted(); }));  // the end of start-up: no gate
  ForgetWorkerStarts();
  EXPECT_FALSE(Harness::WaitUntil(3000, [&] { return WorkerStarted(); }));

  Harness::SetMakerValue(L"CPULoad", L"80");
  EXPECT_TRUE(Harness::WaitUntil(3000, [&] { return WorkerStarted(); }));
}

TEST_F(MonitorChannelTest, NoWorkerStartsOnceWindowsAsksToShutDown) {
  WriteSettings("Time=500\r\nCPU=0\r\n");
  StartMonitor();
  ASSERT_TRUE(Harness::WaitUntil(5000, [&] { return WorkerStarted(); }));
  ForgetWorkerStarts();
  EXPECT_TRUE(Harness::WaitUntil(3000, [&] { return WorkerStarted(); }));  // the timer's starts go through

  DWORD_PTR answer = 0;
  ASSERT_TRUE(SendMessageTimeoutW(main_, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF, SMTO_ABORTIFHUNG, 5000, &answer));
  EXPECT_EQ(answer, 1u);
  Sleep(600);  // a start already on its way when the query came
  ForgetWorkerStarts();
  EXPECT_FALSE(Harness::WaitUntil(3000, [&] { return WorkerStarted(); }));

  // The log-off is cancelled: the timer's starts go through again.
  ASSERT_TRUE(SendMessageTimeoutW(main_, WM_ENDSESSION, FALSE, ENDSESSION_LOGOFF, SMTO_ABORTIFHUNG, 5000, &answer));
  EXPECT_TRUE(Harness::WaitUntil(3000, [&] { return WorkerStarted(); }));
}

// With the check timer off, a change spooled while a worker runs is held
// back by the gate; it is not left for some later change: the start is
// asked for again once that worker's pass is over and its window gone.
TEST_F(MonitorChannelTest, AStartHeldBackWhileAWorkerRunsFollowsTheEndOfItsPass) {
  WriteSettings("Time=0\r\nNow=1\r\nCPU=0\r\n");
  StartMonitor();
  ASSERT_TRUE(Harness::WaitUntil(5000, [&] { return WorkerStarted(); }));  // the end of start-up
  Harness::WaitUntil(1000, [] { return false; });
  ForgetWorkerStarts();

  // A worker as the monitor sees one: its application window.
  WNDCLASSW windowClass{};
  windowClass.lpfnWndProc = DefWindowProcW;
  windowClass.hInstance = GetModuleHandleW(nullptr);
  windowClass.lpszClassName = L"TApplication";
  RegisterClassW(&windowClass);
  HWND running = CreateWindowW(L"TApplication", L"Transfer", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr,
                               windowClass.hInstance, nullptr);
  ASSERT_NE(running, nullptr);
  Harness::WriteFileBytes(SpoolFolder() + L"FFiles." + kIniName, "C:\\a.txt\r\n");  // a change: "Now" asks
  EXPECT_FALSE(Harness::WaitUntil(2000, [&] { return WorkerStarted(); }));

  ASSERT_TRUE(worker_.Post(L"TTerminate"));  // the end of the pass, a moment before the window goes
  Harness::WaitUntil(300, [] { return false; });
  DestroyWindow(running);
  ASSERT_TRUE(worker_.Post(L"TTerminate"));
  EXPECT_TRUE(Harness::WaitUntil(5000, [&] { return WorkerStarted(); }));
  DeleteFileW((SpoolFolder() + L"FFiles." + kIniName).c_str());
}

}  // namespace
