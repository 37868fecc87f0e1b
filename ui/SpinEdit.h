#pragma once
// A spin edit: a number field with up and down arrows beside it and no
// limits of its own (the whole int range). A text that is no number reads
// as 0. The parent gets EN_CHANGE from the field as from any edit.
#include <windows.h>

#include "Controls.h"

namespace Ui {

class SpinEdit : public Control {
 public:
  // bounds take in the arrows.
  void Create(HWND parent, UINT id, const Bounds& bounds);
  int Value() const;
  void SetValue(int value) const;
  HWND Arrows() const { return arrows_; }

 private:
  HWND arrows_ = nullptr;
};

}  // namespace Ui
