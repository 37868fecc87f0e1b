// Helps scripts/demo.sh and bench/backup-latency.sh drive the monitor in a
// scratch prefix:
//   MonitorDemo installed     shows what setup left: the program folder, the
//                             installation marker, the version value, the
//                             log-on start and install.ini
//   MonitorDemo mark          the installation marker and the version value
//                             alone, as setup writes them, for a monitor run
//                             from the build folder
//   MonitorDemo prepare D:\   the backup folder on the destination, a demo
//                             folder with a file in it and a settings file
//                             protecting it with immediate backup, as after
//                             the setup wizard
//   MonitorDemo wait          waits until the monitor sits in the tray
//   MonitorDemo settle        waits until the start-up's copy pass is over
//   MonitorDemo change        saves a new file in the demo folder and follows
//                             it to its copy on the backup disk
//   MonitorDemo latency N     times N saves until their copies are complete
//   MonitorDemo stop          closes the monitor as its tray menu "終了" does
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "AnsiText.h"
#include "BackupLayout.h"
#include "ConsoleText.h"
#include "DRTVMakeup.h"
#include "FileSystem.h"
#include "IniFile.h"
#include "InstanceNames.h"
#include "KarumoaCommon.h"
#include "MonitorProbe.h"
#include "PathText.h"
#include "ProgramNames.h"
#include "RegistryNames.h"
#include "RegKey.h"
#include "ScopedHandle.h"
#include "SettingsSchema.h"
#include "SupportLib.h"
#include "tray/TrayStatus.h"
#include "Win32Error.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr wchar_t kDemoFolder[] = L"C:\\デモ\\書類";
constexpr wchar_t kDemoFirstFile[] = L"はじめに.txt";
constexpr DWORD kTrayTimeoutMs = 60000;
// The start-up pass also exports the registry items, which takes a while under Wine.
constexpr DWORD kStartupPassTimeoutMs = 180000;
constexpr DWORD kCopyTimeoutMs = 60000;
constexpr DWORD kPassEndTimeoutMs = 60000;
constexpr DWORD kStopTimeoutMs = 60000;
constexpr DWORD kQuietMs = 1000;
constexpr size_t kLatencyFileBytes = 4096;

std::wstring Seconds(double seconds) {
  wchar_t text[32] = {};
  swprintf(text, 32, L"%.2f", seconds);
  return text;
}

double SecondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// A distinct name per call, so a rerun never finds an older copy waiting.
std::wstring StampedName(std::wstring_view stem, int index = 0) {
  SYSTEMTIME now{};
  GetLocalTime(&now);
  wchar_t text[64] = {};
  swprintf(text, 64, L"_%02u%02u%02u_%03d.txt", now.wHour, now.wMinute, now.wSecond, index);
  return std::wstring(stem) + text;
}

// Saves a new file in one go, as an editor's "save" does.
void SaveNewFile(const std::wstring& path, std::string_view bytes) {
  ScopedHandle file(CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) throw Win32Error("cannot create " + ToAnsi(path), GetLastError());
  DWORD written = 0;
  if (!WriteFile(file.Get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) ||
      written != bytes.size())
    throw Win32Error("cannot write " + ToAnsi(path), GetLastError());
}

std::optional<WIN32_FILE_ATTRIBUTE_DATA> FileData(const std::wstring& path) {
  WIN32_FILE_ATTRIBUTE_DATA data{};
  if (!GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data) ||
      (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
    return std::nullopt;
  return data;
}

// The worker writes a temporary file and renames it, so a copy with the
// source's size under the target's name is complete.
bool CopyComplete(const std::wstring& source, const std::wstring& target) {
  const auto from = FileData(source);
  const auto to = FileData(target);
  return from && to && from->nFileSizeLow == to->nFileSizeLow && from->nFileSizeHigh == to->nFileSizeHigh;
}

bool SameLastWrite(const std::wstring& source, const std::wstring& target) {
  const auto from = FileData(source);
  const auto to = FileData(target);
  return from && to && CompareFileTime(&from->ftLastWriteTime, &to->ftLastWriteTime) == 0;
}

// Where the worker copies a file of the demo folder: the user backup folder's
// "DR\" tree (C:\デモ\書類\x.txt -> ...\DR\C\デモ\書類\x.txt).
std::wstring BackupCopyOf(const std::wstring& fileName) {
  const std::wstring destination = Settings::Read(IniFile(GetSettingsFileName()), Settings::kBackupFolder);
  const std::wstring userFolder = UserBackupFolder(destination, Support::GetINIFName());
  return DriveFolderTarget(userFolder, kDemoFolder) + L"\\" + fileName;
}

void PrintHints(const MonitorProbe::HintLog& log) {
  Print(L"  トレイのヒントの移り変わり:");
  for (const std::wstring& hint : log.Hints()) Print(L"    " + hint);
  if (!log.Contains(kHintCopyingPrefix)) Print(L"  (「コピー中」のヒントは見えませんでした)");
}

std::wstring RegText(std::wstring_view key, std::wstring_view name) {
  RegKey reg;
  if (!reg.Open(HKEY_LOCAL_MACHINE, key)) return {};
  return reg.ReadString(name).value_or(L"");
}

int Installed() {
  const std::wstring folder = RegText(kUninstallKey, L"InstallLocation");
  const std::wstring mark = RegText(kProductKey, kInstallValue);
  Print(L"  インストール先: " + folder);
  Print(L"  インストールの印 " + std::wstring(kInstallValue) + L"=" + mark + L"、バージョン " + kVersionValue + L"=" +
        RegText(kVersionKey, kVersionValue));
  Print(L"  ログオン時の起動: " + RegText(kLogonStartKey, kLogonStartValue));
  const std::wstring destination =
      Settings::Read(IniFile(IncludeTrailingBackslash(folder) + kInstallIni), Settings::kInstallBackupFolder);
  Print(L"  install.ini のバックアップ先: " + destination);
  if (mark != kInstalledMark) {
    Print(L"  インストールの印がありません");
    return 1;
  }
  return 0;
}

int Mark() {
  RegKey install;
  if (!install.Create(HKEY_LOCAL_MACHINE, kProductKey) || !install.WriteString(kInstallValue, kInstalledMark)) return 1;
  RegKey version;
  if (!version.Create(HKEY_LOCAL_MACHINE, kVersionKey) ||
      !version.WriteString(kVersionValue, L"" KARUMOA_VERSION_TEXT))
    return 1;
  return 0;
}

int Prepare(const std::wstring& destination) {
  // The setup wizard creates the backup folder; the monitor writes its identity file there.
  if (!ForceDirectories(BackupFolderOf(destination))) {
    Print(L"  バックアップフォルダを作れません: " + BackupFolderOf(destination));
    return 1;
  }
  if (!ForceDirectories(kDemoFolder)) {
    Print(std::wstring(L"  デモ用フォルダを作れません: ") + kDemoFolder);
    return 1;
  }
  const std::wstring firstFile = std::wstring(kDemoFolder) + L"\\" + kDemoFirstFile;
  ReplaceFileContents(firstFile, ToAnsi(L"カルモアが守るフォルダの書類です。\r\n"));

  ForceDirectories(GetDataFolder());
  IniFile settings(GetSettingsFileName());
  Settings::Write(settings, Settings::kBackupFolder, destination);
  Settings::Write(settings, Settings::kNow, true);
  // No check timer: every copy in the demo comes from a change.
  Settings::Write(settings, Settings::kTime, 0);
  // No load test: with the timer off a start refused on a busy machine
  // would wait for the next change.
  Settings::Write(settings, Settings::kCpu, false);
  // The folder tree as the wizard stores it: My Documents, the demo folder,
  // and the demo folder checked.
  Settings::WriteList(settings, Settings::kFolderEntries, {kMyDocumentsCaption, kDemoFolder});
  Settings::WriteList(settings, Settings::kFolderChecks,
                      {Settings::CheckItem(true, std::wstring(kDemoFolder) + L"/" + kFolderTreeRootCaption)});
  settings.UpdateFile();
  if (StoredItemToPath(settings, Settings::kFolderChecks.section, Settings::ItemKey(0)) != kDemoFolder) {
    Print(L"  保護するフォルダが設定ファイルから読み戻せません");
    return 1;
  }
  Print(L"  設定ファイル: " + GetSettingsFileName());
  Print(std::wstring(L"  保護するフォルダ: ") + kDemoFolder + L" (" + kDemoFirstFile + L" 入り、即時バックアップ)");
  return 0;
}

int WaitForTray() {
  if (!MonitorProbe::WaitFor(kTrayTimeoutMs, 100, [] { return !MonitorProbe::TrayHint().empty(); })) {
    Print(L"  時間切れ: " + std::to_wstring(kTrayTimeoutMs / 1000) + L" 秒待ってもトレイにアイコンが出ませんでした");
    return 1;
  }
  Print(L"  トレイのヒント: " + MonitorProbe::TrayHint());
  return 0;
}

int Settle() {
  const auto start = Clock::now();
  if (!MonitorProbe::WaitForPassEnd(kStartupPassTimeoutMs, kQuietMs)) {
    Print(L"  時間切れ: 起動時のコピーが " + std::to_wstring(kStartupPassTimeoutMs / 1000) +
          L" 秒で終わりませんでした (ヒント: " + MonitorProbe::TrayHint() + L"、コピー中のプログラム: " +
          (MonitorProbe::WorkerRunning() ? L"あり" : L"なし") + L")");
    return 1;
  }
  Print(L"  起動時のコピーが終わりました (" + Seconds(SecondsSince(start)) + L" 秒): " + MonitorProbe::TrayHint());
  return 0;
}

int Change() {
  const std::wstring name = StampedName(L"議事録");
  const std::wstring source = std::wstring(kDemoFolder) + L"\\" + name;
  const std::wstring target = BackupCopyOf(name);
  MonitorProbe::HintLog log;
  log.Sample();

  Print(L"  保存するファイル: " + source);
  const auto start = Clock::now();
  SaveNewFile(source, ToAnsi(L"定例会の議事録\r\n・バックアップは即時に取られること\r\n"));
  const bool copied = MonitorProbe::WaitFor(kCopyTimeoutMs, 10, [&] { return CopyComplete(source, target); }, &log);
  const double seconds = SecondsSince(start);
  if (!copied) {
    Print(L"  時間切れ: " + Seconds(seconds) + L" 秒待ってもバックアップ " + target + L" ができませんでした");
    PrintHints(log);
    return 1;
  }
  Print(L"  バックアップ: " + target);
  Print(L"  保存からコピー完了まで: " + Seconds(seconds) + L" 秒");
  const auto from = FileData(source);
  const auto to = FileData(target);
  if (SameLastWrite(source, target))
    Print(L"  最終更新日時: 一致 (" + LocalTimeText(from->ftLastWriteTime) + L")");
  else
    Print(L"  最終更新日時: 不一致 (元 " + LocalTimeText(from->ftLastWriteTime) + L"、コピー " +
          LocalTimeText(to->ftLastWriteTime) + L")");

  const bool ended = MonitorProbe::WaitForPassEnd(kPassEndTimeoutMs, kQuietMs, &log);
  PrintHints(log);
  if (!ended) {
    Print(L"  時間切れ: コピーの後 " + std::to_wstring(kPassEndTimeoutMs / 1000) + L" 秒で監視中に戻りませんでした");
    return 1;
  }
  return 0;
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const size_t middle = values.size() / 2;
  return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// One file at a time: each save waits for the previous pass to be over, so
// every figure includes a worker start.
int Latency(int count) {
  if (count < 1) {
    Print(L"usage: MonitorDemo latency COUNT (1 or more)");
    return 2;
  }
  const std::string content(kLatencyFileBytes, 'x');
  std::vector<double> figures;
  int timeMismatches = 0;
  Print(L"Save to complete backup copy, immediate backup on, " + std::to_wstring(count) + L" files of " +
        std::to_wstring(kLatencyFileBytes) + L" bytes in " + kDemoFolder + L":");
  for (int n = 1; n <= count; ++n) {
    const std::wstring name = StampedName(L"計測", n);
    const std::wstring source = std::wstring(kDemoFolder) + L"\\" + name;
    const std::wstring target = BackupCopyOf(name);
    const auto start = Clock::now();
    SaveNewFile(source, content);
    if (!MonitorProbe::WaitFor(kCopyTimeoutMs, 5, [&] { return CopyComplete(source, target); })) {
      Print(L"  " + std::to_wstring(n) + L": no copy of " + source + L" after " +
            std::to_wstring(kCopyTimeoutMs / 1000) + L" s (tray hint: " + MonitorProbe::TrayHint() + L")");
      return 1;
    }
    const double ms = SecondsSince(start) * 1000;
    figures.push_back(ms);
    const bool sameTime = SameLastWrite(source, target);
    if (!sameTime) ++timeMismatches;
    wchar_t line[64] = {};
    swprintf(line, 64, L"  %3d: %7.0f ms%ls", n, ms, sameTime ? L"" : L"  (last-write time differs)");
    Print(line);
    if (!MonitorProbe::WaitForPassEnd(kPassEndTimeoutMs, kQuietMs)) {
      Print(L"  the copy pass did not end within " + std::to_wstring(kPassEndTimeoutMs / 1000) +
            L" s (tray hint: " + MonitorProbe::TrayHint() + L")");
      return 1;
    }
  }
  wchar_t summary[96] = {};
  swprintf(summary, 96, L"  min %.0f ms, median %.0f ms, max %.0f ms", *std::min_element(figures.begin(), figures.end()),
           Median(figures), *std::max_element(figures.begin(), figures.end()));
  Print(summary);
  if (timeMismatches > 0) Print(L"  " + std::to_wstring(timeMismatches) + L" copies without the source's last-write time");
  return timeMismatches > 0 ? 1 : 0;
}

int Stop() {
  const HWND main = FindWindowW(kMonitorWindowClass, kMonitorWindowTitle);
  if (!main) {
    Print(L"  モニターのウィンドウが見つかりません");
    return 1;
  }
  DWORD processId = 0;
  GetWindowThreadProcessId(main, &processId);
  ScopedHandle process(OpenProcess(SYNCHRONIZE, FALSE, processId));
  PostMessageW(main, WM_CLOSE, 0, 0);
  if (!process || WaitForSingleObject(process.Get(), kStopTimeoutMs) != WAIT_OBJECT_0) {
    Print(L"  時間切れ: " + std::to_wstring(kStopTimeoutMs / 1000) + L" 秒待ってもモニターが終わりませんでした");
    return 1;
  }
  const IniFile settings(GetSettingsFileName());
  Print(L"  終了時に保存: Top=" + settings.ReadString(L"Main", L"Top", L"") +
        L" Left=" + settings.ReadString(L"Main", L"Left", L"") + L" Trig=" + settings.ReadString(L"Main", L"Trig", L""));
  return 0;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  const std::wstring command = argc > 1 ? argv[1] : L"";
  try {
    if (command == L"installed") return Installed();
    if (command == L"mark") return Mark();
    if (command == L"prepare") return Prepare(argc > 2 ? IncludeTrailingBackslash(argv[2]) : L"D:\\");
    if (command == L"wait") return WaitForTray();
    if (command == L"settle") return Settle();
    if (command == L"change") return Change();
    if (command == L"latency") return Latency(argc > 2 ? _wtoi(argv[2]) : 20);
    if (command == L"stop") return Stop();
  } catch (const std::exception& error) {
    Print(FromAnsi(error.what()));
    return 1;
  }
  Print(L"usage: MonitorDemo installed | mark | prepare DESTINATION | wait | settle | change | latency COUNT | stop");
  return 2;
}
