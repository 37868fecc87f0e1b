#pragma once
// Driving another program's windows as a user would: finding its windows by
// class and title (captions exactly, with their "&") and pressing buttons.
#include <windows.h>

// The first top-level window of that class and title that belongs to the
// process (0: of any process); null when there is none.
HWND FindTopWindowOf(const wchar_t* cls, const wchar_t* title, DWORD processId);
// A direct child of that class and caption; null when there is none.
HWND FindChild(HWND parent, const wchar_t* cls, const wchar_t* caption);

// A click as mouse messages: WM_LBUTTONDOWN then WM_LBUTTONUP, both with zero
// parameters, sent (each waits until processed, at most 5 seconds, so a hung
// window cannot stop the tool) or posted.
void ClickSent(HWND window);
void ClickPosted(HWND window);
