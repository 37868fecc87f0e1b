#include "Panel.h"

namespace Ui {

void Panel::Create(HWND parent, UINT id, std::wstring_view name, const Bounds& bounds) {
  CreateHandle(ClassInfo{L"UiPanel", 0, GetSysColorBrush(COLOR_BTNFACE)}, name, WS_CHILD | WS_CLIPSIBLINGS,
               WS_EX_CONTROLPARENT, bounds, parent, id);
}

LRESULT Panel::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_COMMAND:
    case WM_NOTIFY:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
      return SendMessageW(GetParent(hwnd_), message, wParam, lParam);
    default:
      return CustomWindow::HandleMessage(message, wParam, lParam);
  }
}

}  // namespace Ui
