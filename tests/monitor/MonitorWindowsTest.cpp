// The monitor's dialogs on their own: the options dialog with its pages and
// the mask lists it writes whenever it closes, and the wait window.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <string>
#include <thread>

#include "Application.h"
#include "IniFile.h"
#include "settings/WaitWindow.h"
#include "settings/OptionsDialog.h"
#include "settings/SettingsFile.h"
#include "TestSupport.h"

namespace {

// The dialog's controls, found as a user finds them: by kind and caption.
HWND Box(HWND dialog, const wchar_t* caption) { return Harness::FindChildWindow(dialog, L"Button", caption); }
HWND TimerField(HWND dialog) { return Harness::FindChildWindow(dialog, L"Edit", L""); }
std::wstring StatusLine(HWND dialog) {
  return Harness::WindowText(Harness::FindChildWindow(dialog, STATUSCLASSNAMEW, L""));
}
bool Checked(HWND dialog, const wchar_t* caption) {
  return SendMessageW(Box(dialog, caption), BM_GETCHECK, 0, 0) == BST_CHECKED;
}
constexpr wchar_t kNow[] = L"即時バックアップ";
constexpr wchar_t kCpu[] = L"CPUがビジーのときバックアップしない";
constexpr wchar_t kInformation[] = L"バックアップ先が規定を超えたら通知する";
constexpr wchar_t kTransferInfo[] = L"コピー先ファイルが規定より小さい場合通知する";
constexpr wchar_t kKeepVersions[] = L"以前の版を残す";

// The spin field of the page shown (the timer's, or the kept days'), by its place among the fields.
HWND SpinField(HWND dialog, int index) {
  struct Query {
    int index;
    HWND found = nullptr;
  } query{index};
  EnumChildWindows(
      dialog,
      [](HWND child, LPARAM param) -> BOOL {
        auto* q = reinterpret_cast<Query*>(param);
        wchar_t name[32] = {};
        GetClassNameW(child, name, 32);
        if (std::wstring_view(name) == L"Edit" && q->index-- == 0) q->found = child;
        return q->found ? FALSE : TRUE;
      },
      reinterpret_cast<LPARAM>(&query));
  return query.found;
}

// Shows the page of that tab, as a click on it does.
void SelectPage(HWND dialog, int page) {
  const HWND tabs = Harness::FindChildWindow(dialog, WC_TABCONTROLW, L"");
  SendMessageW(tabs, TCM_SETCURSEL, page, 0);
  const auto id = static_cast<UINT_PTR>(GetDlgCtrlID(tabs));
  NMHDR change{tabs, id, static_cast<UINT>(TCN_SELCHANGE)};
  SendMessageW(dialog, WM_NOTIFY, id, reinterpret_cast<LPARAM>(&change));
  Sleep(300);
}

class MonitorWindowsTest : public testing::Test {
 protected:
  void SetUp() override {
    Ui::Application::Initialize(GetModuleHandleW(nullptr));
    Ui::Application::SetTitle(L"カルモア");
  }

  // Runs the options dialog; user() acts on it from another thread, as a user does.
  INT_PTR RunOptions(TFRM_Option& dialog, const std::function<void(HWND)>& user) {
    std::atomic<bool> done{false};
    std::thread driver([&] {
      if (const HWND shown = Harness::WaitForWindow(L"TFRM_Option", L"オプション", 10000, GetCurrentProcessId())) {
        Sleep(300);
        user(shown);
      }
      done = true;
    });
    const INT_PTR result = dialog.ShowModal(nullptr);
    driver.join();
    EXPECT_TRUE(done);
    return result;
  }

  Harness::ScratchFolder scratch_;
};

TEST_F(MonitorWindowsTest, OptionsShowTheValuesAndCancelStillWritesBothMaskLists) {
  const std::wstring file = scratch_ / L"optiontest.ini";
  Harness::WriteFileBytes(file, "[Main]\r\nBackupFolder=D:\\\r\n");
  MonitorSettingsFile settings(file, scratch_ / L"install.ini");
  const MonitorOptions options{true, false, 1800000, true, false, false, 0};
  TFRM_Option dialog(options, settings);

  const INT_PTR result = RunOptions(dialog, [&](HWND shown) {
    EXPECT_TRUE(Checked(shown, kNow));
    EXPECT_FALSE(Checked(shown, kCpu));
    EXPECT_EQ(Harness::WindowText(TimerField(shown)), L"30");
    // The status bar tells what the page shown is for.
    EXPECT_EQ(StatusLine(shown), L"バックアップの方法と巡回の間隔を設定します。");
    // The lists were read when the dialog opened, and the file written.
    EXPECT_EQ(IniFile(file).ReadString(L"Main", L"BackupFolder", L""), L"D:\\");
    Harness::TakeScreenshot(L"options-backup");
    const HWND tabs = Harness::FindChildWindow(shown, WC_TABCONTROLW, L"");
    EXPECT_EQ(SendMessageW(tabs, TCM_GETITEMCOUNT, 0, 0), 3);  // the mask page has no tab
    SelectPage(shown, 1);
    EXPECT_TRUE(IsWindowVisible(Box(shown, kInformation)));
    EXPECT_TRUE(Checked(shown, kInformation));
    EXPECT_FALSE(Checked(shown, kTransferInfo));
    EXPECT_EQ(StatusLine(shown), L"お知らせを表示する場合を設定します。");
    Harness::TakeScreenshot(L"options-notice");
    SendMessageW(Box(shown, kTransferInfo), BM_CLICK, 0, 0);
    SelectPage(shown, 2);
    EXPECT_TRUE(IsWindowVisible(Box(shown, kKeepVersions)));
    EXPECT_FALSE(Checked(shown, kKeepVersions));
    EXPECT_EQ(Harness::WindowText(SpinField(shown, 1)), L"0");
    EXPECT_NE(Harness::FindChildWindow(shown, L"Static", L"保存期間"), nullptr);
    Harness::TakeScreenshot(L"options-versions");
    SendMessageW(Box(shown, kKeepVersions), BM_CLICK, 0, 0);
    PostMessageW(shown, WM_COMMAND, IDCANCEL, 0);
  });
  EXPECT_EQ(result, IDCANCEL);
  EXPECT_EQ(dialog.Options(), options);  // Cancel changes no option

  const IniFile saved(file);
  EXPECT_EQ(saved.ReadString(L"CLB_Tar", L"Count", L""), L"1");
  EXPECT_EQ(saved.ReadString(L"CLB_Tar", L"Item0", L""), L"F/*.*");
  EXPECT_EQ(saved.ReadString(L"CLB_Neg", L"Count", L""), L"4");
  int n = 0;
  for (const wchar_t* mask : {L"F/*.tmp", L"F/*.mtx", L"F/*.log", L"F/*.~*"})
    EXPECT_EQ(saved.ReadString(L"CLB_Neg", L"Item" + std::to_wstring(n++), L""), mask);
  EXPECT_EQ(saved.ReadString(L"Main", L"Time", L"none"), L"none");  // the options are the settings window's to save
}

TEST_F(MonitorWindowsTest, OptionsOkTakesTheValuesAndNoMinusForTheTimer) {
  const std::wstring file = scratch_ / L"optiontest.ini";
  Harness::WriteFileBytes(file, "[CLB_Tar]\r\nCount=1\r\nItem0=T/*.doc\r\n[CLB_Neg]\r\nCount=0\r\n");
  MonitorSettingsFile settings(file, scratch_ / L"install.ini");
  TFRM_Option dialog(MonitorOptions{}, settings);
  std::wstring shownAfterMinus;
  const INT_PTR result = RunOptions(dialog, [&](HWND shown) {
    SendMessageW(Box(shown, kNow), BM_CLICK, 0, 0);
    SendMessageW(Box(shown, kCpu), BM_CLICK, 0, 0);
    SetWindowTextW(TimerField(shown), L"-5");  // a minus turns to 0 as it is typed
    Sleep(100);
    shownAfterMinus = Harness::WindowText(TimerField(shown));
    SelectPage(shown, 2);
    EXPECT_TRUE(Checked(shown, kKeepVersions));
    EXPECT_EQ(Harness::WindowText(SpinField(shown, 1)), L"30");
    SendMessageW(Box(shown, kKeepVersions), BM_CLICK, 0, 0);
    SetWindowTextW(SpinField(shown, 1), L"-2");
    Sleep(100);
    shownAfterMinus += Harness::WindowText(SpinField(shown, 1));
    SetWindowTextW(SpinField(shown, 1), L"90");
    PostMessageW(shown, WM_COMMAND, IDOK, 0);
  });
  EXPECT_EQ(result, IDOK);
  EXPECT_EQ(shownAfterMinus, L"00");
  const MonitorOptions expected{true, false, 0, true, true, false, 90};
  EXPECT_EQ(dialog.Options(), expected);
  // The stored lists came back as they were.
  const IniFile saved(file);
  EXPECT_EQ(saved.ReadString(L"CLB_Tar", L"Count", L""), L"1");
  EXPECT_EQ(saved.ReadString(L"CLB_Tar", L"Item0", L""), L"T/*.doc");
  EXPECT_EQ(saved.ReadString(L"CLB_Neg", L"Count", L""), L"0");
}

TEST_F(MonitorWindowsTest, TheWaitWindowShowsItsTextAtOnce) {
  TFRM_Msg wait;
  wait.Open(nullptr);
  // Painted without the message loop: what follows may keep the thread busy.
  const HWND shown = Harness::FindTopWindow(L"TFRM_Msg", L"カルモア", GetCurrentProcessId());
  ASSERT_NE(shown, nullptr);
  EXPECT_TRUE(IsWindowVisible(shown));
  EXPECT_NE(Harness::FindChildWindow(
                shown, L"Static", L"設定を確認しています。この処理には時間がかかります。\r\nしばらくお待ちください。"),
            nullptr);
  Ui::Application::Wait(300);
  Harness::TakeScreenshot(L"wait-window");
}

}  // namespace
