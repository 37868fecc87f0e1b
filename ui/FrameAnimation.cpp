/*
 * Steps and paints a looping picture: the timer advances frame_ and invalidates the window, and
 * the paint that follows has the derived class draw that frame into a bitmap before it is copied
 * to the screen.
 */
#include "FrameAnimation.h"

#include "DeviceContext.h"
#include "ScopedHandle.h"

namespace Ui {
namespace {
constexpr UINT_PTR kFrameTimer = 1;
}  // namespace

void FrameAnimation::Create(HWND parent, UINT id, const Bounds& bounds, COLORREF background) {
  background_ = background;
  CreateHandle(ClassInfo{className_}, L"", WS_CHILD | WS_VISIBLE, 0, bounds, parent, id);
}

// Needs the window from Create; stopping keeps frame_, so a restart goes on from the same picture.
void FrameAnimation::Start() {
  if (!hwnd_ || running_) return;
  running_ = true;
  SetTimer(hwnd_, kFrameTimer, frameIntervalMs_, nullptr);
}

void FrameAnimation::Stop() {
  if (!hwnd_ || !running_) return;
  running_ = false;
  KillTimer(hwnd_, kFrameTimer);
}

void FrameAnimation::OnTimer(UINT_PTR id) {
  if (id != kFrameTimer) return;
  frame_ = (frame_ + 1) % frameCount_;
  InvalidateRect(hwnd_, nullptr, FALSE);
}

void FrameAnimation::OnPaint(HDC dc, const RECT& client) {
  const int width = client.right - client.left;
  const int height = client.bottom - client.top;
  const ScopedMemoryDC memory(CreateCompatibleDC(dc));
  // Made compatible with dc, since a new memory DC holds a monochrome bitmap and would give one
  // without colour.
  const ScopedBitmap bitmap(CreateCompatibleBitmap(dc, width, height));
  const SelectedObject selected(memory.Get(), bitmap.Get());
  const ScopedBrush back(CreateSolidBrush(background_));
  FillRect(memory.Get(), &client, back.Get());
  DrawFrame(memory.Get(), client);
  BitBlt(dc, 0, 0, width, height, memory.Get(), 0, 0, SRCCOPY);
}

}  // namespace Ui
