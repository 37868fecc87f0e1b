// The settings window's tool windows on their own: the optimizer's rows and
// its run through the confirmation, the run-now dialog, and the logo window
// as version window and as splash.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <string>
#include <thread>

#include "Application.h"
#include "CommaText.h"
#include "FileSystem.h"
#include "runnow/RunNowDialog.h"
#include "optimize/OptimizeDialog.h"
#include "RegistryNames.h"
#include "TestSupport.h"
#include "startup/StartupWindow.h"

namespace {

// Shared ground for the window tests: the application is initialised before each one, and each
// gets its own scratch folder, since the test framework builds a new fixture object per test.
class MonitorToolWindowsTest : public testing::Test {
 protected:
  void SetUp() override {
    Ui::Application::Initialize(GetModuleHandleW(nullptr));
    Ui::Application::SetTitle(L"カルモア");
  }

  // Runs a modal window; user() acts on it from another thread once it is shown, as a user does.
  static void RunModal(Ui::Dialog& dialog, const wchar_t* cls, const std::function<void(HWND)>& user) {
    // ShowModal holds this thread until the window closes, so the user's part runs on a second
    // thread started beforehand. That part has to close the window itself, or ShowModal would not
    // return.
    std::atomic<bool> done{false};
    std::thread driver([&] {
      if (const HWND shown = Harness::WaitForWindow(cls, L"", 10000, GetCurrentProcessId())) {
        Sleep(300);
        user(shown);
      }
      done = true;
    });
    dialog.ShowModal(nullptr);
    // The driver's lambda refers to done and user by reference, so it must end before this
    // function returns. The join also means that callers can read what user() changed without
    // further locking.
    driver.join();
    EXPECT_TRUE(done);
  }

  // Describes a user with only Accounts selected, although file paths are supplied for two REG
  // files. The run is then expected to remove Rules.Reg and keep Account.Reg. The callbacks hold
  // this fixture's address and must not be called after it is gone.
  OptimizeSelection Selection() const {
    OptimizeSelection selection;
    selection.userFolder = scratch_.Path();
    selection.isItemSelected = [](ProtectedKind kind) { return kind == ProtectedKind::Accounts; };
    selection.backupFolderText = [this](std::wstring_view code) -> std::wstring {
      // Folder and file name travel as two items of one comma text, not as a joined path.
      if (code == L"RU") return JoinCommaText({scratch_ / L"REG", L"Rules.Reg"}, true);
      if (code == L"AC") return JoinCommaText({scratch_ / L"REG", L"Account.Reg"}, true);
      if (code == L"DR") return JoinCommaText({scratch_ / L"DR\\"}, true);
      return {};
    };
    selection.regFolder = [](std::wstring_view) { return std::wstring(); };
    return selection;
  }

  Harness::ScratchFolder scratch_;
};

TEST_F(MonitorToolWindowsTest, TheOptimizerWithoutBackupFolderCannotStart) {
  // Passing false here is what makes the dialog open with its start button disabled and the
  // message that the backup folder cannot be confirmed.
  TFRM_Opt dialog(Selection(), false, {});
  RunModal(dialog, L"TFRM_Opt", [](HWND shown) {
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(shown, TFRM_Opt::IDC_BTN_START)));
    EXPECT_EQ(Harness::WindowText(GetDlgItem(shown, TFRM_Opt::IDC_SB)), L"バックアップフォルダを確認できません。");
    const auto rows = Harness::ListViewRows(GetDlgItem(shown, TFRM_Opt::IDC_LV));
    // The rows are listed even when no run is possible. The assertion stops the lambda before
    // rows[8] could be read out of range.
    ASSERT_EQ(rows.size(), 9u);
    EXPECT_EQ(rows[0][0], L"アドレス帳");
    EXPECT_EQ(rows[8][0], L"指定ファイル");
    Harness::TakeScreenshot(L"optimize-unconfirmed");
    PostMessageW(shown, WM_COMMAND, IDCANCEL, 0);
  });
}

TEST_F(MonitorToolWindowsTest, TheOptimizerWorksThroughItsRowsAfterTheConfirmation) {
  Harness::WriteFileBytes(scratch_ / L"REG\\Rules.Reg", "r");
  Harness::WriteFileBytes(scratch_ / L"REG\\Account.Reg", "a");
  int finished = 0;
  TFRM_Opt::Host host;
  host.finished = [&] { ++finished; };
  TFRM_Opt dialog(Selection(), true, std::move(host));
  RunModal(dialog, L"TFRM_Opt", [&](HWND shown) {
    // Posted, not sent: a sent message would return only after the click was handled, and handling
    // it brings up the confirmation that this same thread has to answer.
    PostMessageW(shown, WM_COMMAND, MAKEWPARAM(TFRM_Opt::IDC_BTN_START, BN_CLICKED), 0);
    const HWND confirm = Harness::WaitForDialog(L"カルモア", 10000, GetCurrentProcessId());
    ASSERT_NE(confirm, nullptr);
    Harness::TakeScreenshot(L"optimize-confirm");
    PostMessageW(confirm, WM_COMMAND, IDYES, 0);
    const HWND list = GetDlgItem(shown, TFRM_Opt::IDC_LV);
    // The last row, index 8, serves as the sign that the run is over; checking the rows earlier
    // could catch some still unfinished.
    ASSERT_TRUE(Harness::WaitUntil(20000, [&] { return Harness::ListViewRows(list)[8][1] == L"完了"; }));
    for (const auto& row : Harness::ListViewRows(list)) EXPECT_EQ(row[1], L"完了") << row[0].size();
    EXPECT_EQ(Harness::WindowText(GetDlgItem(shown, TFRM_Opt::IDC_LBL)), L"最適化を完了しました。");
    Harness::TakeScreenshot(L"optimize-finished");
    PostMessageW(shown, WM_COMMAND, IDCANCEL, 0);
  });
  // Checked only after the window has closed, so a second call of the callback during closing
  // would be counted too.
  EXPECT_EQ(finished, 1);
  EXPECT_EQ(dialog.State(), OptimizeDialogState::Finished);
  // The unselected item's file is gone, while the file of the selected Accounts item survives the
  // same run.
  EXPECT_FALSE(FileExists(scratch_ / L"REG\\Rules.Reg"));
  EXPECT_TRUE(FileExists(scratch_ / L"REG\\Account.Reg"));
}

TEST_F(MonitorToolWindowsTest, TheRunNowDialogTellsOfACancelOnce) {
  TFRM_NowDlg dialog;
  int cancels = 0;
  dialog.OnCancelPressed = [&] { ++cancels; };
  dialog.Open(nullptr);
  dialog.SetInformation(L"C:\\Documents and Settings\\ユーザー\\My Documents\\とても長い名前のフォルダ\\さらに長い名前のサブフォルダ\\報告書.doc");
  Ui::Application::Wait(400);
  Harness::TakeScreenshot(L"runnow-dialog-alone");
  // The window belongs to this thread, so each SendMessage runs the handler before it returns and
  // no waiting is needed. The second press must leave the count at 1.
  for (int i = 0; i < 2; ++i) SendMessageW(dialog.Handle(), WM_COMMAND, IDCANCEL, 0);
  EXPECT_TRUE(dialog.CancelPressed());
  EXPECT_EQ(cancels, 1);
}

TEST(RunNowDialogText, ALongPassInFilesBytesAndTimeLeft) {
  constexpr std::uint64_t kMB = 1024 * 1024;
  // The time left is given in seconds: 720 becomes 12 minutes. Sizes show three significant
  // digits, hence 12.0 MB but 300 MB, and without an estimate the last part is dropped together
  // with its separator.
  EXPECT_EQ(PassLine({1234, 20000, 12 * kMB, 300 * kMB}, 720),
            L"1,234/20,000 ファイル\u300012.0 MB/300 MB\u3000残り約12分");
  EXPECT_EQ(PassLine({0, 25, 0, 2048}, std::nullopt), L"0/25 ファイル\u30000 バイト/2.00 KB");

  const std::uint64_t file = TimeLeft::kFileCostBytes;
  // Each file counts as kFileCostBytes on top of its real bytes. In the fourth row one of two
  // files is done but no bytes: (1 + 0) / (2 + 2) is a quarter, so 250. An empty pass gives 0 and
  // must not divide by its zero total.
  const std::pair<PassCounts, int> positions[] = {
      {{0, 10, 0, 10 * file}, 0},
      {{5, 10, 5 * file, 10 * file}, 500},
      {{10, 10, 10 * file, 10 * file}, Ui::ProgressBar::kRange},
      {{1, 2, 0, 2 * file}, 250},  // files weigh like their bytes
      {{0, 0, 0, 0}, 0},
  };
  for (const auto& [counts, position] : positions) EXPECT_EQ(PassPosition(counts), position) << counts.files;
}

// The bar and its line appear with the first counts of a long pass.
TEST_F(MonitorToolWindowsTest, TheRunNowDialogShowsALongPassesProgress) {
  TFRM_NowDlg dialog;
  dialog.Open(nullptr);
  dialog.SetInformation(L"C:\\Documents and Settings\\ユーザー\\My Documents\\報告書.doc");
  const HWND bar = GetDlgItem(dialog.Handle(), TFRM_NowDlg::IDC_PRB_PASS);
  const HWND line = GetDlgItem(dialog.Handle(), TFRM_NowDlg::IDC_LBL_PASS);
  ASSERT_TRUE(bar && line);
  EXPECT_FALSE(IsWindowVisible(bar));
  EXPECT_FALSE(IsWindowVisible(line));

  const PassCounts counts{1234, 20000, 5 * 1024 * 1024, 90 * 1024 * 1024};
  dialog.SetPassProgress(counts, 720);
  Ui::Application::Wait(400);
  EXPECT_TRUE(IsWindowVisible(bar));
  EXPECT_TRUE(IsWindowVisible(line));
  // Position and text are compared with PassPosition and PassLine themselves, so this checks that
  // the dialog passes the counts on; the exact values are covered by the test above.
  EXPECT_EQ(SendMessageW(bar, PBM_GETPOS, 0, 0), PassPosition(counts));
  EXPECT_EQ(Harness::WindowText(line), PassLine(counts, 720));
  Harness::TakeScreenshot(L"runnow-dialog-pass");
}

TEST_F(MonitorToolWindowsTest, TheVersionWindowClosesOnAClickAndTheSplashDoesNot) {
  Harness::DeleteRegValue(HKEY_LOCAL_MACHINE, kVersionKey, kVersionValue);
  TFRM_Logo version(LogoTag::Version);
  RunModal(version, L"TFRM_Logo", [](HWND shown) {
    const HWND versionLabel = Harness::FindChildWindow(shown, L"Static", L"Version 0.0.0.0");
    EXPECT_NE(versionLabel, nullptr);
    // The small logo is there but hidden (its icon is karumoa.exe's, which this test does not carry).
    const HWND smallLogo = GetDlgItem(shown, TFRM_Logo::IDC_SMALL_LOGO);
    ASSERT_NE(smallLogo, nullptr);
    EXPECT_FALSE(IsWindowVisible(smallLogo));
    // A click on either goes through to the window, which closes on it.
    for (HWND control : {versionLabel, smallLogo})
      EXPECT_EQ(SendMessageW(control, WM_NCHITTEST, 0, 0), HTTRANSPARENT);
    Harness::TakeScreenshot(L"version-window");
    PostMessageW(shown, WM_LBUTTONUP, 0, MAKELPARAM(100, 100));
  });
  EXPECT_FALSE(version.Exists());

  TFRM_Logo splash(LogoTag::Splash);
  splash.CreateModeless(nullptr);
  splash.Show(SW_SHOWNOACTIVATE);
  PostMessageW(splash.Handle(), WM_LBUTTONUP, 0, MAKELPARAM(100, 100));
  // The splash is modeless, so no modal loop handles the posted click. Without this wait it could
  // still be queued, and the checks below would pass without proving anything.
  Ui::Application::Wait(300);
  EXPECT_TRUE(splash.Exists());
  EXPECT_TRUE(IsWindowVisible(splash.Handle()));
}

}  // namespace
