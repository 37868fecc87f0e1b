#pragma once
// A plain child window that holds controls: a page of a wizard, a pane of a
// form. It paints the dialog colour, lets the dialog manager move the focus
// into it, and passes its controls' notifications (WM_COMMAND, WM_NOTIFY,
// WM_CTLCOLOR...) on to its parent, so the form handles them as if the
// controls were its own. Its window text names it; it is never shown.
#include <string_view>

#include "Window.h"

namespace Ui {

class Panel : public CustomWindow {
 public:
  // Bounds in design pixels relative to the parent; hidden until shown.
  void Create(HWND parent, UINT id, std::wstring_view name, const Bounds& bounds);

 protected:
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
};

}  // namespace Ui
