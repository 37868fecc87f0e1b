// The folder selection dialogs driven as a user drives them: the dialog runs
// modally on the test's thread while a helper thread finds it, opens nodes
// of its shell tree, clicks, types and reads the status bar.
#include <windows.h>
#include <commctrl.h>
#include <shellapi.h>
#include <shlobj.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <future>
#include <memory>

#include "Application.h"
#include "CheckTreeView.h"
#include "DRTVMakeup.h"
#include "FileSystem.h"
#include "FolderTreeCommands.h"
#include "IniFile.h"
#include "PathText.h"
#include "SelFolder.h"
#include "SelTreeFolder.h"
#include "TestSupport.h"

using Harness::ScratchFolder;
using Harness::SetMakerValue;

namespace {

// The status-bar texts the tests expect. They are compared whole, so a change of wording in the
// dialogs has to be repeated here.
const wchar_t kNoFolder[] = L"フォルダを指定してください。";
const wchar_t kNotFixed[] = L"ハードディスク以外指定できません。";
const wchar_t kListed[] = L"すでに登録されています。";
const wchar_t kHoldsDestination[] = L"指定できません。バックアップ先を含んでいます。";
const wchar_t kCreated[] = L"作成しました。";

// The name the shell shows for a folder (a drive root, the computer).
std::wstring ShellName(LPCITEMIDLIST pidl) {
  // SHGFI_PIDL makes the shell read the first argument as an item list; without it the pointer
  // would be taken for a path string. The zeroed struct gives an empty name when the call fails.
  SHFILEINFOW info{};
  SHGetFileInfoW(reinterpret_cast<LPCWSTR>(pidl), 0, &info, sizeof info, SHGFI_PIDL | SHGFI_DISPLAYNAME);
  return info.szDisplayName;
}

// The computer's name differs between Windows languages and versions, so the shell is asked for it
// instead of a fixed text being compared. The item list belongs to the caller and is freed here.
std::wstring ComputerName() {
  LPITEMIDLIST pidl = nullptr;
  if (FAILED(SHGetFolderLocation(nullptr, CSIDL_DRIVES, nullptr, 0, &pidl))) return {};
  std::wstring name = ShellName(pidl);
  CoTaskMemFree(pidl);
  return name;
}

// The tree labels a drive with its display name, which can hold the volume label, so a node cannot
// be found by "D:" alone.
std::wstring DriveName(wchar_t letter) {
  const wchar_t root[] = {letter, L':', L'\\', 0};
  SHFILEINFOW info{};
  SHGetFileInfoW(root, 0, &info, sizeof info, SHGFI_DISPLAYNAME);
  return info.szDisplayName;
}

// A user at a folder selection dialog of this process, working from another thread.
class User {
 public:
  // Must be constructed on the helper thread while the test's thread is in, or about to enter, the
  // modal loop. COM is initialised for this thread because the methods here call the shell; the
  // destructor undoes it on the same thread. When no dialog or no tree turns up, tree_ stays null
  // and Ready returns false.
  explicit User(const wchar_t* dialogClass) : class_(dialogClass) {
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    dialog_ = Harness::WaitForWindow(dialogClass, L"", 10000, GetCurrentProcessId());
    Harness::WaitUntil(5000, [&] { return dialog_ && IsWindowVisible(dialog_); });
    tree_ = dialog_ ? Harness::FindChildWindow(dialog_, WC_TREEVIEWW, L"") : nullptr;
  }
  ~User() {
    // Whatever happened, the dialog does not outlive the user.
    HWND dialog = dialog_ ? dialog_ : Harness::WaitForWindow(class_, L"", 10000, GetCurrentProcessId());
    // Without this, a helper that gave up early would leave ShowModal waiting and the test would
    // hang. A dialog the constructor missed is looked for once more. The message is posted, so
    // this thread does not wait for the dialog to close.
    if (IsWindow(dialog)) PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
    CoUninitialize();
  }

  bool Ready() const { return tree_ != nullptr; }
  HWND Dialog() const { return dialog_; }
  std::wstring Caption() const { return Harness::WindowText(dialog_); }
  std::wstring Status() const {
    return Harness::WindowText(Harness::FindChildWindow(dialog_, STATUSCLASSNAMEW, L""));
  }
  // A dialog that is hidden counts as closed even while its window still exists.
  bool Open() const { return IsWindow(dialog_) && IsWindowVisible(dialog_); }

  std::wstring Text(HTREEITEM item) const {
    wchar_t text[MAX_PATH] = {};
    TVITEMW tv{};
    tv.mask = TVIF_TEXT;
    tv.hItem = item;
    tv.pszText = text;
    tv.cchTextMax = MAX_PATH;
    // The message carries a pointer to this function's buffer. That works across threads, but only
    // because the dialog belongs to this same process.
    SendMessageW(tree_, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&tv));
    return text;
  }
  HTREEITEM Selected() const { return TreeView_GetSelection(tree_); }

  // A click on the node's caption, left or right; true once the node is selected.
  bool Click(HTREEITEM item, bool right = false) const {
    // A node scrolled out of view cannot be clicked, so it is brought into view before its
    // rectangle is read.
    TreeView_EnsureVisible(tree_, item);
    RECT rect{};
    TreeView_GetItemRect(tree_, item, &rect, TRUE);
    // The rectangle covers the caption only, so its centre misses the expand button and the icon.
    const LPARAM at = MAKELPARAM((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
    // Both through the dialog's queue, in order: the control's mouse tracking
    // after the press waits for the release there.
    PostMessageW(tree_, right ? WM_RBUTTONDOWN : WM_LBUTTONDOWN, right ? MK_RBUTTON : MK_LBUTTON, at);
    PostMessageW(tree_, right ? WM_RBUTTONUP : WM_LBUTTONUP, 0, at);
    // Posted messages return before they are handled, so the selection is polled.
    return Harness::WaitUntil(5000, [&] { return Selected() == item; });
  }
  // Selects the node and opens it with the right arrow key.
  void Expand(HTREEITEM item) const {
    // Needed because the right arrow on a node that is already open would move the selection to
    // its first child.
    if (TreeView_GetItemState(tree_, item, TVIS_EXPANDED) & TVIS_EXPANDED) return;
    Click(item);
    // The key acts on the selected node, hence the click before it. It is sent rather than posted,
    // so it has been handled by the time a caller reads the children.
    SendMessageW(tree_, WM_KEYDOWN, VK_RIGHT, 0);
  }
  // Opens the parent as a side effect. The text must match exactly, and the result is null when no
  // child has it.
  HTREEITEM Child(HTREEITEM parent, const std::wstring& text) const {
    Expand(parent);
    for (HTREEITEM c = TreeView_GetChild(tree_, parent); c; c = TreeView_GetNextSibling(tree_, c))
      if (Text(c) == text) return c;
    return nullptr;
  }
  // A closed node gets selected while it is opened, so a test that goes on to press a button
  // selects its node again first.
  std::vector<std::wstring> ChildTexts(HTREEITEM parent) const {
    Expand(parent);
    std::vector<std::wstring> texts;
    for (HTREEITEM c = TreeView_GetChild(tree_, parent); c; c = TreeView_GetNextSibling(tree_, c))
      texts.push_back(Text(c));
    return texts;
  }

  HTREEITEM Computer() const { return Child(TreeView_GetRoot(tree_), ComputerName()); }
  // The node of a folder such as D:\Work, found through the computer, the drive and each folder name.
  HTREEITEM Folder(const std::wstring& path) const {
    HTREEITEM item = Computer();
    if (item) item = Child(item, DriveName(path[0]));
    // Start 3 skips the drive part. For D:\Work, find returns npos, min turns that into the length
    // 7, the child "Work" is taken and start becomes 8, which ends the loop. A trailing backslash
    // adds no empty name. A part that is not found makes item null and stops the walk.
    for (size_t start = 3; item && start < path.size();) {
      const size_t end = std::min(path.find(L'\\', start), path.size());
      item = Child(item, path.substr(start, end - start));
      start = end + 1;
    }
    return item;
  }
  // A null item gives false, so the result of Folder or Child can be passed in unchecked.
  bool Select(HTREEITEM item, bool right = false) const { return item && Click(item, right); }

  HWND Button(const wchar_t* text) const { return Harness::FindChildWindow(dialog_, L"Button", text); }
  // The status-bar text after OK (empty when the dialog closed).
  std::wstring PressOK() const {
    // Sent, so the dialog has dealt with the click before Open and Status are asked.
    SendMessageW(Button(L"OK"), BM_CLICK, 0, 0);
    return Open() ? Status() : std::wstring();
  }

 private:
  const wchar_t* class_;
  HWND dialog_ = nullptr;
  HWND tree_ = nullptr;
};

// found tells a box that never appeared from one whose texts are empty.
struct InputBoxSeen {
  std::wstring prompt, value;
  bool found = false;
};

// Presses "フォルダの作成", then answers the input box with name (nullptr: cancels it).
InputBoxSeen CreateFolderAs(const User& user, const wchar_t* name) {
  InputBoxSeen seen;
  // Posted because the click opens a modal box: a sent click would not return until the box
  // closed, and this thread is the one that has to answer it.
  PostMessageW(user.Button(L"フォルダの作成"), BM_CLICK, 0, 0);
  HWND box = Harness::WaitForDialog(L"フォルダの作成", 10000, GetCurrentProcessId());
  if (!box) return seen;
  seen.found = true;
  seen.prompt = Harness::WindowText(GetDlgItem(box, 100));
  // Read before the name is typed, so it is the text the box starts with.
  seen.value = Harness::WindowText(GetDlgItem(box, 101));
  if (name) SetWindowTextW(GetDlgItem(box, 101), name);
  SendMessageW(Harness::FindChildWindow(box, L"Button", name ? L"OK" : L"キャンセル"), BM_CLICK, 0, 0);
  // Only the closing of the box is awaited. Callers that need the new folder wait for the status
  // text themselves.
  Harness::WaitUntil(5000, [&] { return !IsWindow(box); });
  return seen;
}

// Every folder the cases need, on the prefix's drives of each kind; My
// Documents and the user's settings in scratch folders.
class FolderDialogs : public testing::Test {
 protected:
  void SetUp() override {
    Ui::Application::Initialize(GetModuleHandleW(nullptr));
    Ui::Application::SetTitle(L"カルモア");
    SetMakerValue(L"AppData", ExcludeTrailingBackslash(appData_.Path()));
    SetMakerValue(L"INIFName", L"alice");
    SetMakerValue(L"MyDoc", ExcludeTrailingBackslash(docs_.Path()));
    // Emptied before the folders are made, so nothing left by an earlier test shows up in the
    // tree. D: and E: serve as hard disks; the tests expect F:, H: and N: to be refused as other
    // kinds of drive.
    for (wchar_t drive : {L'D', L'E', L'F', L'H', L'N'}) Harness::ResetDrive(drive);
    for (const wchar_t* folder : {L"D:\\Work", L"E:\\Listed", L"E:\\Free", L"F:\\usb", L"H:\\cd", L"N:\\share"})
      ASSERT_TRUE(ForceDirectories(folder)) << folder;
    ASSERT_TRUE(ForceDirectories(docs_ / L"sub"));
    // Hidden on Windows by its attribute, under Wine also by the leading dot.
    ASSERT_TRUE(ForceDirectories(L"E:\\Free\\.hidden"));
    SetFileAttributesW(L"E:\\Free\\.hidden", FILE_ATTRIBUTE_HIDDEN);
    // Checked because, without the attribute, finding .hidden in the tree would prove nothing
    // about hidden folders.
    ASSERT_TRUE(GetFileAttributesW(L"E:\\Free\\.hidden") & FILE_ATTRIBUTE_HIDDEN);
  }
  void TearDown() override {
    // The scratch folders are members and go only after TearDown, so the values pointing at them
    // are cleared while they still exist.
    for (const wchar_t* name : {L"AppData", L"INIFName", L"MyDoc"}) SetMakerValue(name, std::nullopt);
    for (wchar_t drive : {L'D', L'E', L'F', L'H', L'N'}) Harness::ResetDrive(drive);
  }

  // The folder tree of a user who protects My Documents and E:\Listed
  // (stored in other letter case).
  void BuildTree(CheckTreeModel& tree) {
    IniFile settings(appData_ / L"alice.ini");
    // Goes with ITEM0 and ITEM1 below, which are numbered from 0.
    settings.WriteInteger(L"DRTVL1", L"Count", 2);
    settings.WriteString(L"DRTVL1", L"ITEM0", kMyDocumentsCaption);
    settings.WriteString(L"DRTVL1", L"ITEM1", L"e:\\LISTED");
    BuildFolderTree(tree, settings);
  }

  ScratchFolder appData_;
  ScratchFolder docs_;
};

struct Attempt {
  std::wstring what, status;
};

}  // namespace

// One dialog serves all attempts, since a refusal leaves it open. The folder that is accepted must
// therefore be tried last.
TEST_F(FolderDialogs, SelFolderRefusesWhatCannotOrNeedNotBeAddedInItsOrder) {
  CheckTreeModel tree(true);
  BuildTree(tree);
  TFRM_SelFolder dialog(tree, L"D:\\");

  struct Seen {
    bool ready = false;
    std::wstring caption;
    std::vector<Attempt> attempts;
    std::vector<std::wstring> freeChildren;
    bool rightClickSelected = false;
  };
  // The async policy is essential. A deferred task would start only at get(), after ShowModal, and
  // nobody would be there to close the dialog. The helper only gathers what it sees; the checks
  // run on the test's thread after get().
  auto user = std::async(std::launch::async, [&] {
    Seen seen;
    User u(L"TFRM_SelFolder");
    seen.ready = u.Ready();
    if (!seen.ready) return seen;
    seen.caption = u.Caption();
    const auto attempt = [&](const std::wstring& what, HTREEITEM item) {
      // "<not found>" equals none of the expected texts, so a node missing from the tree fails the
      // comparison instead of passing unnoticed.
      seen.attempts.push_back({what, u.Select(item) ? u.PressOK() : L"<not found>"});
    };
    attempt(L"computer", u.Computer());
    // docs_ is the My Documents of this test. Its folder sub existed when BuildTree ran, so it is
    // expected to count as listed too.
    const StringList paths = {L"H:\\cd", L"N:\\share", L"F:\\usb", ExcludeTrailingBackslash(docs_.Path()),
                              docs_ / L"sub", L"E:\\Listed", L"D:\\Work"};
    for (const std::wstring& path : paths) attempt(path, u.Folder(path));
    attempt(L"D:\\", u.Child(u.Computer(), DriveName(L'D')));
    Harness::TakeScreenshot(L"SelFolder");

    seen.freeChildren = u.ChildTexts(u.Folder(L"E:\\Free"));
    // Opening E:\Free for its children has selected it. The selection is moved away first, so that
    // only the right click can bring it back.
    u.Select(u.Computer());
    seen.rightClickSelected = u.Select(u.Folder(L"E:\\Free"), true);
    // Uses whatever the right click left selected, so OK is shown to accept a selection made that
    // way.
    attempt(L"E:\\Free", u.Selected());
    return seen;
  });
  const INT_PTR result = dialog.ShowModal(nullptr);
  const Seen seen = user.get();
  ASSERT_TRUE(seen.ready);

  EXPECT_EQ(seen.caption, L"フォルダ選択");
  const std::vector<std::pair<std::wstring, std::wstring>> expected = {
      {L"computer", kNoFolder},
      {L"H:\\cd", kNotFixed},
      {L"N:\\share", kNotFixed},
      {L"F:\\usb", kNotFixed},
      {ExcludeTrailingBackslash(docs_.Path()), kListed},
      {docs_ / L"sub", kListed},
      {L"E:\\Listed", kListed},
      {L"D:\\Work", kHoldsDestination},
      {L"D:\\", kHoldsDestination},
      {L"E:\\Free", L""},  // accepted: the dialog closed
  };
  // Fatal, because the loop below indexes both lists by the same number.
  ASSERT_EQ(seen.attempts.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(seen.attempts[i].what, expected[i].first);
    EXPECT_EQ(seen.attempts[i].status, expected[i].second) << expected[i].first;
  }
  EXPECT_EQ(seen.freeChildren, std::vector<std::wstring>{L".hidden"}) << "hidden folders are shown";
  EXPECT_TRUE(seen.rightClickSelected);
  EXPECT_EQ(result, IDOK);
  EXPECT_EQ(dialog.Path(), L"E:\\Free");
}

// A destination below a drive root: the folders holding its backup folder
// are refused as well as those inside it, whatever the letter case.
TEST_F(FolderDialogs, SelFolderRefusesFoldersHoldingTheBackupFolder) {
  ASSERT_TRUE(ForceDirectories(L"D:\\Work\\Backup\\karumoa\\alice"));
  ASSERT_TRUE(ForceDirectories(L"D:\\Work\\Other"));
  CheckTreeModel tree(true);
  BuildTree(tree);
  // Written in lower case and without a trailing backslash, while the folders on disk are in mixed
  // case.
  TFRM_SelFolder dialog(tree, L"d:\\work\\backup");

  auto user = std::async(std::launch::async, [&] {
    std::vector<Attempt> attempts;
    User u(L"TFRM_SelFolder");
    // No flag is needed here: an empty list fails the size check below.
    if (!u.Ready()) return attempts;
    const auto attempt = [&](const std::wstring& what, HTREEITEM item) {
      attempts.push_back({what, u.Select(item) ? u.PressOK() : L"<not found>"});
    };
    attempt(L"D:\\", u.Child(u.Computer(), DriveName(L'D')));
    for (const wchar_t* path : {L"D:\\Work", L"D:\\Work\\Backup", L"D:\\Work\\Backup\\karumoa\\alice", L"D:\\Work\\Other"})
      attempt(path, u.Folder(path));
    return attempts;
  });
  const INT_PTR result = dialog.ShowModal(nullptr);
  const std::vector<Attempt> attempts = user.get();

  // The first two hold the destination, the third is the destination and the fourth lies inside
  // it. The last shares the refused parent D:\Work but is only a neighbour, so it is accepted.
  const std::vector<std::pair<std::wstring, std::wstring>> expected = {
      {L"D:\\", kHoldsDestination},
      {L"D:\\Work", kHoldsDestination},
      {L"D:\\Work\\Backup", kHoldsDestination},
      {L"D:\\Work\\Backup\\karumoa\\alice", kHoldsDestination},
      {L"D:\\Work\\Other", L""},  // accepted: the dialog closed
  };
  ASSERT_EQ(attempts.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(attempts[i].what, expected[i].first);
    EXPECT_EQ(attempts[i].status, expected[i].second) << expected[i].first;
  }
  EXPECT_EQ(result, IDOK);
  EXPECT_EQ(dialog.Path(), L"D:\\Work\\Other");
}

TEST_F(FolderDialogs, SelTreeFolderTakesAnyFolderAndCreatesFoldersBelowTheSelection) {
  TFRM_SelTreeFolder dialog(L"バックアップフォルダを指定してください。");
  struct Seen {
    bool ready = false;
    std::wstring caption, virtualOK, virtualCreate, afterCancel, afterCreate;
    InputBoxSeen cancelled, created;
    std::vector<std::wstring> childrenBefore, childrenAfter, newChildren;
    bool stillSelected = false;
    std::wstring accepted;
  };
  auto user = std::async(std::launch::async, [&] {
    Seen seen;
    User u(L"TFRM_SelTreeFolder");
    seen.ready = u.Ready();
    if (!seen.ready) return seen;
    seen.caption = u.Caption();
    // The computer node is no folder on disk, so both OK and the create button are expected to
    // refuse it.
    u.Select(u.Computer());
    seen.virtualOK = u.PressOK();
    // This click can be sent, as a refusal opens no input box that would hold it up.
    SendMessageW(u.Button(L"フォルダの作成"), BM_CLICK, 0, 0);
    seen.virtualCreate = u.Status();

    const HTREEITEM free = u.Folder(L"E:\\Free");
    // SetUp made .hidden in this folder. This dialog is expected to leave it out, whereas
    // TFRM_SelFolder shows it.
    seen.childrenBefore = u.ChildTexts(free);
    u.Select(free);
    seen.cancelled = CreateFolderAs(u, nullptr);
    seen.afterCancel = u.Status();
    // The backslash in the name asks for two levels at once: 新規 with 下 inside it.
    seen.created = CreateFolderAs(u, L"新規\\下");
    Harness::WaitUntil(5000, [&] { return u.Status() == kCreated; });
    seen.afterCreate = u.Status();
    // Must be read before the children are listed, since opening 新規 moves the selection to it.
    seen.stillSelected = u.Selected() == free;
    // The item handle from before the creation is used again, so the dialog has to refresh the
    // node's children without replacing the node.
    seen.childrenAfter = u.ChildTexts(free);
    seen.newChildren = u.ChildTexts(u.Child(free, L"新規"));
    Harness::TakeScreenshot(L"SelTreeFolder");
    // Needed because 新規 is selected by now, and OK would return that folder instead.
    u.Select(free);
    seen.accepted = u.PressOK();
    return seen;
  });
  const INT_PTR result = dialog.ShowModal(nullptr);
  const Seen seen = user.get();
  ASSERT_TRUE(seen.ready);

  EXPECT_EQ(seen.caption, L"バックアップフォルダを指定してください。");
  EXPECT_EQ(seen.virtualOK, kNoFolder);
  EXPECT_EQ(seen.virtualCreate, kNoFolder);
  EXPECT_TRUE(seen.childrenBefore.empty()) << "no hidden folders here";

  EXPECT_TRUE(seen.cancelled.found);
  EXPECT_EQ(seen.cancelled.prompt, L"E:\\Freeの下に作成します。");
  EXPECT_EQ(seen.cancelled.value, L"");
  // The text is still the one left by the refused click on the computer node.
  EXPECT_EQ(seen.afterCancel, kNoFolder) << "a cancelled box changes nothing";
  EXPECT_TRUE(seen.created.found);
  EXPECT_EQ(seen.afterCreate, kCreated);
  EXPECT_TRUE(DirectoryExists(L"E:\\Free\\新規\\下"));
  EXPECT_TRUE(seen.stillSelected);
  EXPECT_EQ(seen.childrenAfter, std::vector<std::wstring>{L"新規"});
  EXPECT_EQ(seen.newChildren, std::vector<std::wstring>{L"下"});

  EXPECT_EQ(seen.accepted, L"");
  EXPECT_EQ(result, IDOK);
  EXPECT_EQ(dialog.Path(), L"E:\\Free");
}

// A folder made in the dialog inside My Documents is not in the tree yet, so
// it can be added; it goes below "マイドキュメント", checked.
TEST_F(FolderDialogs, AddSpecifiedFolderAddsWhatTheDialogChose) {
  WNDCLASSW cls{};
  cls.lpfnWndProc = DefWindowProcW;
  cls.hInstance = GetModuleHandleW(nullptr);
  cls.lpszClassName = L"FolderDialogFrame";
  RegisterClassW(&cls);
  HWND frame = CreateWindowW(L"FolderDialogFrame", L"指定フォルダ", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 400, 400,
                             nullptr, nullptr, cls.hInstance, nullptr);
  ASSERT_TRUE(frame);
  {
    // The inner block destroys the view before its parent window goes.
    CheckTreeView view(frame, 1, RECT{0, 0, 380, 360}, true);
    BuildTree(view.Model());
    const int before = view.Model().Count();

    // AddSpecifiedFolder runs the modal dialog itself, so the user has to be started before the
    // call here too.
    auto cancel = std::async(std::launch::async, [] {
      User u(L"TFRM_SelFolder");
      if (u.Ready()) SendMessageW(u.Button(L"キャンセル"), BM_CLICK, 0, 0);
      // Ready looks only at the stored handle, so it still answers after the dialog has closed.
      return u.Ready();
    });
    EXPECT_FALSE(AddSpecifiedFolder(view, L"D:\\"));
    // The first user must be finished before the second starts, as both look for a dialog of the
    // same class.
    EXPECT_TRUE(cancel.get());
    EXPECT_EQ(view.Model().Count(), before);

    auto choose = std::async(std::launch::async, [&] {
      User u(L"TFRM_SelFolder");
      if (!u.Ready() || !u.Select(u.Folder(docs_ / L"sub"))) return std::wstring(L"<not found>");
      CreateFolderAs(u, L"新しい");
      Harness::WaitUntil(5000, [&] { return u.Status() == kCreated; });
      // OK takes the selected node, and that was sub, which is already in the tree and would be
      // refused.
      u.Select(u.Folder(docs_ / L"sub\\新しい"));
      return u.PressOK();
    });
    EXPECT_TRUE(AddSpecifiedFolder(view, L"D:\\"));
    EXPECT_EQ(choose.get(), L"");

    const CheckTreeModel& model = view.Model();
    // front() is My Documents, stored as ITEM0. The new node is expected as its last child,
    // captioned with the path relative to My Documents instead of hanging below sub.
    const auto docs = model.Children(FolderTreeRoot(model)).front();
    const auto added = model.Children(docs).back();
    EXPECT_EQ(model.Caption(added), L"sub\\新しい");
    EXPECT_EQ(model.State(added), 2);
    // NodeToPath ends a folder in a backslash, unlike the dialog's Path().
    EXPECT_EQ(NodeToPath(model, added), docs_ / L"sub\\新しい\\");
    EXPECT_EQ(TreeView_GetCount(view.Handle()), static_cast<UINT>(model.Count()));
  }
  DestroyWindow(frame);
}
