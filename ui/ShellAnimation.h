#pragma once
// One of the system's own short animations (the shell's file-copy film and
// its kin), shown in an animation control. Where the system lacks the film
// the control stays empty; nothing else depends on it.
#include <windows.h>

#include "Controls.h"

namespace Ui {

class ShellAnimation : public Control {
 public:
  // Resource numbers of the shell's films.
  static constexpr UINT kFileCopy = 161;

  void Create(HWND parent, UINT id, const Bounds& bounds, UINT film);
  // Plays the film over and over; false when it could not be loaded.
  bool Play() const;
  void Stop() const;

 private:
  UINT film_ = 0;
};

}  // namespace Ui
