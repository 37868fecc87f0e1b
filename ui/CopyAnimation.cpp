/*
 * Paints one frame of the animation from the client size and the current frame number. DrawFrame
 * puts two folders along the bottom, then moves the page on a sine arc between their centres; the
 * page is drawn last, so it passes in front of them.
 */
#include "CopyAnimation.h"

#include <algorithm>
#include <cmath>

#include "DeviceContext.h"

namespace Ui {
namespace {

void DrawFolder(HDC dc, int left, int top, int width, int height) {
  DrawingTool pen(dc, CreatePen(PS_SOLID, 1, RGB(160, 112, 16)));
  {
    DrawingTool brush(dc, CreateSolidBrush(RGB(224, 168, 48)));
    const POINT back[] = {{left, top}, {left + width * 2 / 5, top}, {left + width / 2, top + height / 6},
                          {left + width, top + height / 6}, {left + width, top + height}, {left, top + height}};
    Polygon(dc, back, static_cast<int>(std::size(back)));
  }
  DrawingTool brush(dc, CreateSolidBrush(RGB(248, 204, 96)));
  // Rectangle leaves out its right and bottom edges; the added pixel makes the front end on the
  // outline of the back.
  Rectangle(dc, left, top + height / 3, left + width + 1, top + height + 1);
}
}  // namespace

void CopyAnimation::DrawFrame(HDC dc, const RECT& client) const {
  const int w = client.right - client.left;
  const int h = client.bottom - client.top;
  // The height limits the width too, so a wide, low client keeps its folders inside. A client of
  // 200 by 100 gives folders of 40 by 32 at top 58, with left edges at 20 and 140.
  const int folderWidth = std::min(w / 5, h * 6 / 5);
  const int folderHeight = folderWidth * 4 / 5;
  const int folderTop = h - folderHeight - h / 10;
  const int fromLeft = w / 10;
  const int toLeft = w - w / 10 - folderWidth;
  DrawFolder(dc, fromLeft, folderTop, folderWidth, folderHeight);
  DrawFolder(dc, toLeft, folderTop, folderWidth, folderHeight);

  // The page follows an arc from the first folder to the second.
  const double t = static_cast<double>(Frame()) / (kFrameCount - 1);
  const int pageWidth = folderWidth * 2 / 5;
  const int pageHeight = pageWidth * 5 / 4;
  const int startX = fromLeft + folderWidth / 2, endX = toLeft + folderWidth / 2;
  const int x = startX + static_cast<int>(std::lround((endX - startX) * t)) - pageWidth / 2;
  const int lift = folderTop - h / 10;
  // At the top of the arc the page's centre is a tenth of the height below the upper edge.
  const int y = folderTop - pageHeight / 2 - static_cast<int>(std::lround(std::sin(t * 3.14159265358979) * lift));
  DrawingTool pen(dc, CreatePen(PS_SOLID, 1, RGB(96, 112, 136)));
  DrawingTool brush(dc, CreateSolidBrush(RGB(255, 255, 255)));
  Rectangle(dc, x, y, x + pageWidth, y + pageHeight);
  // The step is at least 2: a page under 5 pixels high would give a step of 0 and a loop without
  // end.
  for (int line = y + pageHeight / 4; line < y + pageHeight - 2; line += std::max(2, pageHeight / 5)) {
    MoveToEx(dc, x + 2, line, nullptr);
    LineTo(dc, x + pageWidth - 2, line);
  }
}

}  // namespace Ui
