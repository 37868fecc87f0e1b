#include "SearchAnimation.h"

#include <algorithm>
#include <cmath>

#include "DeviceContext.h"
#include "ScopedHandle.h"

namespace Ui {
namespace {
constexpr UINT_PTR kFrameTimer = 1;
constexpr double kPi = 3.14159265358979323846;

// A pen or brush made for one part of a frame, selected while that part is drawn.
template <typename T>
class DrawingTool {
 public:
  DrawingTool(HDC dc, T object) : object_(object), selected_(dc, object) {}

 private:
  ScopedGdiObject<T> object_;  // outlives the selection
  SelectedObject selected_;
};
}  // namespace

void SearchAnimation::Create(HWND parent, UINT id, const Bounds& bounds, COLORREF background) {
  background_ = background;
  CreateHandle(ClassInfo{L"UiSearchAnimation"}, L"", WS_CHILD | WS_VISIBLE, 0, bounds, parent, id);
}

void SearchAnimation::Start() {
  if (!hwnd_ || running_) return;
  running_ = true;
  SetTimer(hwnd_, kFrameTimer, kFrameIntervalMs, nullptr);
}

void SearchAnimation::Stop() {
  if (!hwnd_ || !running_) return;
  running_ = false;
  KillTimer(hwnd_, kFrameTimer);
}

void SearchAnimation::OnDestroy() { running_ = false; }

void SearchAnimation::OnTimer(UINT_PTR id) {
  if (id != kFrameTimer) return;
  frame_ = (frame_ + 1) % kFrameCount;
  InvalidateRect(hwnd_, nullptr, FALSE);
}

void SearchAnimation::OnPaint(HDC dc, const RECT& client) {
  // Drawn off screen first, so the frames do not flicker.
  const int width = client.right - client.left;
  const int height = client.bottom - client.top;
  const ScopedMemoryDC memory(CreateCompatibleDC(dc));
  const ScopedBitmap bitmap(CreateCompatibleBitmap(dc, width, height));
  const SelectedObject selected(memory.Get(), bitmap.Get());
  DrawFrame(memory.Get(), client);
  BitBlt(dc, 0, 0, width, height, memory.Get(), 0, 0, SRCCOPY);
}

void SearchAnimation::DrawFrame(HDC dc, const RECT& client) const {
  const ScopedBrush back(CreateSolidBrush(background_));
  FillRect(dc, &client, back.Get());

  const int w = client.right - client.left;
  const int h = client.bottom - client.top;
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
  const double angle = 2.0 * kPi * frame_ / kFrameCount;
  const int radius = (std::max)(3, h / 5);
  const int cx = (pageLeft + pageRight) / 2 + static_cast<int>(std::lround(std::cos(angle) * w / 6.0));
  const int cy = h / 2 + static_cast<int>(std::lround(std::sin(angle) * h / 8.0));
  {
    DrawingTool pen(dc, CreatePen(PS_SOLID, (std::max)(2, unit * 2), RGB(64, 64, 72)));
    const int handle = radius * 3 / 2;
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
