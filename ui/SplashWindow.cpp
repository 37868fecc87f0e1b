/*
 * Builds a topmost popup whose client area is painted in one go by PaintPicture, with a label and
 * an animation as child windows made in OnInit. Erasing is answered without drawing, so
 * PaintPicture has to cover the whole client area, and WS_CLIPCHILDREN keeps it from painting over
 * the two children.
 */
#include "SplashWindow.h"

namespace Ui {
namespace {
constexpr COLORREF kWhite = RGB(255, 255, 255);
enum : UINT { IDC_INFORMATION = 1, IDC_ANIMATION };
}  // namespace

SplashWindow::SplashWindow(const wchar_t* className, const Layout& layout)
    : Dialog(Options{className, CS_DROPSHADOW, nullptr, L"", WS_POPUP | WS_CLIPCHILDREN,
                  WS_EX_TOPMOST | WS_EX_TOOLWINDOW, layout.width, layout.height}),
      layout_(layout) {}

void SplashWindow::OnInit() {
  information_.Create(hwnd_, IDC_INFORMATION, L"", layout_.information);
  animation_.Create(hwnd_, IDC_ANIMATION, layout_.animation, kWhite);
}

void SplashWindow::SetInformation(std::wstring_view text) {
  information_.SetText(text);
  information_.Repaint();
}

void SplashWindow::PaintPicture(HDC dc, const RECT& client) { FillRect(dc, &client, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH))); }

INT_PTR SplashWindow::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_ERASEBKGND:
      return SetResult(1);  // WM_PAINT paints everything
    case WM_PAINT: {
      PAINTSTRUCT paint;
      HDC dc = BeginPaint(hwnd_, &paint);
      RECT client;
      GetClientRect(hwnd_, &client);
      PaintPicture(dc, client);
      EndPaint(hwnd_, &paint);
      return TRUE;
    }
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORDLG:
      // The text background and the returned brush are both white, so no box shows around the
      // label. The brush is a stock object and needs no deleting.
      SetBkColor(reinterpret_cast<HDC>(wParam), kWhite);
      return reinterpret_cast<INT_PTR>(GetStockObject(WHITE_BRUSH));
    default:
      return Dialog::HandleMessage(message, wParam, lParam);
  }
}

}  // namespace Ui
