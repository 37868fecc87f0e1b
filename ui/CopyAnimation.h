#pragma once
// A "copying" animation: a page flying from one folder to another, drawn
// from code, ten frames a second, in the manner of the shell's copy dialog.
// Drawn rather than taken from the system, whose films differ from one
// Windows to the next and may be missing.
#include <windows.h>

#include "FrameAnimation.h"

namespace Ui {

class CopyAnimation : public FrameAnimation {
 public:
  static constexpr int kFrameCount = 12;
  static constexpr UINT kFrameIntervalMs = 100;

  CopyAnimation() : FrameAnimation(L"UiCopyAnimation", kFrameCount, kFrameIntervalMs) {}

 protected:
  void DrawFrame(HDC dc, const RECT& client) const override;
};

}  // namespace Ui
