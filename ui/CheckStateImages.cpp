#include "CheckStateImages.h"

#include <uxtheme.h>
#include <vssym32.h>

namespace {

constexpr int kImageCount = 4;

struct ScopedDC {
  HWND wnd;
  HDC dc;
  explicit ScopedDC(HWND w) : wnd(w), dc(GetDC(w)) {}
  ~ScopedDC() { ReleaseDC(wnd, dc); }
};

COLORREF TreeBackground(HWND tree) {
  const COLORREF color = TreeView_GetBkColor(tree);
  return color == static_cast<COLORREF>(-1) ? GetSysColor(COLOR_WINDOW) : color;
}

void DrawBox(HDC dc, HTHEME theme, RECT box, int state) {
  if (theme) {
    static const int kThemeStates[kImageCount] = {0, CBS_UNCHECKEDNORMAL, CBS_CHECKEDNORMAL, CBS_MIXEDNORMAL};
    DrawThemeBackground(theme, dc, BP_CHECKBOX, kThemeStates[state], &box, nullptr);
    return;
  }
  static const UINT kFrameStates[kImageCount] = {0, DFCS_BUTTONCHECK, DFCS_BUTTONCHECK | DFCS_CHECKED,
                                                 DFCS_BUTTON3STATE | DFCS_CHECKED};
  DrawFrameControl(dc, &box, DFC_BUTTON, kFrameStates[state]);
}

}  // namespace

HIMAGELIST CreateCheckStateImages(HWND tree) {
  ScopedDC screen(tree);
  const int dpi = GetDeviceCaps(screen.dc, LOGPIXELSY);
  const int size = MulDiv(16, dpi, 96);
  const int boxSize = MulDiv(13, dpi, 96);

  HDC dc = CreateCompatibleDC(screen.dc);
  HBITMAP strip = CreateCompatibleBitmap(screen.dc, size * kImageCount, size);
  HGDIOBJ previous = SelectObject(dc, strip);

  // The tree's own background, so no mask colour can fringe anti-aliased edges.
  HBRUSH background = CreateSolidBrush(TreeBackground(tree));
  const RECT all{0, 0, size * kImageCount, size};
  FillRect(dc, &all, background);
  DeleteObject(background);

  HTHEME theme = GetWindowTheme(tree) ? OpenThemeData(tree, L"BUTTON") : nullptr;
  for (int state = 1; state < kImageCount; ++state) {
    const int left = state * size + (size - boxSize) / 2;
    const int top = (size - boxSize) / 2;
    DrawBox(dc, theme, RECT{left, top, left + boxSize, top + boxSize}, state);
  }
  if (theme) CloseThemeData(theme);

  SelectObject(dc, previous);
  DeleteDC(dc);

  HIMAGELIST images = ImageList_Create(size, size, ILC_COLOR32, kImageCount, 0);
  ImageList_Add(images, strip, nullptr);
  DeleteObject(strip);
  return images;
}
