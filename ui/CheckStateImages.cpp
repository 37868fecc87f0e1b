/*
 * Draws the boxes side by side into one bitmap, on the tree's background colour, and cuts that
 * strip into an image list. Sizes follow the screen's dpi, and a theme handle decides between
 * themed and classic drawing. The caller owns the returned list and has to destroy it.
 */
#include "CheckStateImages.h"

#include <uxtheme.h>
#include <vssym32.h>

#include "DeviceContext.h"
#include "ScopedHandle.h"

namespace {

constexpr int kImageCount = 4;

struct ThemeTraits {
  using Handle = HTHEME;
  static bool IsValid(HTHEME theme) { return theme != nullptr; }
  static void Close(HTHEME theme) { CloseThemeData(theme); }
};
using ScopedTheme = ScopedResource<ThemeTraits>;

COLORREF TreeBackground(HWND tree) {
  // The control answers -1 while it uses the system's window colour.
  const COLORREF color = TreeView_GetBkColor(tree);
  return color == static_cast<COLORREF>(-1) ? GetSysColor(COLOR_WINDOW) : color;
}

void DrawBox(HDC dc, HTHEME theme, RECT box, int state) {
  if (theme) {
    // Indexed by state image number. Entry 0 just fills the place, as drawing starts at state 1.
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
  const Ui::WindowDC screen(tree);
  const int dpi = GetDeviceCaps(screen.Get(), LOGPIXELSY);
  // At 120 dpi the image is 20 pixels and the box 16, which leaves a margin of 2; the box of state
  // 2 then starts at 2 * 20 + 2 = 42.
  const int size = MulDiv(16, dpi, 96);
  const int boxSize = MulDiv(13, dpi, 96);

  const ScopedBitmap strip(CreateCompatibleBitmap(screen.Get(), size * kImageCount, size));
  {
    // This block ends before ImageList_Add, which needs a bitmap that is no longer selected into a
    // device context.
    const ScopedMemoryDC dc(CreateCompatibleDC(screen.Get()));
    const Ui::SelectedObject selected(dc.Get(), strip.Get());

    // The tree's own background, so no mask colour can fringe anti-aliased edges.
    const ScopedBrush background(CreateSolidBrush(TreeBackground(tree)));
    const RECT all{0, 0, size * kImageCount, size};
    FillRect(dc.Get(), &all, background.Get());

    const ScopedTheme theme(GetWindowTheme(tree) ? OpenThemeData(tree, L"BUTTON") : nullptr);
    for (int state = 1; state < kImageCount; ++state) {
      const int left = state * size + (size - boxSize) / 2;
      const int top = (size - boxSize) / 2;
      DrawBox(dc.Get(), theme.Get(), RECT{left, top, left + boxSize, top + boxSize}, state);
    }
  }

  HIMAGELIST images = ImageList_Create(size, size, ILC_COLOR32, kImageCount, 0);
  ImageList_Add(images, strip.Get(), nullptr);
  return images;
}
