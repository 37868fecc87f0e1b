// The visual layer's promises to every window built on it: the Japanese UI
// font on every control, errors stopped at the procedure boundary, modal
// results, the tray icon's events, and work done off the window's thread.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>

#include "Application.h"
#include "BackgroundWork.h"
#include "Controls.h"
#include "Dialog.h"
#include "InputBox.h"
#include "Messages.h"
#include "TestSupport.h"
#include "TrayIcon.h"
#include "UiFont.h"

namespace {

class UiLayerTest : public testing::Test {
 protected:
  void SetUp() override {
    Ui::Application::Initialize(GetModuleHandleW(nullptr));
    Ui::Application::SetTitle(L"ＵＩテスト");
    Ui::Application::SetExceptionHandler([this](const std::exception& error) { errors_.push_back(error.what()); });
  }
  void TearDown() override { Ui::Application::SetExceptionHandler(nullptr); }

  std::vector<std::string> errors_;
};

enum : UINT { IDC_LABEL = 100, IDC_BUTTON, IDC_EDIT, IDC_THROW };

class SampleDialog : public Ui::Dialog {
 public:
  SampleDialog() : Dialog(Options{L"UiTestSample", 0, nullptr, L"見本", WS_POPUP | WS_CAPTION, 0, 300, 120}) {}

  Ui::Label label;
  Ui::Button button;
  Ui::Edit edit;
  int commands = 0;

 protected:
  void OnInit() override {
    label.Create(hwnd_, IDC_LABEL, L"ラベル", {8, 8, 200, 16});
    button.Create(hwnd_, IDC_BUTTON, L"ボタン", {8, 32, 80, 24}, true);
    edit.Create(hwnd_, IDC_EDIT, L"表", {8, 64, 200, 22});
  }
  void OnCommand(UINT id, UINT code, HWND control) override {
    ++commands;
    if (id == IDC_THROW) throw std::runtime_error("dialog handler failed");
    Dialog::OnCommand(id, code, control);
  }
};

class ThrowingTimerWindow : public Ui::CustomWindow {
 public:
  void Create() { CreateHandle(ClassInfo{L"UiTestTimer"}, L"", WS_POPUP, 0, {}, nullptr); }
  using Window::Handle;

 protected:
  void OnTimer(UINT_PTR) override { throw std::runtime_error("window handler failed"); }
};

LOGFONTW FontOf(HWND window) {
  LOGFONTW font{};
  const auto handle = reinterpret_cast<HFONT>(SendMessageW(window, WM_GETFONT, 0, 0));
  GetObjectW(handle, sizeof font, &font);
  return font;
}

TEST_F(UiLayerTest, EveryControlCarriesTheJapaneseUiFont) {
  SampleDialog dialog;
  dialog.CreateModeless(nullptr);
  const int height = -MulDiv(Ui::kUiFontPoints, static_cast<int>(Ui::WindowDpi(dialog.Handle())), 72);
  for (HWND window : {dialog.Handle(), dialog.label.Handle(), dialog.button.Handle(), dialog.edit.Handle()}) {
    const LOGFONTW font = FontOf(window);
    EXPECT_STREQ(font.lfFaceName, L"MS UI Gothic");
    EXPECT_EQ(font.lfCharSet, SHIFTJIS_CHARSET);
    EXPECT_EQ(font.lfHeight, height);
  }
  wchar_t cls[64] = {};
  GetClassNameW(dialog.Handle(), cls, 64);
  EXPECT_STREQ(cls, L"UiTestSample");
}

TEST_F(UiLayerTest, HandlerErrorsStopAtTheProcedureBoundary) {
  SampleDialog dialog;
  dialog.CreateModeless(nullptr);
  SendMessageW(dialog.Handle(), WM_COMMAND, IDC_THROW, 0);
  SendMessageW(dialog.Handle(), WM_COMMAND, IDC_THROW, 0);
  EXPECT_EQ(dialog.commands, 2);  // the dialog still answers after an error
  EXPECT_TRUE(dialog.Exists());

  ThrowingTimerWindow window;
  window.Create();
  SetTimer(window.Handle(), 1, 10, nullptr);
  Harness::WaitUntil(5000, [&] { return errors_.size() >= 3; });
  KillTimer(window.Handle(), 1);
  ASSERT_GE(errors_.size(), 3u);
  EXPECT_EQ(errors_[0], "dialog handler failed");
  EXPECT_EQ(errors_[1], "dialog handler failed");
  EXPECT_EQ(errors_[2], "window handler failed");
}

// Answers the input box from another thread, as a user would.
void AnswerInputBox(const std::wstring& caption, const std::wstring& text, UINT button, std::atomic<bool>& done) {
  const HWND box = Harness::WaitForDialog(caption, 10000, GetCurrentProcessId());
  if (box) {
    SetWindowTextW(Harness::FindChildWindow(box, L"Edit", L""), text.c_str());
    SendMessageW(GetDlgItem(box, static_cast<int>(button)), BM_CLICK, 0, 0);
  }
  done = true;
}

TEST_F(UiLayerTest, InputBoxGivesTheAnswerOrNothing) {
  struct Case {
    UINT button;
    std::optional<std::wstring> answer;
  };
  for (const Case& c : {Case{IDOK, L"*.bak"}, Case{IDCANCEL, std::nullopt}}) {
    std::atomic<bool> done{false};
    std::thread user(AnswerInputBox, L"対象ファイルの追加", L"*.bak", c.button, std::ref(done));
    const auto answer = Ui::InputBox(nullptr, L"対象ファイルの追加", L"ワイルドカード", L"*.*");
    user.join();
    EXPECT_TRUE(done);
    EXPECT_EQ(answer, c.answer);
  }
}

TEST_F(UiLayerTest, TrayIconReportsClicksAndMenuChoices) {
  Ui::TrayIcon tray;
  tray.SetHint(L"準備中");
  EXPECT_EQ(Harness::WindowText(tray.NotifyWindow()), L"準備中");

  int doubleClicks = 0;
  UINT command = 0;
  tray.OnDoubleClick = [&] { ++doubleClicks; };
  tray.OnMenuCommand = [&](UINT id) { command = id; };
  HMENU menu = CreatePopupMenu();
  AppendMenuW(menu, MF_STRING, 11, L"一");
  AppendMenuW(menu, MF_STRING, 12, L"二");
  tray.SetPopupMenu(menu);

  const auto notify = [&](UINT mouseMessage) {
    PostMessageW(tray.NotifyWindow(), Ui::WM_TRAYICON_NOTIFY, Ui::TrayIcon::kIconId, mouseMessage);
    Ui::Application::Wait(100);
  };
  notify(WM_LBUTTONDBLCLK);
  EXPECT_EQ(doubleClicks, 1);
  tray.SetMouseEnabled(false);
  notify(WM_LBUTTONDBLCLK);
  EXPECT_EQ(doubleClicks, 1);
  tray.SetMouseEnabled(true);

  // The second item, picked with the keyboard while the menu is open.
  std::thread user([] {
    if (HWND popup = Harness::WaitForWindow(L"#32768", L"", 10000, GetCurrentProcessId())) {
      PostMessageW(popup, WM_KEYDOWN, VK_DOWN, 0);
      PostMessageW(popup, WM_KEYDOWN, VK_DOWN, 0);
      PostMessageW(popup, WM_KEYDOWN, VK_RETURN, 0);
    }
  });
  notify(WM_RBUTTONUP);
  user.join();
  EXPECT_EQ(command, 12u);
  DestroyMenu(menu);
}

// A window lists a large folder on a thread and takes the result when its
// message comes; a listing started anew (the window opened again) makes the
// older one's result void, whenever it comes; an error comes out of Take.
TEST_F(UiLayerTest, BackgroundResultGivesTheLatestStartOnce) {
  Ui::BackgroundResult<std::wstring> listing;
  EXPECT_FALSE(listing.Pending());
  EXPECT_FALSE(listing.Take());

  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  std::atomic<int> told{0};
  listing.Start([released] { released.wait(); return std::wstring(L"古い一覧"); }, [&] { ++told; });
  EXPECT_TRUE(listing.Pending());
  EXPECT_FALSE(listing.Take()) << "a result before the work is over";
  listing.Start([] { return std::wstring(L"新しい一覧"); }, [&] { ++told; });
  ASSERT_TRUE(Harness::WaitUntil(10000, [&] { return told == 1; }));
  EXPECT_TRUE(listing.Pending());
  EXPECT_EQ(listing.Take(), L"新しい一覧");
  EXPECT_FALSE(listing.Pending());
  EXPECT_FALSE(listing.Take()) << "taken twice";
  release.set_value();
  ASSERT_TRUE(Harness::WaitUntil(10000, [&] { return told == 2; }));
  EXPECT_FALSE(listing.Take()) << "the void result of the older start";

  listing.Start([]() -> std::wstring { throw std::runtime_error("読めません"); }, [&] { ++told; });
  ASSERT_TRUE(Harness::WaitUntil(10000, [&] { return told == 3; }));
  EXPECT_THROW(listing.Take(), std::runtime_error);
  EXPECT_FALSE(listing.Pending());
}

// The settings window loads its settings while a thread lists the drives:
// the work on this thread runs while the other is under way, and the
// result comes once both are over.
TEST_F(UiLayerTest, ComputeInBackgroundRunsMeanwhileAlongsideTheWork) {
  const DWORD caller = GetCurrentThreadId();
  std::promise<void> meanwhileRan;
  DWORD meanwhileThread = 0;
  const std::optional<DWORD> worker = Ui::ComputeInBackground<DWORD>(
      [ran = meanwhileRan.get_future().share()] {
        // Ends only once the work of the calling thread has been done.
        return ran.wait_for(std::chrono::seconds(10)) == std::future_status::ready ? GetCurrentThreadId() : 0;
      },
      [&] {
        meanwhileThread = GetCurrentThreadId();
        meanwhileRan.set_value();
      });
  ASSERT_TRUE(worker.has_value());
  EXPECT_NE(*worker, 0u) << "the work did not see the calling thread's work done while it ran";
  EXPECT_NE(*worker, caller);
  EXPECT_EQ(meanwhileThread, caller);
}

}  // namespace
