#pragma once
// A small "searching" animation: a magnifying glass circling over a page,
// drawn from code, eight frames a second.
#include <windows.h>

#include "FrameAnimation.h"

namespace Ui {

class SearchAnimation : public FrameAnimation {
 public:
  static constexpr int kFrameCount = 8;
  static constexpr UINT kFrameIntervalMs = 125;

  SearchAnimation() : FrameAnimation(L"UiSearchAnimation", kFrameCount, kFrameIntervalMs) {}

 protected:
  void DrawFrame(HDC dc, const RECT& client) const override;
};

}  // namespace Ui
