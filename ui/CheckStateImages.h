#pragma once
// The state images of a check-box tree, drawn for the tree they are used by:
// 0 blank (never shown), 1 not checked, 2 checked, 3 partly checked. Drawn at
// run time with the current visual style when the tree has one, else with the
// classic frame controls, so the boxes look like the system's own.
#include <windows.h>
#include <commctrl.h>

HIMAGELIST CreateCheckStateImages(HWND tree);
