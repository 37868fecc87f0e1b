#pragma once
// A small "searching" animation: a magnifying glass circling over a page,
// drawn from code, eight frames a second. It moves only while the program
// processes messages.
#include <windows.h>

#include "Window.h"

namespace Ui {

class SearchAnimation : public CustomWindow {
 public:
  static constexpr int kFrameCount = 8;
  static constexpr UINT kFrameIntervalMs = 125;

  // Bounds in design pixels relative to the parent; background is the colour around the picture.
  void Create(HWND parent, UINT id, const Bounds& bounds, COLORREF background);
  void Start();
  void Stop();
  bool Running() const { return running_; }

 protected:
  void OnTimer(UINT_PTR id) override;
  void OnPaint(HDC dc, const RECT& client) override;
  void OnDestroy() override;

 private:
  void DrawFrame(HDC dc, const RECT& client) const;

  COLORREF background_ = RGB(255, 255, 255);
  int frame_ = 0;
  bool running_ = false;
};

}  // namespace Ui
