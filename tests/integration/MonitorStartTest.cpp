// karumoa.exe started for real in the scratch prefix: the installation check,
// one monitor per channel, the command line, the start-up window, the tray
// icon and what the monitor leaves in its settings file when it ends.
#include <windows.h>
#include <shellapi.h>

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "IniFile.h"
#include "KarumoaCommon.h"
#include "MonitorTesting.h"
#include "TestSupport.h"

namespace {

constexpr wchar_t kIniName[] = L"monitortest";
constexpr wchar_t kChannel[] = L"{5D0C4A61-9E3B-4F7A-8C21-6B7E0D4F9A13}";
constexpr wchar_t kVersionKey[] = L"Software\\Quorvane Inc.";
constexpr wchar_t kNotInstalled[] =
    L"カルモア\r\n\r\nインストールされていません。終了します。\r\n「カルモア」セットアップでインストールを実行してください。";
constexpr DWORD kStartTimeoutMs = 20000;

class MonitorStartTest : public testing::Test {
 protected:
  void SetUp() override {
    NameMonitorInstance(kIniName, kChannel);
    SetInstallValue(L"Y");
    Harness::DeleteRegValue(HKEY_LOCAL_MACHINE, kVersionKey, L"KARUMOA");
    settingsFile_ = GetDataFolder() + kIniName + L".ini";
    Harness::WriteFileBytes(settingsFile_, "[Main]\r\nBackupFolder=D:\\\r\n");
  }

  void TearDown() override {
    DeleteFileW(settingsFile_.c_str());
    SetInstallValue(std::nullopt);
  }

  static void Start(Harness::ChildProcess& monitor, std::wstring_view arguments) {
    ASSERT_TRUE(monitor.Start(L"\"" + Harness::ProgramPath(L"karumoa.exe") + L"\" " + std::wstring(arguments),
                              Harness::BinFolder()));
  }

  // The tray icon's window once start-up is over; its title is the hint.
  static HWND WaitForTray(const Harness::ChildProcess& monitor, DWORD timeoutMs = kStartTimeoutMs) {
    return WaitForStartedTray(monitor.Id(), timeoutMs);
  }

  // A moment's wait: the window may be busy being shown (its title is read with a time-out).
  static HWND MainWindow(const Harness::ChildProcess& monitor) {
    return WaitForMainWindow(monitor.Id());
  }

  // Ends the monitor as the tray menu's "終了" or another program would.
  static void CloseMonitor(Harness::ChildProcess& monitor) {
    const HWND main = MainWindow(monitor);
    ASSERT_NE(main, nullptr);
    PostMessageW(main, WM_CLOSE, 0, 0);
    EXPECT_EQ(monitor.Wait(10000), std::optional<DWORD>(0));
  }


  std::wstring settingsFile_;
};

TEST_F(MonitorStartTest, RefusesToRunWhenNotInstalled) {
  for (const std::optional<std::wstring>& value : {std::optional<std::wstring>(), std::optional<std::wstring>(L"y")}) {
    SCOPED_TRACE(value ? "install=" + std::string(value->begin(), value->end()) : std::string("no install value"));
    SetInstallValue(value);
    Harness::ChildProcess monitor;
    Start(monitor, L"");
    const HWND box = Harness::WaitForDialog(kTitle, kStartTimeoutMs, monitor.Id());
    ASSERT_NE(box, nullptr);
    EXPECT_NE(Harness::FindChildWindow(box, L"Static", kNotInstalled), nullptr);
    // Icons are per process under Wine, so the error icon is checked on the screenshot.
    if (!value) Harness::TakeScreenshot(L"monitor-not-installed");
    const HWND ok = Harness::FindChildWindow(box, L"Button", L"OK");
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(Harness::FindTopWindow(L"TFRM_Main", L"", monitor.Id()), nullptr);
    PostMessageW(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), reinterpret_cast<LPARAM>(ok));
    EXPECT_EQ(monitor.Wait(10000), std::optional<DWORD>(0));
  }
}

TEST_F(MonitorStartTest, SecondMonitorOfTheSameChannelEndsAtOnceWithoutWindow) {
  Harness::ChildProcess first;
  Start(first, L"/S");
  ASSERT_NE(WaitForTray(first), nullptr);

  Harness::ChildProcess second;
  Start(second, L"");
  bool sawWindow = false;
  const bool ended = Harness::WaitUntil(10000, [&] {
    if (Harness::FindTopWindow(L"", L"", second.Id())) sawWindow = true;
    return second.Wait(0).has_value();
  });
  EXPECT_TRUE(ended);
  EXPECT_EQ(second.Wait(0), std::optional<DWORD>(0));
  EXPECT_FALSE(sawWindow);
  EXPECT_FALSE(first.Wait(0).has_value());  // the first one runs on
  CloseMonitor(first);
}

TEST_F(MonitorStartTest, StartupWindowUnlessSilent) {
  Harness::SetRegString(HKEY_LOCAL_MACHINE, kVersionKey, L"KARUMOA", L"2.1.0.5");
  {
    // "/s2" is not "/S": the start-up window shows its progress and the installed version.
    Harness::ChildProcess monitor;
    Start(monitor, L"/s2");
    HWND logo = nullptr;
    ASSERT_TRUE(Harness::WaitUntil(kStartTimeoutMs, [&] {
      logo = Harness::FindTopWindow(L"TFRM_Logo", L"", monitor.Id());
      return logo && IsWindowVisible(logo);
    }));
    EXPECT_NE(Harness::FindChildWindow(logo, L"Static", L"起動しています"), nullptr);
    EXPECT_NE(Harness::FindChildWindow(logo, L"Static", L"Version 2.1.0.5"), nullptr);
    EXPECT_TRUE(GetWindowLongW(logo, GWL_EXSTYLE) & WS_EX_TOPMOST);
    EXPECT_FALSE(GetWindowLongW(logo, GWL_STYLE) & (WS_CAPTION | WS_THICKFRAME));
    Harness::TakeScreenshot(L"monitor-splash");
    ASSERT_NE(WaitForTray(monitor), nullptr);
    // Closed at the end of start-up, right after the tray icon appears.
    EXPECT_TRUE(Harness::WaitUntil(5000, [&] { return !Harness::FindTopWindow(L"TFRM_Logo", L"", monitor.Id()); }));
    CloseMonitor(monitor);
  }
  {
    Harness::ChildProcess monitor;
    Start(monitor, L"/s");
    bool logoShown = false;
    HWND tray = nullptr;
    Harness::WaitUntil(kStartTimeoutMs, [&] {
      const HWND logo = Harness::FindTopWindow(L"TFRM_Logo", L"", monitor.Id());
      if (logo && IsWindowVisible(logo)) logoShown = true;
      return (tray = FindStartedTray(monitor.Id())) != nullptr;
    });
    ASSERT_NE(tray, nullptr);
    EXPECT_FALSE(logoShown);
    CloseMonitor(monitor);
  }
}

TEST_F(MonitorStartTest, WaitArgumentDelaysTheStart) {
  struct Case {
    const wchar_t* arguments;
    DWORD notBeforeMs;  // no tray icon before this
    DWORD byMs;         // the tray icon by then
  };
  // "/W:-1" does not wait (a misread "/W" would wait 11 s); "/W:3" pauses 4 times 1 s.
  for (const Case& c : {Case{L"/W:-1 /S", 0, 8000}, Case{L"/W:3 /S", 3000, kStartTimeoutMs}}) {
    SCOPED_TRACE(std::string(c.arguments, c.arguments + wcslen(c.arguments)));
    Harness::ChildProcess monitor;
    const ULONGLONG started = GetTickCount64();
    Start(monitor, c.arguments);
    if (c.notBeforeMs > 0) {
      EXPECT_EQ(WaitForTray(monitor, c.notBeforeMs), nullptr);
    }
    const auto elapsed = static_cast<DWORD>(GetTickCount64() - started);
    EXPECT_NE(WaitForTray(monitor, c.byMs > elapsed ? c.byMs - elapsed : 0), nullptr);
    CloseMonitor(monitor);
  }
}

TEST_F(MonitorStartTest, CloseRequestDuringTheWaitEndsTheStart) {
  Harness::ChildProcess monitor;
  Start(monitor, L"/W:30 /S");
  const HWND main = Harness::WaitForWindow(L"TFRM_Main", L"", kStartTimeoutMs, monitor.Id());
  ASSERT_NE(main, nullptr);
  PostMessageW(main, WM_CLOSE, 0, 0);
  bool sawTray = false;
  EXPECT_TRUE(Harness::WaitUntil(10000, [&] {
    if (FindStartedTray(monitor.Id())) sawTray = true;
    return monitor.Wait(0).has_value();
  }));
  EXPECT_EQ(monitor.Wait(0), std::optional<DWORD>(0));
  EXPECT_FALSE(sawTray);
  EXPECT_EQ(Harness::ReadFileBytes(settingsFile_), "[Main]\r\nBackupFolder=D:\\\r\n");  // not opened yet
}

TEST_F(MonitorStartTest, SettingsWindowOnlyForSetupAlone) {
  for (const auto& [arguments, shown] : {std::pair{L"/SETUP", true}, std::pair{L"/setup /S", false}}) {
    SCOPED_TRACE(shown ? "/SETUP" : "/setup /S");
    Harness::ChildProcess monitor;
    Start(monitor, arguments);
    ASSERT_NE(WaitForTray(monitor), nullptr);
    const HWND main = MainWindow(monitor);
    ASSERT_NE(main, nullptr);
    // The window opens once start-up is over; give it the moment after the tray icon.
    Harness::WaitUntil(shown ? 5000 : 1500, [&] { return IsWindowVisible(main) != FALSE; });
    EXPECT_EQ(IsWindowVisible(main) != FALSE, shown);
    CloseMonitor(monitor);
  }
}

TEST_F(MonitorStartTest, TrayIconMenuAndExit) {
  Harness::ChildProcess monitor;
  Start(monitor, L"/S");
  const HWND tray = WaitForTray(monitor);
  ASSERT_NE(tray, nullptr);
  EXPECT_TRUE(Harness::WaitUntil(5000, [&] { return ShellHasIcon(tray); }));

  // Hover over the newest icon of Wine's notification area so its hint shows.
  if (HWND area = Harness::FindTopWindow(L"__winex11_standalone_tray", L"")) {
    HWND icon = nullptr;
    for (HWND child = FindWindowExW(area, nullptr, nullptr, nullptr); child;
         child = FindWindowExW(area, child, nullptr, nullptr))
      icon = child;
    RECT rect{};
    if (icon && GetWindowRect(icon, &rect)) {
      SetCursorPos((rect.left + rect.right) / 2 - 1, (rect.top + rect.bottom) / 2);
      Sleep(200);
      SetCursorPos((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
      Sleep(1500);
      Harness::TakeScreenshot(L"monitor-tray-hint");
    }
  }

  // Windows asks at log-off: the monitor agrees.
  DWORD_PTR answer = 0;
  ASSERT_TRUE(SendMessageTimeoutW(MainWindow(monitor), WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF, SMTO_ABORTIFHUNG,
                                  5000, &answer));
  EXPECT_EQ(answer, 1u);

  // A right click on the icon opens the menu; its last item "終了" ends the monitor.
  const HWND popup = OpenTrayMenu(tray, monitor.Id());
  ASSERT_NE(popup, nullptr);
  Harness::TakeScreenshot(L"monitor-tray-menu");
  PostMessageW(popup, WM_KEYDOWN, VK_UP, 0);
  PostMessageW(popup, WM_KEYDOWN, VK_RETURN, 0);
  EXPECT_EQ(monitor.Wait(10000), std::optional<DWORD>(0));
  EXPECT_FALSE(ShellHasIcon(tray));

  // The settings file keeps what it held and gains the window position and the trigger index.
  const IniFile settings(settingsFile_);
  EXPECT_EQ(settings.ReadString(L"Main", L"BackupFolder", L""), L"D:\\");
  EXPECT_TRUE(settings.ValueExists(L"Main", L"Top"));
  EXPECT_TRUE(settings.ValueExists(L"Main", L"Left"));
  EXPECT_EQ(settings.ReadString(L"Main", L"Trig", L""), L"1");
}

}  // namespace
