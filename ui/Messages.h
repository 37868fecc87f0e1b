#pragma once
// Private window messages. The visual layer numbers its own from WM_APP + 1;
// a program numbers its messages from kFirstProgramMessage on, so the two
// never meet.
#include <windows.h>

namespace Ui {

// The shell's notifications for a tray icon; lParam holds the mouse message.
inline constexpr UINT WM_TRAYICON_NOTIFY = WM_APP + 1;

inline constexpr UINT kFirstProgramMessage = WM_APP + 100;

}  // namespace Ui
