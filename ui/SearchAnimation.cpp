/*
 * Draws one frame of the animation from the client size and the current frame number, keeping no
 * state of its own. The order of drawing makes the layers: page, text lines, handle, then the lens
 * on top.
 */
#include "SearchAnimation.h"

#include <algorithm>
#include <cmath>

#include "DeviceContext.h"

namespace Ui {
namespace {
constexpr double kPi = 3.14159265358979323846;
}  // namespace

void SearchAnimation::DrawFrame(HDC dc, const RECT& client) const {
  const int w = client.right - client.left;
  const int h = client.bottom - client.top;
  // The parentheses keep the max and min macros of windows.h from expanding. A 64 by 48 client
  // gives 48 / 16 = 3; the minimum of 1 also keeps the line loop below advancing.
  const int unit = (std::max)(1, (std::min)(w, h) / 16);

  // The page: a sheet with a folded corner and a few lines of text.
  const int pageLeft = w / 8, pageTop = h / 8, pageRight = pageLeft + h * 5 / 8, pageBottom = h - h / 8;
  {
    DrawingTool pen(dc, CreatePen(PS_SOLID, 1, RGB(96, 112, 136)));
    DrawingTool brush(dc, CreateSolidBrush(RGB(255, 255, 255)));
    Rectangle(dc, pageLeft, pageTop, pageRight, pageBottom);
  }
  {
    DrawingTool pen(dc, CreatePen(PS_SOLID, 1, RGB(160, 172, 192)));
    for (int y = pageTop + 3 * unit; y < pageBottom - 2 * unit; y += 2 * unit) {
      MoveToEx(dc, pageLeft + 2 * unit, y, nullptr);
      LineTo(dc, pageRight - 2 * unit, y);
    }
  }

  // The glass circles over the page, one step per frame.
  const double angle = 2.0 * kPi * Frame() / kFrameCount;
  const int radius = (std::max)(3, h / 5);
  // In a 64 by 48 client frame 0 puts the centre 11 pixels right of the page's middle. Frame 2 is
  // a quarter turn, 6 pixels below it; y grows downwards, so the glass moves clockwise.
  const int cx = (pageLeft + pageRight) / 2 + static_cast<int>(std::lround(std::cos(angle) * w / 6.0));
  const int cy = h / 2 + static_cast<int>(std::lround(std::sin(angle) * h / 8.0));
  {
    DrawingTool pen(dc, CreatePen(PS_SOLID, (std::max)(2, unit * 2), RGB(64, 64, 72)));
    const int handle = radius * 3 / 2;
    // 7/10 approximates the cosine of 45 degrees, so the handle starts at the lens's rim on the
    // diagonal.
    MoveToEx(dc, cx + radius * 7 / 10, cy + radius * 7 / 10, nullptr);
    LineTo(dc, cx + handle, cy + handle);
  }
  {
    DrawingTool pen(dc, CreatePen(PS_SOLID, (std::max)(1, unit), RGB(48, 96, 200)));
    DrawingTool brush(dc, CreateSolidBrush(RGB(200, 224, 255)));
    Ellipse(dc, cx - radius, cy - radius, cx + radius, cy + radius);
  }
}

}  // namespace Ui
