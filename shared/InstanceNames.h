#pragma once
// The names by which running programs of the suite find one another: the
// named mutexes that keep one monitor and one worker per channel name (the
// support library's "WMID"), and the windows other programs look for.
#include <string>
#include <string_view>

inline constexpr wchar_t kMonitorMutexPrefix[] = L"EX_OEB";
inline constexpr wchar_t kWorkerMutexPrefix[] = L"EX_OEBTransfer";

inline std::wstring MonitorMutexName(std::wstring_view channelName) {
  return kMonitorMutexPrefix + std::wstring(channelName);
}
inline std::wstring WorkerMutexName(std::wstring_view channelName) {
  return kWorkerMutexPrefix + std::wstring(channelName);
}

// A running worker owns a top-level window of this class and title (its
// application window); the monitor lets no second worker start while it is there.
inline constexpr wchar_t kWorkerWindowClass[] = L"TApplication";
inline constexpr wchar_t kWorkerWindowTitle[] = L"Transfer";

// The monitor's main window; WM_CLOSE to it ends the monitor as its tray
// menu's 終了 does.
inline constexpr wchar_t kMonitorWindowClass[] = L"TFRM_Main";
inline constexpr wchar_t kMonitorWindowTitle[] = L"カルモア";
