/*
 * Paints the header band and detects double clicks on its logo. Painting and hit testing both take
 * the logo's place from LogoRect, so the clickable area matches the picture. Titles and logo are
 * kept as members and drawn afresh on each paint; SetTitles only stores the text and requests a
 * repaint.
 */
#include "WizardHeader.h"

#include <windowsx.h>

#include "UiFont.h"

namespace Ui {

namespace {
constexpr int kMargin = 16;
constexpr int kTitleTop = 10;
constexpr int kSubtitleTop = 32;
constexpr int kSubtitleIndent = 16;
constexpr int kLineHeight = 18;
}  // namespace

void WizardHeader::Create(HWND parent, UINT id, const Bounds& bounds, HICON logo) {
  logo_ = logo;
  // CS_DBLCLKS is required, since without it Windows sends no WM_LBUTTONDBLCLK to the window. The
  // logo is stored first so that it is there for the first paint.
  CreateHandle(ClassInfo{L"UiWizardHeader", CS_DBLCLKS, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH))}, L"",
               WS_CHILD | WS_VISIBLE, 0, bounds, parent, id);
}

void WizardHeader::SetTitles(std::wstring_view title, std::wstring_view subtitle) {
  title_ = title;
  subtitle_ = subtitle;
  // Before Create there is no window to redraw, and the stored titles wait for the first paint.
  // TRUE asks for the background to be erased, as the text is drawn transparently and would
  // otherwise land on the old titles.
  if (hwnd_) InvalidateRect(hwnd_, nullptr, TRUE);
}

// Takes the client area in device pixels and centres the logo vertically. Where Px leaves sizes
// unchanged, a 600 by 58 client gives left 536, top 5, right 584, bottom 53.
RECT WizardHeader::LogoRect(const RECT& client) const {
  const int size = Px(kLogoSize);
  const int top = (client.bottom - size) / 2;
  return {client.right - Px(kMargin) - size, top, client.right - Px(kMargin), top + size};
}

LRESULT WizardHeader::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_LBUTTONDBLCLK) {
    RECT client;
    GetClientRect(hwnd_, &client);
    const RECT logo = LogoRect(client);
    const POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    // A double click beside the logo, or one with no handler set, is swallowed without effect.
    if (PtInRect(&logo, point) && onLogoDoubleClick_) onLogoDoubleClick_();
    return 0;
  }
  return CustomWindow::HandleMessage(message, wParam, lParam);
}

void WizardHeader::OnPaint(HDC dc, const RECT& client) {
  const RECT logo = LogoRect(client);
  if (logo_) DrawIconEx(dc, logo.left, logo.top, logo_, logo.right - logo.left, logo.bottom - logo.top, 0, nullptr,
                        DI_NORMAL);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
  const UINT dpi = Dpi();
  const HGDIOBJ old = SelectObject(dc, UiFont(dpi, true));
  // Both text lines end one margin before the logo, so a long title is cut with an ellipsis
  // instead of running into the picture.
  RECT title{Px(kMargin), Px(kTitleTop), logo.left - Px(kMargin), Px(kTitleTop + kLineHeight)};
  DrawTextW(dc, title_.c_str(), static_cast<int>(title_.size()), &title, DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
  SelectObject(dc, UiFont(dpi));
  RECT subtitle{Px(kMargin + kSubtitleIndent), Px(kSubtitleTop), logo.left - Px(kMargin),
                Px(kSubtitleTop + kLineHeight)};
  DrawTextW(dc, subtitle_.c_str(), static_cast<int>(subtitle_.size()), &subtitle,
            DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
  // The original font goes back into the DC, so that none of the UI fonts stays selected after
  // painting.
  SelectObject(dc, old);
}

}  // namespace Ui
