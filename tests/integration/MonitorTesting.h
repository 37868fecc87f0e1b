#pragma once
// What the tests of karumoa.exe share: setting up its instance and program
// folder, finding its main window and its tray icon (a top-level window of
// class "UiTrayIcon" whose title is the icon's hint), and the stand-ins for
// the programs it starts.
#include <windows.h>
#include <shellapi.h>

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include "TestSupport.h"

inline constexpr wchar_t kTrayClass[] = L"UiTrayIcon";
inline constexpr wchar_t kTitle[] = L"カルモア";
// Where the installer marks the installation ("install"="Y" below HKEY_LOCAL_MACHINE).
inline constexpr wchar_t kInstallKey[] = L"Software\\Quorvane Inc.\\karumoa";

// The names the test's own monitor goes by, so it meets no other: its
// settings file ("INIFName") and its channel ("WMID").
inline void NameMonitorInstance(std::wstring_view iniName, std::wstring_view channel) {
  Harness::SetMakerValue(L"INIFName", iniName);
  Harness::SetMakerValue(L"WMID", channel);
}

// The installation mark's value; nothing removes it.
inline void SetInstallValue(std::optional<std::wstring> value) {
  if (value) Harness::SetRegString(HKEY_LOCAL_MACHINE, kInstallKey, L"install", *value);
  else Harness::DeleteRegValue(HKEY_LOCAL_MACHINE, kInstallKey, L"install");
}

// Copies these built programs (or, below, their stand-ins) into the folder;
// false when one cannot be copied.
inline bool CopyPrograms(const Harness::ScratchFolder& folder, std::initializer_list<const wchar_t*> files) {
  for (const wchar_t* file : files)
    if (!CopyFileW(Harness::ProgramPath(file).c_str(), (folder / file).c_str(), FALSE)) return false;
  return true;
}
inline bool CopyStandIns(const Harness::ScratchFolder& folder, std::initializer_list<const wchar_t*> files) {
  for (const wchar_t* file : files)
    if (!CopyFileW(Harness::StandInPath(file).c_str(), (folder / file).c_str(), FALSE)) return false;
  return true;
}

// The tray's window once start-up is over: "準備中", already one of the
// hints the first resume of monitoring sets, or "停止中" from a settings
// window opened at once ("/SETUP"). Null when there is none.
inline HWND FindStartedTray(DWORD processId) {
  for (std::wstring_view hint :
       {L"準備中", L"カルモア - 監視中", L"バックアップ先が確認できません。", L"カルモア - 停止中"})
    if (const HWND tray = Harness::FindTopWindow(kTrayClass, hint, processId)) return tray;
  return nullptr;
}

inline HWND WaitForStartedTray(DWORD processId, DWORD timeoutMs) {
  HWND tray = nullptr;
  Harness::WaitUntil(timeoutMs, [&] { return (tray = FindStartedTray(processId)) != nullptr; });
  return tray;
}

// The main window. A monitor busy for a moment does not answer the title
// query at once, so it is looked for a few seconds.
inline HWND WaitForMainWindow(DWORD processId) {
  return Harness::WaitForWindow(L"TFRM_Main", kTitle, 5000, processId);
}

// True when the shell holds the icon of that window (a modification that changes nothing).
inline bool ShellHasIcon(HWND trayWindow) {
  NOTIFYICONDATAW data{};
  data.cbSize = sizeof data;
  data.hWnd = trayWindow;
  data.uID = 1;
  return Shell_NotifyIconW(NIM_MODIFY, &data) != FALSE;
}

// Opens the tray icon's menu with a right click as a user does; the visible
// menu window, or null.
inline HWND OpenTrayMenu(HWND tray, DWORD processId) {
  constexpr UINT kTrayNotify = WM_APP + 1;  // the tray icon's notification message
  SetCursorPos(640, 480);
  PostMessageW(tray, kTrayNotify, 1, WM_RBUTTONUP);
  HWND popup = nullptr;
  if (!Harness::WaitUntil(10000, [&] {
        popup = Harness::FindTopWindow(L"#32768", L"", processId);
        return popup && IsWindowVisible(popup);
      }))
    return nullptr;
  Sleep(300);  // drawn by now, for a screenshot
  return popup;
}
