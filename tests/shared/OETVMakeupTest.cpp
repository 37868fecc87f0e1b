/*
 * Checks how a mail store becomes a tree with check boxes and how the checks travel to and from
 * the settings. WriteStore puts a made-up store into a scratch folder that the registry names as
 * the store root; BuildMailTree copies it, reads the copy and fills the tree and the folder list.
 * LoadMailChecks then marks nodes from stored paths and SaveMailChecks writes the checked ones
 * back, so the tree has to be built first. Fixed nodes take positions 0 to 6, and the first store
 * folder below the local folders comes at 7.
 */
#include "OETVMakeup.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <future>

#include "AnsiText.h"
#include "CheckTreeView.h"
#include "DbxBuilder.h"
#include "FileSystem.h"
#include "IniFile.h"
#include "MailTreeCommands.h"
#include "PathText.h"
#include "SettingsSchema.h"
#include "TestSupport.h"

using Harness::ScratchFolder;
using Folder = DbxBuilder::Folder;

namespace {

const wchar_t kMailKey[] = L"Software\\Microsoft\\Outlook Express";
const wchar_t kLive[] = L"folders.dbx";
const wchar_t kCopy[] = L"karumoa.___";
// The form of a stored item: the flag, then the captions from the leaf up to the root.
const wchar_t kInboxItem[] = L"T/受信トレイ(受信トレイ.dbx)/ローカル フォルダ/Outlook Express";

// One line per node in absolute order: indentation by level, state, caption.
std::wstring Dump(const CheckTreeModel& tree) {
  std::wstring out;
  for (int i = 0; i < tree.Count(); ++i) {
    const auto node = tree.NodeAt(i);
    out += std::wstring(2 * tree.Level(node), L' ') + std::to_wstring(tree.State(node)) + L" " + tree.Caption(node) +
           L"\n";
  }
  return out;
}

// The nodes that are there whatever the store holds. The two upper levels have state 0, no box,
// and the five folders have state 1, an empty box.
const wchar_t kFixedDump[] =
    L"0 Outlook Express\n"
    L"  0 ローカル フォルダ\n"
    L"    1 受信トレイ(受信トレイ.dbx)\n"
    L"    1 送信トレイ(送信トレイ.dbx)\n"
    L"    1 送信済みアイテム(送信済みアイテム.dbx)\n"
    L"    1 削除済みアイテム(削除済みアイテム.dbx)\n"
    L"    1 下書き(下書き.dbx)\n";

Toe5_FolderInfo Info(int index, int parent, const wchar_t* name, const wchar_t* file) {
  return {index, parent, name, file};
}

// Captions come in absolute order, so a test also sees which of several nodes was reached first.
std::vector<std::wstring> CheckedCaptions(const CheckTreeModel& tree) {
  std::vector<std::wstring> out;
  for (int i = 0; i < tree.Count(); ++i)
    if (tree.State(tree.NodeAt(i)) == 2) out.push_back(tree.Caption(tree.NodeAt(i)));
  return out;
}

// A mail store registered for the current user, in a scratch folder.
class MailTree : public testing::Test {
 protected:
  void SetUp() override {
    Harness::SetMakerValue(L"OutlookExpress", std::nullopt);
    Harness::DeleteRegKey(HKEY_CURRENT_USER, L"Identities");
    // Set again for every test, because each one has its own scratch folder and TearDown deletes
    // the key.
    Harness::SetRegString(HKEY_CURRENT_USER, kMailKey, L"Store Root", ExcludeTrailingBackslash(store_.Path()));
  }
  void TearDown() override { Harness::DeleteRegKey(HKEY_CURRENT_USER, kMailKey); }

  void WriteStore(const std::vector<Folder>& folders) {
    Harness::WriteFileBytes(store_ / kLive, DbxBuilder::Store(folders, 4));
  }
  // The tree of a store holding these folders.
  void BuildWith(const std::vector<Folder>& folders) {
    WriteStore(folders);
    EXPECT_TRUE(BuildMailTree(tree_, list_, kLive, kCopy));
  }

  ScratchFolder store_;
  ScratchFolder data_;
  CheckTreeModel tree_;
  Toe5_FolderList list_;
};

struct MessageBoxSeen {
  std::wstring text, caption;
  bool informationIcon = false;
};

// Called by EnumChildWindows for each child; returning FALSE ends the search at the first icon,
// and found carries the address of the caller's HWND. SS_ICON is a value inside the type bits and
// not a flag, so the style is masked before the comparison.
BOOL CALLBACK FindIconStatic(HWND child, LPARAM found) {
  if ((GetWindowLongW(child, GWL_STYLE) & SS_TYPEMASK) != SS_ICON) return TRUE;
  *reinterpret_cast<HWND*>(found) = child;
  return FALSE;
}

// Waits for the message box of this process, takes its picture, reads it and answers it.
std::future<MessageBoxSeen> AnswerMessageBox(std::wstring screenshot) {
  // A message box blocks the thread that opens it, so it has to be answered from another one. The
  // text is captured by value because the task runs on after this function has returned.
  return std::async(std::launch::async, [screenshot] {
    MessageBoxSeen seen;
    HWND box = Harness::WaitForDialog(L"", 10000, GetCurrentProcessId());
    // Without a box the result stays empty, and the caller's comparison of the text fails.
    if (!box) return seen;
    Harness::TakeScreenshot(screenshot);
    // 0xFFFF is the control id of the text in a standard message box.
    seen.text = Harness::WindowText(GetDlgItem(box, 0xFFFF));
    seen.caption = Harness::WindowText(box);
    HWND icon = nullptr;
    EnumChildWindows(box, FindIconStatic, reinterpret_cast<LPARAM>(&icon));
    // LoadIconW returns a shared handle for a system icon, so comparing handles is enough to
    // recognise it.
    seen.informationIcon =
        icon && reinterpret_cast<HICON>(SendMessageW(icon, STM_GETICON, 0, 0)) == LoadIconW(nullptr, IDI_INFORMATION);
    // The answer is sent last, since the window and its texts are gone once the box closes.
    PostMessageW(box, WM_COMMAND, IDOK, 0);
    return seen;
  });
}

}  // namespace

TEST(MailTreeNodes, RecordsBecomeNodesByTheirRules) {
  CheckTreeModel tree;
  const Toe5_FolderList folders = {
      Info(9, 0, L"ニュース", L""),          // below the store's root: no box
      Info(10, 9, L"サブ", L"サブ.dbx"),
      Info(2, 0, L"two", L"two.dbx"),        // indexes 0-8 are never shown
      Info(3, 1, L"three", L"three.dbx"),
      Info(4, 1, L"Inbox", L"Inbox.dbx"),    // the fixed caption stays
      Info(11, 12, L"早すぎ", L"a.dbx"),     // its parent comes later
      Info(12, 1, L"親", L"p.dbx"),
      Info(13, 1, L"a/b", L"ab.dbx"),
      Info(14, 2, L"no parent", L"n.dbx"),   // index 2 has no node
      Info(20, 9, L"X1", L"x1.dbx"),
      Info(20, 1, L"X2", L"x2.dbx"),         // the same index again, earlier in absolute order
      Info(21, 20, L"Xの子", L"c.dbx"),
  };
  // The parent is looked up among the nodes made so far, so the order of the records matters: 11
  // is dropped because 12 comes after it. Index 20 occurs twice, and its child 21 goes under X2,
  // which stands before X1 in absolute order although its record came later.
  FillMailTree(tree, folders);
  EXPECT_EQ(Dump(tree), std::wstring(kFixedDump) +
                            L"    1 親(p.dbx)\n"
                            L"    1 a/b(ab.dbx)\n"
                            L"    1 X2(x2.dbx)\n"
                            L"      1 Xの子(c.dbx)\n"
                            L"  0 ニュース\n"
                            L"    1 サブ(サブ.dbx)\n"
                            L"    1 X1(x1.dbx)\n");
}

TEST_F(MailTree, EmptyMissingAndUnregisteredStoresShowTheFixedNodes) {
  BuildWith({});
  EXPECT_EQ(Dump(tree_), kFixedDump);
  EXPECT_EQ(Harness::ReadFileBytes(store_ / kCopy), Harness::ReadFileBytes(store_ / kLive)) << "the copy is read";

  DeleteFileW((store_ / kLive).c_str());
  DeleteFileW((store_ / kCopy).c_str());
  // With both files gone, the nodes can only be the fixed ones, and no copy may be made from
  // nothing.
  EXPECT_TRUE(BuildMailTree(tree_, list_, kLive, kCopy));  // no store is no failure
  EXPECT_EQ(Dump(tree_), kFixedDump);
  EXPECT_FALSE(FileExists(store_ / kCopy));

  Harness::DeleteRegKey(HKEY_CURRENT_USER, kMailKey);
  EXPECT_TRUE(BuildMailTree(tree_, list_, kLive, kCopy));
  EXPECT_EQ(Dump(tree_), kFixedDump);
}

TEST_F(MailTree, BuildReplacesTheTreeAndTheListFromTheStore) {
  BuildWith({{9, 1, "old", "old.dbx"}});
  // The second build uses the same tree and list, so anything left of "old" would show up below.
  BuildWith({{9, 1, ToAnsi(L"仕事"), ToAnsi(L"仕事.dbx")}, {10, 9, ToAnsi(L"表計算"), ToAnsi(L"表計算.dbx")}});
  EXPECT_EQ(Dump(tree_), std::wstring(kFixedDump) +
                             L"    1 仕事(仕事.dbx)\n"
                             L"      1 表計算(表計算.dbx)\n");
  // The list holds the records of the store only, not the fixed nodes.
  ASSERT_EQ(list_.size(), 2u);
  EXPECT_EQ(list_[1].name, L"表計算");
}

TEST_F(MailTree, UnreadableStoreIsReportedAndKeepsTheStoredSelection) {
  std::string damaged = DbxBuilder::Store({{9, 1, "a", "a.dbx"}, {10, 9, "b", "b.dbx"}}, 4);
  // Cutting 30 bytes off the end leaves a file that exists but cannot be read to its end, unlike
  // the missing store, which is no failure.
  damaged.resize(damaged.size() - 30);
  Harness::WriteFileBytes(store_ / kLive, damaged);
  IniFile settings(data_ / L"alice.ini");
  settings.WriteInteger(L"OETV", L"Count", 1);
  settings.WriteString(L"OETV", L"ITEM0", kInboxItem);
  settings.UpdateFile();
  // Taken after UpdateFile, so the later comparison covers the file byte for byte.
  const std::string stored = Harness::ReadFileBytes(data_ / L"alice.ini");

  // The tree itself shows nothing: the window that rebuilds it tells the user.
  EXPECT_FALSE(BuildMailTree(tree_, list_, kLive, kCopy));
  EXPECT_EQ(tree_.Count(), 0);
  // Must start before RebuildMailTree, which does not return until its box is answered.
  auto answered = AnswerMessageBox(L"mail-store-busy");
  EXPECT_FALSE(RebuildMailTree(nullptr, tree_, list_, kLive, kCopy));
  const MessageBoxSeen seen = answered.get();
  EXPECT_EQ(seen.text, L"OutlookExpressが起動している場合は終了してください。");
  EXPECT_EQ(seen.caption, L"カルモア");
  EXPECT_TRUE(seen.informationIcon);
  EXPECT_EQ(tree_.Count(), 0);

  // Even checking everything finds no node in the empty tree. Saving that as a list would write
  // Count 0 and lose the user's selection, so the file has to stay as it was.
  LoadMailChecks(tree_, settings, true);
  SaveMailChecks(tree_, settings);
  EXPECT_EQ(Harness::ReadFileBytes(data_ / L"alice.ini"), stored);
  EXPECT_EQ(IniFile(data_ / L"alice.ini").ReadString(L"OETV", L"ITEM0", L""), kInboxItem);
}

TEST_F(MailTree, SavedChecksAreLeafFirstPathsOfCheckedNodes) {
  BuildWith({{9, 1, "Work", "Work.dbx"}, {10, 9, "Sub", "Sub.dbx"}});
  IniFile settings(data_ / L"alice.ini");
  // A longer list from an earlier save.
  for (int n = 0; n < 5; ++n) settings.WriteString(L"OETV", Settings::ItemKey(n), L"T/stale");
  for (int i = 0; i < tree_.Count(); ++i) {
    const auto node = tree_.NodeAt(i);
    // Node 2 is the inbox. Work stays unchecked although its child is checked, so the saved list
    // must hold Sub alone and not its parent.
    if (tree_.Caption(node) == L"Sub(Sub.dbx)" || i == 2) tree_.SetState(node, 2);
  }
  SaveMailChecks(tree_, settings);

  // A new object reads the file from disk, which shows that SaveMailChecks wrote it without a call
  // to UpdateFile here.
  const IniFile written(data_ / L"alice.ini");
  EXPECT_EQ(written.ReadInteger(L"OETV", L"Count", -1), 2);
  EXPECT_EQ(written.ReadString(L"OETV", L"ITEM0", L""), kInboxItem);
  EXPECT_EQ(written.ReadString(L"OETV", L"ITEM1", L""),
            L"T/Sub(Sub.dbx)/Work(Work.dbx)/ローカル フォルダ/Outlook Express");
  // Count now ends the list at two items, so the older keys behind it are not read as checks.
  EXPECT_EQ(written.ReadString(L"OETV", L"ITEM2", L""), L"T/stale") << "stale keys are left in place";
}

TEST_F(MailTree, LoadedChecksFindTheFirstNodeOfAPathInAnyLetterCase) {
  // The five folders become nodes 7 to 11; the first two have the same caption and parent, and so
  // the same path.
  BuildWith({{9, 1, "Same", "s.dbx"}, {10, 1, "Same", "s.dbx"}, {11, 1, "Mixed", "m.dbx"}, {12, 1, "a/b", "ab.dbx"},
             {13, 1, "Off", "off.dbx"}});
  IniFile settings(data_ / L"alice.ini");
  const std::vector<std::wstring> items = {
      L"T/Same(s.dbx)/ローカル フォルダ/Outlook Express",
      L"T/mIXED(M.DBX)/ローカル フォルダ/outlook express",
      L"T/a/b(ab.dbx)/ローカル フォルダ/Outlook Express",
      L"F/Off(off.dbx)/ローカル フォルダ/Outlook Express",
      L"T/Gone(g.dbx)/ローカル フォルダ/Outlook Express",
      L"T/送信トレイ(送信トレイ.dbx)/ローカル フォルダ/Outlook Express",  // beyond Count
  };
  for (size_t n = 0; n < items.size(); ++n) settings.WriteString(L"OETV", Settings::ItemKey(int(n)), items[n]);
  // Five of the six items count. The sixth names a node that exists, so it would be checked if
  // Count were ignored.
  settings.WriteInteger(L"OETV", L"Count", 5);

  // false takes the checks from the stored list; true, used in other tests, checks every folder
  // instead.
  LoadMailChecks(tree_, settings, false);
  // The "/" inside a caption is split off and joined again, so that path still matches.
  EXPECT_EQ(CheckedCaptions(tree_), (std::vector<std::wstring>{L"Same(s.dbx)", L"Mixed(m.dbx)", L"a/b(ab.dbx)"}));
  EXPECT_EQ(tree_.State(tree_.NodeAt(7)), 2) << "only the first of two equal paths";
  EXPECT_EQ(tree_.State(tree_.NodeAt(8)), 1);

  SaveMailChecks(tree_, settings);
  // Of the five items, "Off" was not checked and "Gone" has no node, which leaves three to write.
  EXPECT_EQ(IniFile(data_ / L"alice.ini").ReadInteger(L"OETV", L"Count", -1), 3) << "the unmatched item is dropped";
}

TEST_F(MailTree, CheckAllChecksEveryFolderFromLevelTwoAndSavesAtOnce) {
  BuildWith({{9, 0, "news", ""}, {10, 9, "group", "g.dbx"}, {11, 1, "Work", "w.dbx"}});
  IniFile settings(data_ / L"alice.ini");
  // The settings hold no list at this point, so the checks can only come from the true argument.
  // The level decides, not the branch: news on level 1 keeps state 0, and group below it is
  // checked.
  LoadMailChecks(tree_, settings, true);
  EXPECT_EQ(Dump(tree_), std::wstring(L"0 Outlook Express\n"
                                       L"  0 ローカル フォルダ\n"
                                       L"    2 受信トレイ(受信トレイ.dbx)\n"
                                       L"    2 送信トレイ(送信トレイ.dbx)\n"
                                       L"    2 送信済みアイテム(送信済みアイテム.dbx)\n"
                                       L"    2 削除済みアイテム(削除済みアイテム.dbx)\n"
                                       L"    2 下書き(下書き.dbx)\n"
                                       L"    2 Work(w.dbx)\n"
                                       L"  0 news\n"
                                       L"    2 group(g.dbx)\n"));
  // Five fixed folders, Work and group make seven.
  EXPECT_EQ(IniFile(data_ / L"alice.ini").ReadInteger(L"OETV", L"Count", -1), 7);

  UncheckAllMailFolders(tree_);
  EXPECT_TRUE(CheckedCaptions(tree_).empty());
  // Unchecking must not give a box to a node that has none: state 0 stays 0.
  EXPECT_EQ(tree_.State(tree_.NodeAt(0)), 0);
}

TEST_F(MailTree, ReadCheckItemGivesFalseTrueOrTheCaption) {
  IniFile settings(data_ / L"alice.ini");
  const std::pair<const wchar_t*, const wchar_t*> cases[] = {
      {L"", L"False"},
      {L"F/受信トレイ(受信トレイ.dbx)/ローカル フォルダ/Outlook Express", L"False"},
      {L"x/T", L"False"},
      {L"T", L"True"},
      {L"T/", L""},
      {kInboxItem, L"受信トレイ(受信トレイ.dbx)"},
  };
  for (int n = 0; n < int(std::size(cases)); ++n) {
    settings.WriteString(L"IETV", Settings::ItemKey(n), cases[n].first);
    // The first element has to be exactly "T", or the result is "False". With nothing after it the
    // result is "True", otherwise the second element, which is empty for "T/" and the leaf caption
    // for a full path.
    EXPECT_EQ(ReadCheckItem(settings, L"IETV", Settings::ItemKey(n)), cases[n].second) << cases[n].first;
  }
  // A key that does not exist reads like an unchecked item.
  EXPECT_EQ(ReadCheckItem(settings, L"OETV", L"ITEM99"), L"False");
}

// A window as the settings page shows it, for a look at the Japanese captions and boxes.
TEST_F(MailTree, ScreenshotOfABuiltMailTree) {
  WNDCLASSW cls{};
  cls.lpfnWndProc = DefWindowProcW;
  cls.hInstance = GetModuleHandleW(nullptr);
  // Windows expects a system colour given as a class brush to be its index plus one.
  cls.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  cls.lpszClassName = L"MailTreeShot";
  RegisterClassW(&cls);
  HWND frame = CreateWindowW(L"MailTreeShot", L"アウトルックエクスプレス", WS_OVERLAPPED | WS_CAPTION | WS_VISIBLE,
                             40, 40, 380, 420, nullptr, nullptr, cls.hInstance, nullptr);
  ASSERT_TRUE(frame);
  // A negative height asks for the height of the characters and not of the whole line cell.
  HFONT font = CreateFontW(-12, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, SHIFTJIS_CHARSET, OUT_DEFAULT_PRECIS,
                           CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, L"MS UI Gothic");
  {
    // The inner block destroys the view before the frame that holds it and the font it draws with.
    RECT client;
    GetClientRect(frame, &client);
    InflateRect(&client, -8, -8);
    CheckTreeView view(frame, 100, client);
    SendMessageW(view.Handle(), WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
    WriteStore({{9, 1, ToAnsi(L"仕事"), ToAnsi(L"仕事.dbx")},
                {10, 9, ToAnsi(L"見積もり"), ToAnsi(L"見積もり.dbx")},
                {11, 9, ToAnsi(L"表計算ソフト"), ToAnsi(L"表計算ソフト.dbx")},
                {12, 1, ToAnsi(L"家族"), ToAnsi(L"家族.dbx")},
                {13, 0, ToAnsi(L"ニュース"), ""},
                {14, 13, ToAnsi(L"地域の話題"), ToAnsi(L"地域の話題.dbx")}});
    BuildMailTree(view.Model(), list_, kLive, kCopy);
    // 仕事 is node 7, so these are the inbox and the two folders below 仕事.
    for (int i : {2, 8, 9}) view.Model().SetState(view.Model().NodeAt(i), 2);

    // The control must hold as many items as the model, or the picture would not show the tree
    // that was built.
    EXPECT_EQ(TreeView_GetCount(view.Handle()), static_cast<UINT>(view.Model().Count()));
    // The condition never holds, so this waits out the full time before the picture is taken.
    Harness::WaitUntil(500, [] { return false; });
    EXPECT_TRUE(Harness::TakeScreenshot(L"MailTree"));
  }
  DestroyWindow(frame);
  DeleteObject(font);
}
