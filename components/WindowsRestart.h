#pragma once
// Restarting Windows, as a program that has just changed system settings
// offers it: the shutdown privilege is taken and every program is asked to end.
#include <string>

// True when the restart has begun; otherwise false with the system's error text.
bool RestartWindows(std::wstring& errorText);
