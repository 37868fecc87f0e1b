#pragma once
// A "copying" animation: a page flying from one folder to another, drawn
// from code, ten frames a second, in the manner of the shell's copy dialog.
// Drawn rather than taken from the system, whose films differ from one
// Windows to the next and may be missing. It moves only while the program
// processes messages.
#include <windows.h>

#include "Window.h"

namespace Ui {

class CopyAnimation : public CustomWindow {
 public:
  static constexpr int kFrameCount = 12;
  static constexpr UINT kFrameIntervalMs = 100;

  // Bounds in design pixels relative to the parent; background is the colour around the picture.
  void Create(HWND parent, UINT id, const Bounds& bounds, COLORREF background);
  void Start();
  void Stop();

 protected:
  void OnTimer(UINT_PTR id) override;
  void OnPaint(HDC dc, const RECT& client) override;
  void OnDestroy() override { running_ = false; }

 private:
  void DrawFrame(HDC dc, const RECT& client) const;

  COLORREF background_ = RGB(255, 255, 255);
  int frame_ = 0;
  bool running_ = false;
};

}  // namespace Ui
