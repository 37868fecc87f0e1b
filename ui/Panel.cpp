/*
 * Provides a container window in two forms: a visible panel with an optional title band, and a
 * page that starts hidden until BringToFront shows it above its siblings. Both record a notify
 * target, to which HandleMessage relays messages that the controls inside send to their parent.
 * OnPaint draws the band when there is a title.
 */
#include "Panel.h"

#include "DeviceContext.h"
#include "UiFont.h"

namespace Ui {

void Panel::Create(HWND parent, UINT id, const Bounds& bounds, std::wstring_view title, HICON picture,
                   HWND notifyTarget) {
  title_ = title;
  picture_ = picture;
  notifyTarget_ = notifyTarget ? notifyTarget : parent;
  // WS_EX_CONTROLPARENT: Tab and the dialog keys reach the controls inside.
  CreateHandle(ClassInfo{L"UiPanel", CS_HREDRAW | CS_VREDRAW, reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1)}, title,
               WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS, WS_EX_CONTROLPARENT, bounds, parent, id);
}

// No WS_VISIBLE here, and name becomes the window text while title_ stays empty, so a page paints
// no band.
void Panel::CreatePage(HWND parent, UINT id, std::wstring_view name, const Bounds& bounds) {
  title_.clear();
  picture_ = nullptr;
  notifyTarget_ = parent;
  CreateHandle(ClassInfo{L"UiPanel", CS_HREDRAW | CS_VREDRAW, reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1)}, name,
               WS_CHILD | WS_CLIPCHILDREN | WS_CLIPSIBLINGS, WS_EX_CONTROLPARENT, bounds, parent, id);
}

void Panel::SetPicture(HICON picture) {
  picture_ = picture;
  if (hwnd_) InvalidateRect(hwnd_, nullptr, TRUE);
}

void Panel::BringToFront() const {
  if (!hwnd_) return;
  SetWindowPos(hwnd_, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
}

LRESULT Panel::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_COMMAND:
    case WM_NOTIFY:
    case WM_DRAWITEM:
    case WM_MEASUREITEM:
    case WM_CONTEXTMENU:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
      // SendMessageW hands back the target's answer, which the colour messages need for their
      // brush; a target already destroyed falls through to the default handling.
      if (notifyTarget_ && IsWindow(notifyTarget_)) return SendMessageW(notifyTarget_, message, wParam, lParam);
      break;
    default:
      break;
  }
  return CustomWindow::HandleMessage(message, wParam, lParam);
}

void Panel::OnPaint(HDC dc, const RECT& client) {
  if (title_.empty()) return;
  const int band = Px(kTitleHeight);
  const int iconSize = Px(32);
  int textLeft = Px(8);
  if (picture_) {
    DrawIconEx(dc, Px(6), (band - iconSize) / 2, picture_, iconSize, iconSize, 0, nullptr, DI_NORMAL);
    // With a picture the unscaled text starts at 6 + 32 + 8 = 46 instead of 8.
    textLeft = Px(6) + iconSize + Px(8);
  }
  const SelectedObject font(dc, UiFont(Dpi(), true));
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
  RECT text{textLeft, 0, client.right - Px(4), band};
  DrawTextW(dc, title_.c_str(), static_cast<int>(title_.size()), &text,
            DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
  RECT line{client.left + Px(2), band, client.right - Px(2), band + 2};
  DrawEdge(dc, &line, EDGE_ETCHED, BF_TOP);
}

}  // namespace Ui
