// Restore.exe /BROWSE driven through its window as a user does: a folder
// chosen in the tree, a file with its versions, one version put back in its
// place (the spoiled file there kept in Versions), and a search that finds a
// file of another place while the user types.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "AnsiText.h"
#include "BackupCatalog.h"
#include "KarumoaCommon.h"
#include "PathText.h"
#include "RestoreTesting.h"
#include "TestSupport.h"

namespace {

using namespace RestoreTesting;
using Harness::ReadFileBytes;

constexpr UtcSeconds kBase = 13'400'000'000;
constexpr DWORD kTimeoutMs = 20000;
constexpr wchar_t kBoxTitle[] = L"カルモア-復元";

// The texts of the first column.
std::vector<std::wstring> FirstCells(HWND list) {
  std::vector<std::wstring> cells;
  for (const std::vector<std::wstring>& row : Harness::ListViewRows(list)) cells.push_back(row.empty() ? L"" : row[0]);
  return cells;
}

class FileBrowser : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(CopyFileW(Harness::ProgramPath(L"Restore.exe").c_str(), exe_.c_str(), FALSE));
    live_.myDocuments = ExcludeTrailingBackslash(machine_.MyDocuments());
    Harness::WriteFileBytes(machine_.SettingsFile(),
                            ToAnsi(L"[Main]\r\nBackupFolder=D:\\\r\n[DRTVL1]\r\nCount=2\r\nITEM0=マイドキュメント\r\nITEM1=" +
                                   ExcludeTrailingBackslash(folder_.Path()) + L"\r\n"));
  }
  // The window's controls once the index is there (the tree has its places).
  bool Open() {
    if (!process_.Start(L"\"" + exe_ + L"\" /BROWSE")) return false;
    window_ = Harness::WaitForWindow(L"TFRM_FileRestore", L"ファイルの復元", kTimeoutMs, process_.Id());
    if (!window_) return false;
    tree_ = Harness::FindChildWindow(window_, WC_TREEVIEWW, L"");
    search_ = Harness::FindChildWindow(window_, L"Edit", L"");
    files_ = FindWindowExW(window_, nullptr, WC_LISTVIEWW, nullptr);
    versions_ = FindWindowExW(window_, files_, WC_LISTVIEWW, nullptr);
    return tree_ && search_ && files_ && versions_ &&
           Harness::WaitUntil(kTimeoutMs, [&] { return SendMessageW(tree_, TVM_GETCOUNT, 0, 0) > 0; });
  }
  // Moves the selection of a list as the arrow keys do.
  static void Key(HWND control, WPARAM key) {
    PostMessageW(control, WM_KEYDOWN, key, 0);
    PostMessageW(control, WM_KEYUP, key, 0);
  }
  // The text of the next box of the window, answered with OK.
  std::wstring AnswerBox() {
    const HWND box = Harness::WaitForDialog(kBoxTitle, kTimeoutMs, process_.Id());
    if (!box) return L"(no box)";
    wchar_t shown[2048] = {};
    GetDlgItemTextW(box, 0xFFFF, shown, 2048);
    PostMessageW(box, WM_COMMAND, IDOK, 0);
    Harness::WaitUntil(kTimeoutMs, [&] { return !IsWindow(box); });
    return shown;
  }

  Machine machine_;
  Harness::ScratchFolder folder_;
  const std::wstring exe_ = machine_.Program() / L"Restore.exe";
  LiveLocations live_;
  const UserBackup backup_{live_};
  Harness::ChildProcess process_;
  HWND window_ = nullptr, tree_ = nullptr, search_ = nullptr, files_ = nullptr, versions_ = nullptr;
};

TEST_F(FileBrowser, AVersionChosenInTheWindowReplacesTheSpoiledFileWhichIsKept) {
  const std::wstring report = machine_.MyDocuments() + L"書類\\報告書.doc";
  const std::wstring gone = machine_.MyDocuments() + L"書類\\消した.txt";
  Harness::WriteFileAt(backup_.VersionOf(report, kBase + 150), "first", kBase + 100);
  Harness::WriteFileAt(backup_.VersionOf(report, kBase + 250), "second", kBase + 200);
  Harness::WriteFileAt(backup_.MirrorOf(report), "third", kBase + 300);
  Harness::WriteFileAt(backup_.VersionOf(gone, kBase + 400), "gone", kBase + 350);
  Harness::WriteFileAt(report, "spoiled", kBase + 500);
  Harness::WriteFileAt(backup_.MirrorOf(folder_ / L"見積\\メモ.txt"), "memo", kBase);
  ASSERT_TRUE(Open());

  // マイドキュメント, opened, and its folder 書類.
  const HTREEITEM myDocuments = reinterpret_cast<HTREEITEM>(SendMessageW(tree_, TVM_GETNEXTITEM, TVGN_ROOT, 0));
  SendMessageW(tree_, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(myDocuments));
  const auto documents =
      reinterpret_cast<HTREEITEM>(SendMessageW(tree_, TVM_GETNEXTITEM, TVGN_CHILD, reinterpret_cast<LPARAM>(myDocuments)));
  ASSERT_NE(documents, nullptr);
  SendMessageW(tree_, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(documents));
  ASSERT_TRUE(Harness::WaitUntil(kTimeoutMs, [&] { return FirstCells(files_).size() == 2; }));
  const std::vector<std::vector<std::wstring>> rows = Harness::ListViewRows(files_);
  EXPECT_EQ(rows[0][0], L"報告書.doc");
  EXPECT_EQ(rows[0][3], L"3");
  EXPECT_EQ(rows[1][0], L"消した.txt (削除済み)");
  EXPECT_EQ(rows[1][3], L"1");

  // The file's versions, newest first; the middle one is put back.
  Key(files_, VK_HOME);
  ASSERT_TRUE(Harness::WaitUntil(kTimeoutMs, [&] { return Harness::ListViewRows(versions_).size() == 3; }));
  const std::vector<std::vector<std::wstring>> versions = Harness::ListViewRows(versions_);
  EXPECT_EQ(versions[0][2], L"最新のバックアップ");
  EXPECT_EQ(versions[1][2], L"以前の版");
  Key(versions_, VK_DOWN);
  ASSERT_TRUE(Harness::WaitUntil(kTimeoutMs, [&] {
    return SendMessageW(versions_, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED) == 1;
  }));
  Harness::TakeScreenshot(L"file-browser");
  PostMessageW(Harness::FindChildWindow(window_, L"Button", L"元の場所に復元(&R)"), BM_CLICK, 0, 0);
  const std::wstring result = AnswerBox();
  EXPECT_NE(result.find(L"1 個のファイルを復元しました。"), std::wstring::npos) << ToAnsi(result);
  EXPECT_EQ(ReadFileBytes(report), "second");
  EXPECT_EQ(UtcSecondsOf(Harness::GetFileWriteTime(report)), kBase + 200);
  const std::vector<std::string> kept = backup_.Kept(report);
  EXPECT_NE(std::find(kept.begin(), kept.end(), "spoiled"), kept.end());

  // A search while typing finds the file of the other place, with its folder.
  SendMessageW(search_, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"めも"));
  SendMessageW(search_, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"メモ"));
  ASSERT_TRUE(Harness::WaitUntil(kTimeoutMs, [&] { return FirstCells(files_) == std::vector<std::wstring>{L"メモ.txt"}; }))
      << FirstCells(files_).size();
  EXPECT_EQ(Harness::ListViewRows(files_)[0][4], folder_ / L"見積");
  Harness::TakeScreenshot(L"file-browser-search");

  PostMessageW(window_, WM_COMMAND, IDCANCEL, 0);
  EXPECT_EQ(process_.Wait(kTimeoutMs), std::optional<DWORD>(0));
}

// A folder chosen in the list comes back whole through the restore's thread:
// its newest copies, the file deleted at its source too, and the result box
// counts them.
TEST_F(FileBrowser, AFolderChosenInTheListComesBackWithTheFileDeletedAtItsSource) {
  const std::wstring report = machine_.MyDocuments() + L"書類\\報告書.doc";
  const std::wstring gone = machine_.MyDocuments() + L"書類\\消した.txt";
  Harness::WriteFileAt(backup_.VersionOf(report, kBase + 150), "first", kBase + 100);
  Harness::WriteFileAt(backup_.MirrorOf(report), "third", kBase + 300);
  Harness::WriteFileAt(backup_.VersionOf(gone, kBase + 400), "gone", kBase + 350);
  Harness::WriteFileAt(report, "spoiled", kBase + 500);
  ASSERT_TRUE(Open());

  // マイドキュメント is shown first: its one folder.
  ASSERT_TRUE(Harness::WaitUntil(kTimeoutMs, [&] { return FirstCells(files_) == std::vector<std::wstring>{L"書類"}; }));
  Key(files_, VK_HOME);
  ASSERT_TRUE(Harness::WaitUntil(kTimeoutMs, [&] {
    return SendMessageW(files_, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED) == 0;
  }));
  PostMessageW(Harness::FindChildWindow(window_, L"Button", L"元の場所に復元(&R)"), BM_CLICK, 0, 0);
  const std::wstring result = AnswerBox();
  EXPECT_NE(result.find(L"2 個のファイルを復元しました。"), std::wstring::npos) << ToAnsi(result);
  EXPECT_EQ(ReadFileBytes(report), "third");
  EXPECT_EQ(ReadFileBytes(gone), "gone");
  const std::vector<std::string> kept = backup_.Kept(report);
  EXPECT_NE(std::find(kept.begin(), kept.end(), "spoiled"), kept.end());

  PostMessageW(window_, WM_COMMAND, IDCANCEL, 0);
  EXPECT_EQ(process_.Wait(kTimeoutMs), std::optional<DWORD>(0));
}

}  // namespace
