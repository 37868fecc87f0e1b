// The controls a form is built from beyond the standard ones: the drop target
// for files, the outlook bar, the toolbar with its drop-down menu, the spin
// edit, the check list box, pages and panels, the status bar's passing text,
// and the report list's selections and rows given on demand.
#include <windows.h>
#include <commctrl.h>
#include <ole2.h>
#include <shlobj.h>

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "Application.h"
#include "CheckListBox.h"
#include "Controls.h"
#include "Dialog.h"
#include "FileDrag.h"
#include "FileDropTarget.h"
#include "OutlookBar.h"
#include "PageControl.h"
#include "ReportView.h"
#include "SpinEdit.h"
#include "TestSupport.h"
#include "ToolBar.h"

namespace {

// Control ids run from 100 to 108 and command ids from 200, so OnCommand can tell them apart by
// comparing with ID_FIRST. A new control id has to stay below 200.
enum : UINT { IDC_TOOLBAR = 100, IDC_BAR, IDC_SPIN, IDC_CHECKS, IDC_PAGES, IDC_STATUS, IDC_ON_PAGE, IDC_REPORT, IDC_VIRTUAL };
enum : UINT { ID_FIRST = 200, ID_MENU, ID_MENU_ITEM };

// A form that notes the commands it gets and passes notifications on as a form does.
class Form : public Ui::Dialog {
 public:
  Form() : Dialog(Options{L"UiTestForm", 0, nullptr, L"フォーム", WS_POPUP | WS_CAPTION, 0, 400, 300}) {}

  // In order of arrival and never cleared by the form, so a test that compares the whole vector
  // also proves that no extra command came.
  std::vector<UINT> commands;
  // Points at a control in the test's own body. The test nulls it at the end, because the form
  // lives on until TearDown and could still be sent a WM_NOTIFY.
  Ui::ToolBar* toolbar = nullptr;
  Ui::PageControl* pages = nullptr;

 protected:
  void OnCommand(UINT id, UINT code, HWND control) override {
    // Leaves out what the other controls report about themselves, which would upset the exact
    // comparisons. IDC_ON_PAGE lies below ID_FIRST and so is let in by name.
    if (id >= ID_FIRST || id == IDC_ON_PAGE) commands.push_back(id);
    Dialog::OnCommand(id, code, control);
  }
  INT_PTR HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_NOTIFY) {
      const auto& header = *reinterpret_cast<const NMHDR*>(lParam);
      LRESULT result = 0;
      // The toolbar's answer carries a value for the sender, handed back through SetResult; the
      // page control only says whether the notification was its own. What neither takes goes on to
      // Dialog.
      if (toolbar && toolbar->HandleNotify(header, result)) return SetResult(result);
      if (pages && pages->HandleNotify(header)) return TRUE;
    }
    return Dialog::HandleMessage(message, wParam, lParam);
  }
};

class FormControlsTest : public testing::Test {
 protected:
  void SetUp() override {
    // Registering a drop target needs OLE started on this thread; CoInitialize alone would not do.
    OleInitialize(nullptr);
    Ui::Application::Initialize(GetModuleHandleW(nullptr));
    // Modeless, so the call returns and the test body runs the messages itself through
    // Application::Wait.
    form_.CreateModeless(nullptr);
    form_.Show(SW_SHOWNOACTIVATE);
  }
  void TearDown() override {
    // The window goes while OLE is still up; OleUninitialize balances the call in SetUp and comes
    // last.
    form_.Destroy();
    OleUninitialize();
  }

  // Takes client coordinates. The messages are posted, not sent, so that a control which runs its
  // own loop on the press finds the release waiting in the queue. When the press opens a menu,
  // this returns only after the menu has closed.
  static void Click(HWND window, POINT point) {
    PostMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(point.x, point.y));
    PostMessageW(window, WM_LBUTTONUP, 0, MAKELPARAM(point.x, point.y));
    Ui::Application::Wait(50);
  }

  Form form_;
};

TEST_F(FormControlsTest, FileDropTargetTakesCopyDropsOfFilesOnly) {
  Ui::FileDropTarget target;
  std::vector<std::vector<std::wstring>> drops;
  ASSERT_TRUE(target.Register(form_.Handle(), [&](const std::vector<std::wstring>& paths) { drops.push_back(paths); }));
  const std::vector<std::wstring> files{L"C:\\文書\\表.txt", L"D:\\b.doc"};
  struct Case {
    const char* name;
    std::vector<std::wstring> paths;  // empty: the data holds no file list
    DWORD offered;
    DWORD expected;
  };
  // The answer is copy alone, and only when copy is among the effects offered and the data holds
  // files. Copy, move and link together are 1 | 2 | 4 = 7, and the target must answer 1, not 7.
  const Case cases[] = {
      {"copy offered", files, DROPEFFECT_COPY, DROPEFFECT_COPY},
      {"copy, move and link offered", files, DROPEFFECT_COPY | DROPEFFECT_MOVE | DROPEFFECT_LINK, DROPEFFECT_COPY},
      {"move only", files, DROPEFFECT_MOVE, DROPEFFECT_NONE},
      {"link only", files, DROPEFFECT_LINK, DROPEFFECT_NONE},
      {"no file list", {}, DROPEFFECT_COPY, DROPEFFECT_NONE},
  };
  // The interface is called directly, in the order OLE uses during a drag: DragEnter, DragOver,
  // Drop. No mouse is needed.
  IDropTarget* drop = target.Target();
  ASSERT_NE(drop, nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    drops.clear();
    Harness::FileListData data(c.paths);
    // The effect goes in as what the source allows and comes out as what the target chose, so it
    // is set anew before each call. Otherwise, after a refused DragEnter, DragOver would be
    // offered nothing and its refusal would prove nothing.
    DWORD effect = c.offered;
    ASSERT_EQ(drop->DragEnter(&data, MK_LBUTTON, POINTL{10, 10}, &effect), S_OK);
    EXPECT_EQ(effect, c.expected);
    effect = c.offered;
    ASSERT_EQ(drop->DragOver(MK_LBUTTON, POINTL{12, 12}, &effect), S_OK);
    EXPECT_EQ(effect, c.expected);
    effect = c.offered;
    ASSERT_EQ(drop->Drop(&data, 0, POINTL{12, 12}, &effect), S_OK);
    EXPECT_EQ(effect, c.expected);
    if (c.expected == DROPEFFECT_COPY) {
      ASSERT_EQ(drops.size(), 1u);
      EXPECT_EQ(drops[0], c.paths);  // in the order of the drag
    } else {
      // A refused drop still returns S_OK; the refusal shows in the effect and in the callback not
      // being called.
      EXPECT_TRUE(drops.empty());
    }
  }
  target.Revoke();
  EXPECT_FALSE(target.Registered());
}

TEST_F(FormControlsTest, OutlookBarSelectsTheButtonClickedOrChosenWithTheKeyboard) {
  Ui::OutlookBar bar;
  bar.Create(form_.Handle(), IDC_BAR, {0, 0, 100, 300}, L"バックアップ設定");
  const HICON icon = LoadIconW(nullptr, IDI_APPLICATION);
  for (const wchar_t* caption : {L"一", L"二", L"三"}) bar.AddButton(caption, icon);
  std::vector<int> clicks;
  bar.OnButtonClick = [&](int index) { clicks.push_back(index); };
  const auto centre = [&](int index) {
    const RECT cell = bar.ButtonRect(index);
    return POINT{(cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2};
  };

  Click(bar.Handle(), centre(2));
  EXPECT_EQ(clicks, std::vector<int>{2});
  EXPECT_EQ(bar.Selected(), 2);

  // Pressed on one button and let go on another: no click, as with push buttons.
  const POINT from = centre(0), to = centre(1);
  // Posted by hand because Click puts the press and the release at the same point.
  PostMessageW(bar.Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(from.x, from.y));
  PostMessageW(bar.Handle(), WM_LBUTTONUP, 0, MAKELPARAM(to.x, to.y));
  Ui::Application::Wait(50);
  EXPECT_EQ(clicks.size(), 1u);
  EXPECT_EQ(bar.Selected(), 2);

  // The page button is no button.
  Click(bar.Handle(), POINT{10, 5});
  EXPECT_EQ(clicks.size(), 1u);

  // The keyboard goes round from the last to the first.
  SendMessageW(bar.Handle(), WM_KEYDOWN, VK_DOWN, 0);
  // Space presses the button the arrow key reached: from 2, the last of three, down to 0. clicks
  // is now {2, 0}.
  SendMessageW(bar.Handle(), WM_KEYDOWN, VK_SPACE, 0);
  EXPECT_EQ(clicks.back(), 0);
  EXPECT_EQ(bar.Selected(), 0);

  bar.Select(1);  // by the program: no click reported
  EXPECT_EQ(bar.Selected(), 1);
  EXPECT_EQ(clicks.size(), 2u);
}

TEST_F(FormControlsTest, ToolBarButtonsCommandAndDropDownTheirMenu) {
  HIMAGELIST images = ImageList_Create(32, 32, ILC_COLOR32 | ILC_MASK, 2, 0);
  ImageList_AddIcon(images, LoadIconW(nullptr, IDI_APPLICATION));
  HMENU menu = CreatePopupMenu();
  AppendMenuW(menu, MF_STRING, ID_MENU_ITEM, L"ヘルプ");
  Ui::ToolBar toolbar;
  toolbar.Create(form_.Handle(), IDC_TOOLBAR, {0, 0, 400, 60}, images);
  // The form hands WM_NOTIFY to the toolbar only once this is set, and the drop-down depends on
  // it.
  form_.toolbar = &toolbar;
  toolbar.AddButton(ID_FIRST, 0, L"今すぐ実行");
  toolbar.AddButton(ID_MENU, 0, L"ヘルプ", menu);

  const RECT first = toolbar.ButtonRect(ID_FIRST);
  const RECT second = toolbar.ButtonRect(ID_MENU);
  EXPECT_GT(first.right - first.left, 0);
  EXPECT_GE(second.left, first.right);  // side by side, in the order added
  Click(toolbar.Handle(), POINT{(first.left + first.right) / 2, (first.top + first.bottom) / 2});
  EXPECT_EQ(form_.commands, std::vector<UINT>{ID_FIRST});

  toolbar.EnableButton(ID_FIRST, false);
  EXPECT_FALSE(toolbar.ButtonEnabled(ID_FIRST));
  Click(toolbar.Handle(), POINT{(first.left + first.right) / 2, (first.top + first.bottom) / 2});
  EXPECT_EQ(form_.commands.size(), 1u);
  toolbar.EnableButton(ID_FIRST, true);
  EXPECT_TRUE(toolbar.ButtonEnabled(ID_FIRST));

  // The menu button drops its menu below itself; the item picked goes to the form.
  std::atomic<bool> belowButton{false};
  // Must be started before the click: an open menu runs its own loop on the test's thread, so only
  // another thread can pick from it. #32768 is the window class of menus.
  std::thread user([&] {
    if (HWND popup = Harness::WaitForWindow(L"#32768", L"", 10000, GetCurrentProcessId())) {
      Sleep(200);
      RECT shown{};
      GetWindowRect(popup, &shown);
      RECT button = second;
      // ButtonRect is in the toolbar's client coordinates and GetWindowRect in screen coordinates,
      // so both corners are mapped before comparing. Two pixels of slack allow for borders.
      MapWindowPoints(toolbar.Handle(), nullptr, reinterpret_cast<POINT*>(&button), 2);
      belowButton = shown.top >= button.bottom - 2 && shown.left >= button.left - 2;
      // Down highlights the menu's only item and Return picks it, which also ends the menu loop
      // and lets Click return.
      PostMessageW(popup, WM_KEYDOWN, VK_DOWN, 0);
      PostMessageW(popup, WM_KEYDOWN, VK_RETURN, 0);
    }
  });
  Click(toolbar.Handle(), POINT{(second.left + second.right) / 2, (second.top + second.bottom) / 2});
  user.join();
  // Lets a command still in the queue reach the form before commands is read.
  Ui::Application::Wait(100);
  EXPECT_TRUE(belowButton);
  ASSERT_EQ(form_.commands.size(), 2u);
  EXPECT_EQ(form_.commands[1], static_cast<UINT>(ID_MENU_ITEM));  // not the button's own id
  form_.toolbar = nullptr;
  DestroyMenu(menu);
  ImageList_Destroy(images);
}

TEST_F(FormControlsTest, SpinEditReadsItsNumberAndZeroForAnythingElse) {
  Ui::SpinEdit spin;
  spin.Create(form_.Handle(), IDC_SPIN, {10, 10, 80, 22});
  struct Case {
    const wchar_t* text;
    int value;
  };
  // Blanks around a number are allowed, but trailing text spoils it: "3分" gives 0, not 3. A number
  // too large for int also gives 0 and is not cut to the limit, while 2147483647, the largest int,
  // is kept.
  for (const Case& c : {Case{L"5", 5}, Case{L"-3", -3}, Case{L" 12 ", 12}, Case{L"", 0}, Case{L"abc", 0},
                        Case{L"3分", 0}, Case{L"99999999999", 0}, Case{L"2147483647", 2147483647}}) {
    spin.SetText(c.text);
    EXPECT_EQ(spin.Value(), c.value) << "text " << testing::PrintToString(std::wstring(c.text));
  }
  spin.SetValue(7);
  SendMessageW(spin.Arrows(), WM_KEYDOWN, VK_UP, 0);  // the arrows step from the value shown
  EXPECT_EQ(spin.Value(), 8);
  spin.SetValue(0);
  SendMessageW(spin.Arrows(), WM_KEYDOWN, VK_DOWN, 0);
  EXPECT_EQ(spin.Value(), -1);  // no limit of its own
}

TEST_F(FormControlsTest, CheckListBoxKeepsTextsAndMarks) {
  Ui::CheckListBox list;
  list.Create(form_.Handle(), IDC_CHECKS, {10, 10, 200, 120});
  EXPECT_EQ(list.Add(L"*.tmp", false), 0);
  EXPECT_EQ(list.Add(L"*.log", true), 1);
  EXPECT_EQ(list.Add(L"\"a b\".txt", false), 2);
  EXPECT_EQ(list.Count(), 3);
  EXPECT_EQ(list.Item(2), L"\"a b\".txt");
  EXPECT_FALSE(list.Checked(0));
  EXPECT_TRUE(list.Checked(1));
  EXPECT_EQ(list.Selected(), -1);
  // Marks are now {true, true, false}. Removing row 1 leaves {true, false}, so the last row must
  // bring its own mark up with its text and not take over the mark of the row removed.
  list.SetChecked(0, true);
  list.Select(1);
  EXPECT_EQ(list.Selected(), 1);
  list.Remove(1);
  EXPECT_EQ(list.Count(), 2);
  EXPECT_EQ(list.Item(1), L"\"a b\".txt");
  EXPECT_TRUE(list.Checked(0));
  EXPECT_FALSE(list.Checked(1));
}

TEST_F(FormControlsTest, PagesShowTheirTabsPageAndPassCommandsToTheForm) {
  Ui::PageControl pages;
  pages.Create(form_.Handle(), IDC_PAGES, {10, 10, 300, 200});
  form_.pages = &pages;
  Ui::Panel& first = pages.AddPage(L"一");
  Ui::Panel& second = pages.AddPage(L"二");
  // Made without a tab, so TabCount stays at 2 and no tab choice shows it. Its controls exist all
  // the same and keep their values.
  Ui::Panel& hidden = pages.AddPage(L"三", false);
  Ui::Button button;
  // The button's parent is the page, not the form, so its WM_COMMAND reaches the form only if the
  // page passes it on.
  button.Create(second.Handle(), IDC_ON_PAGE, L"押す", {10, 10, 80, 24});
  Ui::Label kept;
  kept.Create(hidden.Handle(), 0, L"値", {10, 10, 80, 16});

  EXPECT_EQ(pages.TabCount(), 2);
  EXPECT_EQ(pages.SelectedTab(), 0);
  EXPECT_TRUE(first.IsVisible());
  EXPECT_FALSE(second.IsVisible());
  EXPECT_FALSE(hidden.IsVisible());

  // A user's tab change comes as TCN_SELCHANGE.
  TabCtrl_SetCurSel(pages.Handle(), 1);
  // TabCtrl_SetCurSel moves the tab without sending TCN_SELCHANGE, so the notification is built
  // here and sent to the form, which hands it to the page control.
  NMHDR change{pages.Handle(), IDC_PAGES, static_cast<UINT>(TCN_SELCHANGE)};
  SendMessageW(form_.Handle(), WM_NOTIFY, IDC_PAGES, reinterpret_cast<LPARAM>(&change));
  EXPECT_FALSE(first.IsVisible());
  EXPECT_TRUE(second.IsVisible());
  EXPECT_FALSE(hidden.IsVisible());
  EXPECT_EQ(kept.Text(), L"値");

  SendMessageW(button.Handle(), BM_CLICK, 0, 0);
  EXPECT_EQ(form_.commands, std::vector<UINT>{IDC_ON_PAGE});
  form_.pages = nullptr;
}

TEST_F(FormControlsTest, StatusBarPassingTextLeavesItsTextAlone) {
  Ui::StatusBar status;
  status.Create(form_.Handle(), IDC_STATUS);
  status.SetText(L"設定中のため監視を停止しています。");
  status.ShowPassingText(L"サイズを計算しています");
  EXPECT_TRUE(status.ShowsPassingText());
  // Text gives the lasting text even while the passing one covers it.
  EXPECT_EQ(status.Text(), L"設定中のため監視を停止しています。");
  status.SetText(L"メディアを確認できません。");  // changed while covered
  status.EndPassingText();
  EXPECT_FALSE(status.ShowsPassingText());
  EXPECT_EQ(status.Text(), L"メディアを確認できません。");
}

TEST_F(FormControlsTest, ReportViewSelectsOneRowOrManyWhenAllowedAndCountsRowsGivenOnDemand) {
  Ui::ReportView list;
  list.Create(form_.Handle(), IDC_REPORT, {0, 0, 200, 100}, {{L"名前", 100}});
  for (const wchar_t* name : {L"a", L"b", L"c"}) list.AddRow({name});
  // Sets the state on the list view itself, past SelectRow, so nothing but the control's own mode
  // decides whether other rows stay selected.
  const auto select = [&](int row) { ListView_SetItemState(list.Handle(), row, LVIS_SELECTED, LVIS_SELECTED); };
  EXPECT_EQ(list.SelectedRow(), -1);
  list.SelectRow(1);
  select(2);  // a single-selection list drops the row selected before
  EXPECT_EQ(list.SelectedRows(), std::vector<int>{2});
  list.AllowManySelected();
  list.SelectRow(0);  // and clears the others
  // SelectRow(0) left {0}, and this adds row 2 without clearing. SelectedRow then gives the first
  // of the two.
  select(2);
  EXPECT_EQ(list.SelectedRows(), (std::vector<int>{0, 2}));
  EXPECT_EQ(list.SelectedRow(), 0);

  Ui::ReportView rows;
  rows.CreateVirtual(form_.Handle(), IDC_VIRTUAL, {0, 100, 200, 100}, {{L"名前", 100}});
  // Only the count is given and no row is added, so a large number costs nothing here. Clear must
  // bring this count back to 0 too.
  rows.SetVirtualRowCount(100000);
  EXPECT_EQ(rows.RowCount(), 100000);
  rows.Clear();
  EXPECT_EQ(rows.RowCount(), 0);
}

}  // namespace
