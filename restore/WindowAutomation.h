#pragma once
// Driving another program's windows as a user would: finding its windows by
// class and title (captions exactly, with their "&") and pressing buttons.
#include <windows.h>

#include <optional>

// The first top-level window of that class and title that belongs to the
// process (0: of any process); null when there is none.
HWND FindTopWindowOf(const wchar_t* cls, const wchar_t* title, DWORD processId);
// A direct child of that class and caption; null when there is none.
HWND FindChild(HWND parent, const wchar_t* cls, const wchar_t* caption);

// A click as mouse messages: WM_LBUTTONDOWN then WM_LBUTTONUP, both with zero
// parameters, sent (as SendWithLimit) or posted.
void ClickSent(HWND window);
void ClickPosted(HWND window);

// A message sent to another program's window, answered within 5 seconds;
// nothing when the window is hung or gone.
std::optional<LRESULT> SendWithLimit(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
