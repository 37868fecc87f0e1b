#pragma once
// The monitor's windows as the tests find them: the main window, and the
// tray icon, a top-level window of class "UiTrayIcon" whose title is the
// icon's hint.
#include <windows.h>

#include <string_view>

#include "TestSupport.h"

inline constexpr wchar_t kTrayClass[] = L"UiTrayIcon";

// The tray's window once start-up is over: "準備中", or already one of the
// hints the first resume of monitoring sets. Null when there is none.
inline HWND FindStartedTray(DWORD processId) {
  for (std::wstring_view hint : {L"準備中", L"カルモア - 監視中", L"バックアップ先が確認できません。"})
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
  return Harness::WaitForWindow(L"TFRM_Main", L"カルモア", 5000, processId);
}
