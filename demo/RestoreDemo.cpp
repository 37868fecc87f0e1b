// Helps scripts/demo.sh show a restore after a reinstallation, in steps the
// script takes screenshots between:
//   RestoreDemo remove   lists the demo folder with its times, keeps the list,
//                        and deletes the folder as a new installation lacks it
//   RestoreDemo open     waits for the restore wizard's first page and prints
//                        which items it found a backup of
//   RestoreDemo run      starts the restore as a user does (次へ, はい) and
//                        waits until the wizard has finished
//   RestoreDemo finish   closes the wizard (完了, no restart)
//   RestoreDemo show     lists the folder as it came back and compares every
//                        file with the kept list
//   RestoreDemo browse   waits for the window ファイルの復元 to read the
//                        backup, then searches it for a part of a name
//   RestoreDemo close    closes that window
// Every wait has a time-out and says what it missed.
#include <windows.h>
#include <commctrl.h>
#include <shellapi.h>

#include <map>
#include <string>

#include "AnsiText.h"
#include "ConsoleText.h"
#include "DirectoryEnumerator.h"
#include "FileSystem.h"
#include "RestoreChoice.h"
#include "ScopedHandle.h"

namespace {

constexpr wchar_t kDemoRoot[] = L"C:\\デモ";
constexpr wchar_t kWizardClass[] = L"TFRM_Main";
constexpr wchar_t kWizardCaption[] = L"カルモア ウィザード";
constexpr wchar_t kBoxTitle[] = L"カルモア 復元ウィザード";
constexpr DWORD kWindowTimeoutMs = 30000;
constexpr DWORD kRunTimeoutMs = 120000;
constexpr DWORD kPollMs = 100;
constexpr wchar_t kBrowserClass[] = L"TFRM_FileRestore";
constexpr wchar_t kBrowserCaption[] = L"ファイルの復元";
constexpr wchar_t kSearchedName[] = L"はじめに";

struct FileEntry {
  ULONGLONG size = 0;
  FILETIME time{};
};
using Listing = std::map<std::wstring, FileEntry>;

std::wstring ListFile() {
  wchar_t temp[MAX_PATH] = {};
  GetTempPathW(MAX_PATH, temp);
  return std::wstring(temp) + L"karumoa-demo-listing.txt";
}

void Collect(const std::wstring& folder, Listing& listing) {
  DirectoryEntry entry;
  for (DirectoryEnumerator list(folder); list.Next(entry);) {
    const std::wstring path = folder + L"\\" + entry.name;
    if (entry.IsFolder()) Collect(path, listing);
    else listing[path] = {entry.size, entry.lastWrite};
  }
}

void PrintListing(const Listing& listing) {
  for (const auto& [path, entry] : listing)
    Print(L"    " + path + L"  " + std::to_wstring(entry.size) + L" バイト  " + LocalTimeText(entry.time));
}

// One line per file: size, the two halves of the time, path.
void SaveListing(const Listing& listing) {
  std::wstring text;
  for (const auto& [path, entry] : listing)
    text += std::to_wstring(entry.size) + L"\t" + std::to_wstring(entry.time.dwHighDateTime) + L"\t" +
            std::to_wstring(entry.time.dwLowDateTime) + L"\t" + path + L"\r\n";
  ReplaceFileContents(ListFile(), ToAnsi(text));
}

Listing LoadListing() {
  Listing listing;
  const std::wstring text = FromAnsi(ReadFileContents(ListFile()).value_or(""));
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find(L"\r\n", start);
    if (end == std::wstring::npos) end = text.size();
    const std::wstring line = text.substr(start, end - start);
    start = end + 2;
    const size_t a = line.find(L'\t'), b = line.find(L'\t', a + 1), c = line.find(L'\t', b + 1);
    if (c == std::wstring::npos) continue;
    FileEntry entry;
    entry.size = std::stoull(line.substr(0, a));
    entry.time.dwHighDateTime = static_cast<DWORD>(std::stoul(line.substr(a + 1, b - a - 1)));
    entry.time.dwLowDateTime = static_cast<DWORD>(std::stoul(line.substr(b + 1, c - b - 1)));
    listing[line.substr(c + 1)] = entry;
  }
  return listing;
}

bool WaitFor(DWORD timeoutMs, const auto& condition) {
  const ULONGLONG end = GetTickCount64() + timeoutMs;
  while (!condition()) {
    if (GetTickCount64() >= end) return false;
    Sleep(kPollMs);
  }
  return true;
}

HWND Wizard() { return FindWindowW(kWizardClass, kWizardCaption); }
HWND Child(HWND parent, const wchar_t* cls, const wchar_t* text) { return FindWindowExW(parent, nullptr, cls, text); }

// Answers the wizard's next message box with id; false when none came.
bool Answer(int id) {
  HWND box = nullptr;
  if (!WaitFor(kWindowTimeoutMs, [&] { return (box = FindWindowW(L"#32770", kBoxTitle)) != nullptr; })) return false;
  wchar_t text[512] = {};
  GetDlgItemTextW(box, 0xFFFF, text, 512);
  std::wstring shown(text);
  for (size_t at; (at = shown.find(L"\r\n")) != std::wstring::npos;) shown.replace(at, 2, L" ");
  Print(L"  「" + shown + L"」 → " + (id == IDYES ? L"はい" : L"いいえ"));
  PostMessageW(box, WM_COMMAND, id, 0);
  return WaitFor(kWindowTimeoutMs, [&] { return !IsWindow(box); });
}

int Remove() {
  Listing listing;
  Collect(kDemoRoot, listing);
  if (listing.empty()) {
    Print(std::wstring(L"  デモ用フォルダにファイルがありません: ") + kDemoRoot);
    return 1;
  }
  Print(L"  消す前のファイル:");
  PrintListing(listing);
  SaveListing(listing);
  SHFILEOPSTRUCTW operation{};
  const std::wstring from = std::wstring(kDemoRoot) + L'\0';
  operation.wFunc = FO_DELETE;
  operation.pFrom = from.c_str();
  operation.fFlags = FOF_NOCONFIRMATION | FOF_NOERRORUI | FOF_SILENT;
  if (SHFileOperationW(&operation) != 0 || DirectoryExists(kDemoRoot)) {
    Print(std::wstring(L"  フォルダを消せません: ") + kDemoRoot);
    return 1;
  }
  Print(std::wstring(L"  Windows を入れ直したように ") + kDemoRoot + L" を消しました");
  return 0;
}

int Open() {
  HWND wizard = nullptr;
  if (!WaitFor(kWindowTimeoutMs, [&] {
        wizard = Wizard();
        return wizard && IsWindowVisible(wizard) && Child(wizard, L"Button", kRestoreBoxes[0].caption);
      })) {
    Print(L"  時間切れ: " + std::to_wstring(kWindowTimeoutMs / 1000) + L" 秒待っても復元ウィザードが開きませんでした");
    return 1;
  }
  Print(L"  バックアップが見つかった項目 (チェック済み):");
  for (ProtectedKind item : kRunOrder)
    if (SendMessageW(Child(wizard, L"Button", BoxOf(item).caption), BM_GETCHECK, 0, 0) == BST_CHECKED)
      Print(std::wstring(L"    ") + BoxOf(item).caption);
  return 0;
}

int Run() {
  const HWND wizard = Wizard();
  if (!wizard) {
    Print(L"  復元ウィザードが見つかりません");
    return 1;
  }
  PostMessageW(Child(wizard, L"Button", L"次へ >(&N)"), BM_CLICK, 0, 0);
  if (!Answer(IDYES)) {
    Print(L"  時間切れ: 確認の問い合わせが出ませんでした");
    return 1;
  }
  if (!WaitFor(kRunTimeoutMs, [&] { return Child(wizard, L"Static", L"終了しました。") != nullptr; })) {
    Print(L"  時間切れ: " + std::to_wstring(kRunTimeoutMs / 1000) + L" 秒待っても復元が終わりませんでした");
    return 1;
  }
  Print(L"  復元ウィザード: 終了しました。");
  return 0;
}

int Finish() {
  const HWND wizard = Wizard();
  if (!wizard) return 1;
  DWORD processId = 0;
  GetWindowThreadProcessId(wizard, &processId);
  const ScopedHandle process(OpenProcess(SYNCHRONIZE, FALSE, processId));
  PostMessageW(Child(wizard, L"Button", L"完了(&E)"), BM_CLICK, 0, 0);
  if (!Answer(IDNO) || !process || WaitForSingleObject(process.Get(), kWindowTimeoutMs) != WAIT_OBJECT_0) {
    Print(L"  時間切れ: 復元ウィザードが閉じませんでした");
    return 1;
  }
  return 0;
}

int Show() {
  const Listing before = LoadListing();
  Listing after;
  Collect(kDemoRoot, after);
  Print(L"  戻ったファイル:");
  PrintListing(after);
  int mismatches = 0;
  for (const auto& [path, entry] : before) {
    const auto found = after.find(path);
    const bool same = found != after.end() && found->second.size == entry.size &&
                      CompareFileTime(&found->second.time, &entry.time) == 0;
    if (!same) {
      Print(L"  一致しません: " + path);
      ++mismatches;
    }
  }
  if (mismatches == 0 && !before.empty())
    Print(L"  " + std::to_wstring(before.size()) + L" 個のファイルが大きさ・最終更新日時とも元どおりです");
  DeleteFileW(ListFile().c_str());
  return mismatches == 0 && !before.empty() ? 0 : 1;
}

HWND Browser() { return FindWindowW(kBrowserClass, kBrowserCaption); }

// The browser's status line, which says what it has read or found. The
// window is another process's: its text is asked for with the message.
std::wstring BrowserStatus(HWND browser) {
  wchar_t text[256] = {};
  SendMessageTimeoutW(FindWindowExW(browser, nullptr, STATUSCLASSNAMEW, nullptr), WM_GETTEXT, 256,
                      reinterpret_cast<LPARAM>(text), SMTO_ABORTIFHUNG, kWindowTimeoutMs, nullptr);
  return text;
}

bool EndsWith(const std::wstring& text, std::wstring_view end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

int Browse() {
  HWND browser = nullptr;
  if (!WaitFor(kWindowTimeoutMs, [&] {
        browser = Browser();
        return browser && IsWindowVisible(browser) && EndsWith(BrowserStatus(browser), L"バックアップにあります。");
      })) {
    Print(L"  時間切れ: ファイルの復元の画面がバックアップを読み込みませんでした");
    return 1;
  }
  Print(L"  " + BrowserStatus(browser));
  Print(std::wstring(L"  「") + kSearchedName + L"」を検索");
  SendMessageW(FindWindowExW(browser, nullptr, L"Edit", nullptr), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(kSearchedName));
  if (!WaitFor(kWindowTimeoutMs, [&] { return EndsWith(BrowserStatus(browser), L"見つかりました。"); })) {
    Print(L"  時間切れ: 検索の結果が出ませんでした");
    return 1;
  }
  Print(L"  " + BrowserStatus(browser));
  return 0;
}

int Close() {
  const HWND browser = Browser();
  if (!browser) return 1;
  DWORD processId = 0;
  GetWindowThreadProcessId(browser, &processId);
  const ScopedHandle process(OpenProcess(SYNCHRONIZE, FALSE, processId));
  PostMessageW(browser, WM_CLOSE, 0, 0);
  if (!process || WaitForSingleObject(process.Get(), kWindowTimeoutMs) != WAIT_OBJECT_0) {
    Print(L"  時間切れ: ファイルの復元の画面が閉じませんでした");
    return 1;
  }
  return 0;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  const std::wstring command = argc > 1 ? argv[1] : L"";
  try {
    if (command == L"remove") return Remove();
    if (command == L"open") return Open();
    if (command == L"run") return Run();
    if (command == L"finish") return Finish();
    if (command == L"show") return Show();
    if (command == L"browse") return Browse();
    if (command == L"close") return Close();
  } catch (const std::exception& error) {
    Print(FromAnsi(error.what()));
    return 1;
  }
  Print(L"usage: RestoreDemo remove | open | run | finish | show | browse | close");
  return 2;
}
