#pragma once
// A paint box: a child window whose picture is drawn by its owner
// (OnPaintPicture) and which reports a double click (OnDoubleClick).
#include <windows.h>

#include <functional>

#include "Window.h"

namespace Ui {

class PaintBox : public CustomWindow {
 public:
  void Create(HWND parent, UINT id, const Bounds& bounds);

  std::function<void(HDC dc, const RECT& client)> OnPaintPicture;
  std::function<void()> OnDoubleClick;

 protected:
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
  void OnPaint(HDC dc, const RECT& client) override;
};

}  // namespace Ui
