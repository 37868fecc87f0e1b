/*
 * Works the wizard from outside its process: controls are found by class and caption below the
 * main window and driven with window messages. The constructor must come first, since the lookups
 * start from the window it stores. Press only posts its click, so the test can go on to Answer,
 * which waits for the message box, compares its text, replies and waits until the box is gone. The
 * result list is read through memory allocated inside the wizard's process.
 */
#include "RestoreWizardDriver.h"

#include <commctrl.h>

#include <gtest/gtest.h>

#include "AnsiText.h"
#include "TestSupport.h"

namespace RestoreTesting {

namespace {

constexpr wchar_t kWizardClass[] = L"TFRM_Main";
constexpr wchar_t kCaption[] = L"カルモア ウィザード";
constexpr wchar_t kBoxTitle[] = L"カルモア 復元ウィザード";

// Captions of the boxes in their item order (1 to 14).
constexpr const wchar_t* kCaptions[] = {
    L"アカウントの復元",       L"ルールの復元",           L"アドレス帳のインポート",   L"メッセージのインポート",
    L"お気に入りの復元",       L"履歴の復元",             L"マイドキュメントの復元",   L"指定フォルダの復元",
    L"ネットワークの設定復元", L"テレフォニーの設定復元", L"リモートアクセスの設定復元", L"指定ファイルの復元",
    L"クッキーの復元",         L"ユーザー辞書の復元",
};

// Reads the rows of another process's list view through memory of that process.
std::vector<ResultRow> ReportRows(HWND list) {
  std::vector<ResultRow> rows;
  DWORD processId = 0;
  GetWindowThreadProcessId(list, &processId);
  HANDLE process = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, processId);
  if (!process) return rows;
  constexpr size_t kTextChars = 256;
  // The system does not carry LVM_GETITEMW's structure across processes, so both the structure and
  // its text buffer must lie in the wizard's address space. One block holds the LVITEMW followed
  // by room for 256 characters.
  void* remote = VirtualAllocEx(process, nullptr, sizeof(LVITEMW) + kTextChars * sizeof(wchar_t),
                                MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
  auto* remoteText = reinterpret_cast<wchar_t*>(static_cast<char*>(remote) + sizeof(LVITEMW));
  const int count = static_cast<int>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
  for (int i = 0; i < count; ++i) {
    ResultRow row;
    for (int column = 0; column < 2; ++column) {
      LVITEMW item{};
      item.mask = LVIF_TEXT | LVIF_IMAGE;
      item.iItem = i;
      item.iSubItem = column;
      item.pszText = remoteText;
      item.cchTextMax = kTextChars;
      // Written anew for each cell, because the row and column change and the reply overwrites the
      // structure.
      WriteProcessMemory(process, remote, &item, sizeof item, nullptr);
      SendMessageW(list, LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(remote));
      ReadProcessMemory(process, remote, &item, sizeof item, nullptr);
      wchar_t text[kTextChars] = {};
      ReadProcessMemory(process, remoteText, text, sizeof text, nullptr);
      (column == 0 ? row.item : row.result) = text;
      // The image is taken from column 0 alone; the reply for column 1 must not replace it.
      if (column == 0) row.image = item.iImage;
    }
    rows.push_back(row);
  }
  VirtualFreeEx(process, remote, 0, MEM_RELEASE);
  CloseHandle(process);
  return rows;
}

}  // namespace

std::ostream& operator<<(std::ostream& out, const ResultRow& row) {
  return out << ToAnsi(row.item) << " | " << ToAnsi(row.result) << " | " << row.image;
}

RestoreWizardDriver::RestoreWizardDriver(DWORD processId) : processId_(processId) {
  window_ = Harness::WaitForWindow(kWizardClass, kCaption, kTimeoutMs, processId_);
  // The window is there once its first page is filled and shown.
  Harness::WaitUntil(kTimeoutMs, [&] { return IsWindowVisible(window_) && Box(1); });
}

// Items count from 1 and the array from 0: item 7 finds kCaptions[6], マイドキュメントの復元. The number must
// lie between 1 and 14.
HWND RestoreWizardDriver::Box(int item) const { return Harness::FindChildWindow(window_, L"Button", kCaptions[item - 1]); }

bool RestoreWizardDriver::Ticked(int item) const { return SendMessageW(Box(item), BM_GETCHECK, 0, 0) == BST_CHECKED; }

std::vector<int> RestoreWizardDriver::TickedItems() const {
  std::vector<int> items;
  for (int item = 1; item <= 14; ++item)
    if (Ticked(item)) items.push_back(item);
  return items;
}

// Sent, not posted, so the click has been handled on return and Ticked reads the new state.
void RestoreWizardDriver::Toggle(int item) const { SendMessageW(Box(item), BM_CLICK, 0, 0); }

HWND RestoreWizardDriver::Button(std::wstring_view caption) const {
  return Harness::FindChildWindow(window_, L"Button", caption);
}

// A sent click that opens a modal box would not return until that box closed, and Answer would
// never be reached.
void RestoreWizardDriver::Press(std::wstring_view caption) const { PostMessageW(Button(caption), BM_CLICK, 0, 0); }

void RestoreWizardDriver::Answer(std::wstring_view text, int id) const {
  const HWND box = Harness::WaitForDialog(kBoxTitle, kTimeoutMs, processId_);
  // A failed assertion leaves only this function; the calling test runs on.
  ASSERT_TRUE(box) << "no box " << ToAnsi(text);
  wchar_t shown[512] = {};
  GetDlgItemTextW(box, 0xFFFF, shown, 512);
  // A wrong text fails the test, yet the box is still answered below so that the wizard does not
  // stay blocked.
  EXPECT_EQ(std::wstring(shown), text);
  PostMessageW(box, WM_COMMAND, id, 0);
  // Successive boxes share one title, so the next Answer could otherwise find this one again.
  Harness::WaitUntil(kTimeoutMs, [&] { return !IsWindow(box); });
}

bool RestoreWizardDriver::WaitUntilFinished(DWORD timeoutMs) const {
  return Harness::WaitUntil(timeoutMs,
                            [&] { return Harness::FindChildWindow(window_, L"Static", L"終了しました。") != nullptr; });
}

std::vector<ResultRow> RestoreWizardDriver::Rows() const {
  return ReportRows(Harness::FindChildWindow(window_, WC_LISTVIEWW, L""));
}

}  // namespace RestoreTesting
