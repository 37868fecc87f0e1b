/*
 * Hands painting and double clicks of a child window to the owner's callbacks; either may be left
 * unset, and without a paint callback the box shows just its button-face background.
 */
#include "PaintBox.h"

namespace Ui {

void PaintBox::Create(HWND parent, UINT id, const Bounds& bounds) {
  CreateHandle(ClassInfo{L"UiPaintBox", CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW,
                         reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1)},
               L"", WS_CHILD | WS_VISIBLE, 0, bounds, parent, id);
}

LRESULT PaintBox::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_LBUTTONDBLCLK) {
    if (OnDoubleClick) OnDoubleClick();
    return 0;
  }
  return CustomWindow::HandleMessage(message, wParam, lParam);
}

void PaintBox::OnPaint(HDC dc, const RECT& client) {
  if (OnPaintPicture) OnPaintPicture(dc, client);
}

}  // namespace Ui
