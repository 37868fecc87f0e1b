/*
 * Paints a column of picture buttons and turns mouse and keyboard input into a selection and a
 * callback. Input updates four indexes (selected_, hot_, pressed_ and focused_), from which
 * PaintButton derives how a button looks. Hit testing and painting share ButtonRect, so the cells
 * that are drawn are the cells that can be clicked. A completed click and the activation keys both
 * end in Activate, which selects before it calls OnButtonClick.
 */
#include "OutlookBar.h"

#include <windowsx.h>

#include <algorithm>

#include "DeviceContext.h"
#include "UiFont.h"

namespace Ui {

void OutlookBar::Create(HWND parent, UINT id, const Bounds& bounds, std::wstring_view pageCaption) {
  pageCaption_ = pageCaption;
  CreateHandle(ClassInfo{L"UiOutlookBar", CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS,
                         reinterpret_cast<HBRUSH>(COLOR_BTNSHADOW + 1)},
               pageCaption, WS_CHILD | WS_VISIBLE | WS_TABSTOP, WS_EX_CLIENTEDGE, bounds, parent, id);
}

void OutlookBar::AddButton(std::wstring_view caption, HICON icon) {
  buttons_.push_back({std::wstring(caption), icon});
  if (hwnd_) InvalidateRect(hwnd_, nullptr, TRUE);
}

void OutlookBar::SetIcon(int index, HICON icon) {
  if (index < 0 || index >= Count()) return;
  buttons_[static_cast<size_t>(index)].icon = icon;
  if (hwnd_) InvalidateRect(hwnd_, nullptr, TRUE);
}

void OutlookBar::Select(int index) {
  // -1 is allowed and clears the selection, but focused_ keeps its place so the keyboard still has
  // a button to start from.
  if (index < -1 || index >= Count()) return;
  selected_ = index;
  if (index >= 0) focused_ = index;
  if (hwnd_) InvalidateRect(hwnd_, nullptr, TRUE);
}

RECT OutlookBar::ButtonRect(int index) const {
  RECT client{};
  GetClientRect(hwnd_, &client);
  // At one pixel per design pixel, button 2 starts at 22 + 2 * 84 = 190 and ends at 274.
  const int top = Px(kPageButtonHeight) + index * Px(kButtonHeight);
  return RECT{client.left, top, client.right, top + Px(kButtonHeight)};
}

int OutlookBar::ButtonAt(POINT point) const {
  for (int i = 0; i < Count(); ++i) {
    const RECT cell = ButtonRect(i);
    if (PtInRect(&cell, point)) return i;
  }
  return -1;
}

void OutlookBar::SetHot(int index) {
  // Mouse moves arrive in quick succession; without this test each one would repaint the bar.
  if (hot_ == index) return;
  hot_ = index;
  InvalidateRect(hwnd_, nullptr, TRUE);
}

void OutlookBar::Activate(int index) {
  if (index < 0 || index >= Count()) return;
  Select(index);
  // Called after Select, so the handler already sees the new index in Selected(); it also runs
  // when the button was selected before.
  if (OnButtonClick) OnButtonClick(index);
}

LRESULT OutlookBar::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_MOUSEMOVE: {
      // A leave request is used up by one WM_MOUSELEAVE, so tracking_ is cleared there and the
      // next move asks again.
      if (!tracking_) {
        TRACKMOUSEEVENT track{sizeof track, TME_LEAVE, hwnd_, 0};
        tracking_ = TrackMouseEvent(&track) != FALSE;
      }
      SetHot(ButtonAt({GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}));
      return 0;
    }
    case WM_MOUSELEAVE:
      tracking_ = false;
      SetHot(-1);
      return 0;
    case WM_LBUTTONDOWN:
    // CS_DBLCLKS turns the second press of a quick pair into this message; handled as a press, it
    // still counts as a click.
    case WM_LBUTTONDBLCLK:
      SetFocus(hwnd_);
      pressed_ = ButtonAt({GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
      if (pressed_ >= 0) SetCapture(hwnd_);
      InvalidateRect(hwnd_, nullptr, TRUE);
      return 0;
    case WM_LBUTTONUP: {
      // Copied first: ReleaseCapture sends WM_CAPTURECHANGED, whose handler resets pressed_.
      const int pressed = pressed_;
      pressed_ = -1;
      if (GetCapture() == hwnd_) ReleaseCapture();
      // As with a push button: the click counts where it started and ended on the same button.
      if (pressed >= 0 && ButtonAt({GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}) == pressed) Activate(pressed);
      else InvalidateRect(hwnd_, nullptr, TRUE);
      return 0;
    }
    case WM_CAPTURECHANGED:
      pressed_ = -1;
      return 0;
    case WM_GETDLGCODE:
      return DLGC_WANTARROWS;
    case WM_KEYDOWN:
      // The modulo below would divide by zero in an empty bar.
      if (Count() == 0) return 0;
      if (wParam == VK_UP || wParam == VK_DOWN) {
        // Adding Count() - 1 steps back without going negative: with three buttons, Up on 0 gives
        // (0 + 2) % 3 = 2. The arrows move the focus and leave the selection alone.
        focused_ = (focused_ + (wParam == VK_UP ? Count() - 1 : 1)) % Count();
        InvalidateRect(hwnd_, nullptr, TRUE);
      } else if (wParam == VK_SPACE || wParam == VK_RETURN) {
        Activate(focused_);
      }
      return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      InvalidateRect(hwnd_, nullptr, TRUE);
      return 0;
    default:
      return CustomWindow::HandleMessage(message, wParam, lParam);
  }
}

void OutlookBar::OnPaint(HDC dc, const RECT& client) {
  RECT page{client.left, client.top, client.right, client.top + Px(kPageButtonHeight)};
  FillRect(dc, &page, GetSysColorBrush(COLOR_BTNFACE));
  DrawEdge(dc, &page, EDGE_RAISED, BF_RECT);
  const SelectedObject font(dc, UiFont(Dpi()));
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
  DrawTextW(dc, pageCaption_.c_str(), static_cast<int>(pageCaption_.size()), &page,
            DT_SINGLELINE | DT_CENTER | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
  for (int i = 0; i < Count(); ++i) PaintButton(dc, i);
}

// The picture sits in a square frame: pressed for the selected button (and
// while the mouse holds one down), raised under the mouse; the caption below
// it in white on the dark strip.
void OutlookBar::PaintButton(HDC dc, int index) const {
  const Button& button = buttons_[static_cast<size_t>(index)];
  const RECT cell = ButtonRect(index);
  const int icon = Px(kIconSize);
  // In an unscaled cell from 0 to 100 the frame is 40 wide and starts at 30; the added 8 gives the
  // icon a margin of 4 on each side.
  const int frame = icon + Px(8);
  const int left = (cell.left + cell.right - frame) / 2;
  const int top = cell.top + Px(8);
  RECT box{left, top, left + frame, top + frame};
  // While the mouse holds a button down, the selected one is drawn released, so at most one button
  // looks pressed.
  const bool pressed = index == pressed_ || (index == selected_ && pressed_ < 0);
  if (pressed) {
    FillRect(dc, &box, GetSysColorBrush(COLOR_3DDKSHADOW));
    DrawEdge(dc, &box, BDR_SUNKENOUTER, BF_RECT);
  } else if (index == hot_) {
    DrawEdge(dc, &box, BDR_RAISEDINNER, BF_RECT);
  }
  const int offset = pressed ? Px(1) : 0;
  if (button.icon)
    DrawIconEx(dc, left + Px(4) + offset, top + Px(4) + offset, button.icon, icon, icon, 0, nullptr, DI_NORMAL);
  // A caption too long for the strip goes on to a second line.
  const RECT area{cell.left + Px(2), box.bottom + Px(3), cell.right - Px(2), cell.bottom};
  constexpr UINT kFormat = DT_CENTER | DT_WORDBREAK | DT_NOPREFIX;
  SetTextColor(dc, RGB(255, 255, 255));
  RECT caption = area;
  DrawTextW(dc, button.caption.c_str(), static_cast<int>(button.caption.size()), &caption, kFormat);
  if (index == focused_ && GetFocus() == hwnd_) {
    RECT focus = area;
    // Measures the wrapped caption without drawing it, so the focus rectangle fits the text and
    // not the full area.
    DrawTextW(dc, button.caption.c_str(), static_cast<int>(button.caption.size()), &focus, kFormat | DT_CALCRECT);
    const int width = focus.right - focus.left;
    focus.left = (area.left + area.right - width) / 2 - Px(2);
    focus.right = focus.left + width + Px(4);
    focus.bottom = std::min(focus.bottom, area.bottom);
    SetTextColor(dc, RGB(0, 0, 0));
    DrawFocusRect(dc, &focus);
  }
}

}  // namespace Ui
