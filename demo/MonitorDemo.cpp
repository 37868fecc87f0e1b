// Helps scripts/demo.sh show the monitor in the demo prefix:
//   MonitorDemo prepare D:\   installation marker, version value and a settings
//                             file naming the backup destination, as after setup
//   MonitorDemo wait          waits until the monitor sits in the tray
//   MonitorDemo stop          closes the monitor as its tray menu "終了" does
#include <windows.h>

#include <cstdio>
#include <string>

#include "AnsiText.h"
#include "FileSystem.h"
#include "IniFile.h"
#include "KarumoaCommon.h"
#include "RegKey.h"
#include "SupportLib.h"

namespace {

constexpr DWORD kTimeoutMs = 60000;

void Print(const std::wstring& text) {
  const int length = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, nullptr, 0, nullptr, nullptr);
  std::string utf8(static_cast<size_t>(length), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, utf8.data(), length, nullptr, nullptr);
  utf8.pop_back();
  std::printf("%s\n", utf8.c_str());
  std::fflush(stdout);
}

std::wstring SettingsFile() { return GetDataFolder() + Support::GetINIFName() + L".ini"; }

int Prepare(const std::wstring& destination) {
  RegKey install;
  if (!install.Create(HKEY_LOCAL_MACHINE, L"\\Software\\Quorvane Inc.\\karumoa") ||
      !install.WriteString(L"install", L"Y"))
    return 1;
  RegKey version;
  if (version.Create(HKEY_LOCAL_MACHINE, L"\\Software\\Quorvane Inc.")) version.WriteString(L"KARUMOA", L"1.0.0.0");
  ForceDirectories(GetDataFolder());
  IniFile settings(SettingsFile());
  settings.WriteString(L"Main", L"BackupFolder", destination);
  settings.UpdateFile();
  Print(L"  設定ファイル: " + SettingsFile());
  return 0;
}

// Polls with a short sleep; the helper has no windows of its own to serve.
template <typename Condition>
bool WaitFor(Condition condition) {
  for (DWORD waited = 0; waited < kTimeoutMs; waited += 100) {
    if (condition()) return true;
    Sleep(100);
  }
  return false;
}

int WaitForTray() {
  HWND tray = nullptr;
  if (!WaitFor([&] { return (tray = FindWindowW(L"UiTrayIcon", nullptr)) != nullptr && GetWindowTextLengthW(tray) > 0; }))
    return 1;
  wchar_t hint[128] = {};
  GetWindowTextW(tray, hint, 128);
  Print(std::wstring(L"  トレイのヒント: ") + hint);
  return 0;
}

int Stop() {
  const HWND main = FindWindowW(L"TFRM_Main", nullptr);
  if (!main) return 1;
  DWORD processId = 0;
  GetWindowThreadProcessId(main, &processId);
  HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, processId);
  PostMessageW(main, WM_CLOSE, 0, 0);
  const bool ended = process && WaitForSingleObject(process, kTimeoutMs) == WAIT_OBJECT_0;
  if (process) CloseHandle(process);
  if (!ended) return 1;
  const IniFile settings(SettingsFile());
  Print(L"  終了時に保存: Top=" + settings.ReadString(L"Main", L"Top", L"") +
        L" Left=" + settings.ReadString(L"Main", L"Left", L"") + L" Trig=" + settings.ReadString(L"Main", L"Trig", L""));
  return 0;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  const std::wstring command = argc > 1 ? argv[1] : L"";
  try {
    if (command == L"prepare") return Prepare(argc > 2 ? IncludeTrailingBackslash(argv[2]) : L"D:\\");
    if (command == L"wait") return WaitForTray();
    if (command == L"stop") return Stop();
  } catch (const std::exception& error) {
    Print(FromAnsi(error.what()));
    return 1;
  }
  Print(L"usage: MonitorDemo prepare DESTINATION | wait | stop");
  return 2;
}
