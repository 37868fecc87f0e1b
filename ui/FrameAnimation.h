#pragma once
// A small animation drawn from code: a timer steps through a fixed number of
// frames, each painted off screen first so the frames do not flicker. The
// animations (copying, searching) derive from it and draw their frames. It
// moves only while the program processes messages.
#include <windows.h>

#include "Window.h"

namespace Ui {

class FrameAnimation : public CustomWindow {
 public:
  // Bounds in design pixels relative to the parent; background is the colour around the picture.
  void Create(HWND parent, UINT id, const Bounds& bounds, COLORREF background);
  void Start();
  void Stop();
  bool Running() const { return running_; }

 protected:
  FrameAnimation(const wchar_t* className, int frameCount, UINT frameIntervalMs)
      : className_(className), frameCount_(frameCount), frameIntervalMs_(frameIntervalMs) {}

  // Draws the current frame on the background, already filled in.
  virtual void DrawFrame(HDC dc, const RECT& client) const = 0;
  int Frame() const { return frame_; }

  void OnTimer(UINT_PTR id) override;
  void OnPaint(HDC dc, const RECT& client) override;
  void OnDestroy() override { running_ = false; }

 private:
  const wchar_t* className_;
  int frameCount_;
  UINT frameIntervalMs_;
  COLORREF background_ = RGB(255, 255, 255);
  int frame_ = 0;
  bool running_ = false;
};

}  // namespace Ui
