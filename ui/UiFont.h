#pragma once
// The Japanese UI font every window of the suite uses ("MS UI Gothic", 9 pt,
// SHIFTJIS_CHARSET) and the scaling of 96-DPI design pixels to a window's DPI.
#include <windows.h>

namespace Ui {

inline constexpr wchar_t kUiFontFace[] = L"MS UI Gothic";
inline constexpr int kUiFontPoints = 9;
inline constexpr UINT kDesignDpi = 96;

// The DPI of the monitor the window is on (the system DPI where Windows
// cannot tell per window).
UINT WindowDpi(HWND window);
UINT SystemDpi();
// Design pixels (at 96 DPI) in pixels at dpi.
int ScaleForDpi(int designPixels, UINT dpi);

// The UI font for a DPI, regular or bold. Fonts are made once per process and
// belong to this module; callers never delete them.
HFONT UiFont(UINT dpi, bool bold = false);
// Gives the window and every child window the regular UI font of its DPI.
void ApplyUiFont(HWND window);

}  // namespace Ui
