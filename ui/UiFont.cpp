/*
 * Finds a window's DPI, scales design pixels to it and hands out fonts from a cache with one entry
 * per DPI and weight. ApplyUiFont ties these together: the window's DPI picks the font, which is
 * then sent to the window and its descendants. The cache owns its fonts for the life of the
 * process.
 */
#include "UiFont.h"

#include <map>
#include <utility>

#include "DeviceContext.h"
#include "ScopedHandle.h"

namespace Ui {
namespace {

// GetDpiForWindow exists from Windows 10 (1607) on; earlier systems have one DPI.
using GetDpiForWindowFn = UINT(WINAPI*)(HWND);

GetDpiForWindowFn DpiForWindowFunction() {
  // Looked up once at run time; where the function is missing this stays null and WindowDpi uses
  // the system DPI.
  static const auto function = reinterpret_cast<GetDpiForWindowFn>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"user32.dll"), "GetDpiForWindow")));
  return function;
}

class FontCache {
 public:
  HFONT Get(UINT dpi, bool bold) {
    const auto key = std::make_pair(dpi, bold);
    if (auto found = fonts_.find(key); found != fonts_.end()) return found->second.Get();
    LOGFONTW font{};
    // A negative height means character height without internal leading: 9 points give -12 at 96
    // DPI and -18 at 144.
    font.lfHeight = -MulDiv(kUiFontPoints, static_cast<int>(dpi), 72);
    font.lfWeight = bold ? FW_BOLD : FW_NORMAL;
    font.lfCharSet = SHIFTJIS_CHARSET;
    font.lfOutPrecision = OUT_DEFAULT_PRECIS;
    font.lfClipPrecision = CLIP_DEFAULT_PRECIS;
    font.lfQuality = DEFAULT_QUALITY;
    font.lfPitchAndFamily = DEFAULT_PITCH | FF_DONTCARE;
    lstrcpynW(font.lfFaceName, kUiFontFace, LF_FACESIZE);
    HFONT handle = CreateFontIndirectW(&font);
    // The stock font is not cached, so the next call tries to make the real one again.
    if (!handle) handle = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    else fonts_.emplace(key, ScopedFont(handle));
    return handle;
  }

 private:
  std::map<std::pair<UINT, bool>, ScopedFont> fonts_;
};

FontCache& Fonts() {
  static FontCache cache;
  return cache;
}

BOOL CALLBACK SetFontOnChild(HWND child, LPARAM font) {
  SendMessageW(child, WM_SETFONT, static_cast<WPARAM>(font), TRUE);
  return TRUE;
}

}  // namespace

UINT SystemDpi() {
  const WindowDC screen(nullptr);
  const int dpi = screen ? GetDeviceCaps(screen.Get(), LOGPIXELSY) : 0;
  return dpi > 0 ? static_cast<UINT>(dpi) : kDesignDpi;
}

UINT WindowDpi(HWND window) {
  if (auto function = DpiForWindowFunction(); function && window) {
    // 0 means the window handle is invalid.
    if (const UINT dpi = function(window)) return dpi;
  }
  return SystemDpi();
}

// MulDiv rounds to the nearest pixel: 15 at 144 DPI is 22.5 and becomes 23.
int ScaleForDpi(int designPixels, UINT dpi) { return MulDiv(designPixels, static_cast<int>(dpi), kDesignDpi); }

HFONT UiFont(UINT dpi, bool bold) { return Fonts().Get(dpi, bold); }

void ApplyUiFont(HWND window) {
  const HFONT font = UiFont(WindowDpi(window));
  SendMessageW(window, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
  EnumChildWindows(window, SetFontOnChild, reinterpret_cast<LPARAM>(font));
}

}  // namespace Ui
