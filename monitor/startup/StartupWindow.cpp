/*
 * Paints the logo picture in code and lays the version label, the progress text, the animation and
 * a small icon over it. OnInit creates the controls and, in version mode, hides the progress
 * parts; OnShow then places the window and fills in the version. Coordinates are design pixels
 * that Px scales at each paint, while fonts and icons held by controls are renewed in
 * OnDpiChanged.
 */
#include "StartupWindow.h"

#include "DeviceContext.h"
#include "FileSystem.h"
#include "ImageList.h"
#include "ProgramNames.h"
#include "RegKey.h"
#include "RegistryNames.h"
#include "SupportLib.h"
#include "UiFont.h"
#include "MonitorResources.h"

namespace {

constexpr wchar_t kClassName[] = L"TFRM_Logo";
enum : UINT { IDC_VERSION = 10 };
constexpr int kSmallLogoSize = 32;  // design pixels

constexpr COLORREF kBandTop = RGB(47, 111, 208);
constexpr COLORREF kBandBottom = RGB(24, 64, 150);

Ui::SplashWindow::Layout LogoLayout() {
  Ui::SplashWindow::Layout layout;
  layout.width = TFRM_Logo::kWidth;
  layout.height = TFRM_Logo::kHeight;
  layout.animation = {14, 12, 48, 36};
  layout.information = {70, 24, 400, 16};
  return layout;
}

// A font for the picture, made for one paint.
ScopedFont PictureFont(int height, bool bold) {
  LOGFONTW font{};
  // A negative height asks for the height of the characters, without the internal leading a
  // positive one would include.
  font.lfHeight = -height;
  font.lfWeight = bold ? FW_BOLD : FW_NORMAL;
  font.lfCharSet = SHIFTJIS_CHARSET;
  font.lfQuality = ANTIALIASED_QUALITY;
  lstrcpynW(font.lfFaceName, Ui::kUiFontFace, LF_FACESIZE);
  return ScopedFont(CreateFontIndirectW(&font));
}

// Integer steps from one colour channel to the other: red from 47 to 24 at row 90 of 180 is 47 +
// (-2070 / 180) = 36. steps must not be 0; FillBand's loop doesn't run for an empty band.
int Blend(int from, int to, int step, int steps) { return from + (to - from) * step / steps; }

void FillBand(HDC dc, int left, int top, int right, int bottom) {
  const int height = bottom - top;
  for (int y = 0; y < height; ++y) {
    const COLORREF color = RGB(Blend(GetRValue(kBandTop), GetRValue(kBandBottom), y, height),
                               Blend(GetGValue(kBandTop), GetGValue(kBandBottom), y, height),
                               Blend(GetBValue(kBandTop), GetBValue(kBandBottom), y, height));
    const ScopedBrush brush(CreateSolidBrush(color));
    const RECT line{left, top + y, right, top + y + 1};
    FillRect(dc, &line, brush.Get());
  }
}

void DrawTextAt(HDC dc, std::wstring_view text, int x, int y, int height, bool bold, COLORREF color) {
  const ScopedFont font = PictureFont(height, bold);
  // Declared after the font and so destroyed before it: a font must not be deleted while it is
  // selected into a device context.
  const Ui::SelectedObject selected(dc, font.Get());
  SetTextColor(dc, color);
  SetBkMode(dc, TRANSPARENT);
  TextOutW(dc, x, y, text.data(), static_cast<int>(text.size()));
}

}  // namespace

TFRM_Logo::TFRM_Logo(LogoTag tag) : SplashWindow(kClassName, LogoLayout()), tag_(tag) {}

void TFRM_Logo::OnInit() {
  SplashWindow::OnInit();
  InformationLabel().SetText(L"Information");
  LBL_Version.Create(hwnd_, IDC_VERSION, L"Version 0.0.0.0", {270, 298, 212, 18}, Ui::Label::Align::Right);
  LBL_Version.SetFont(Ui::UiFont(Dpi(), true));
  // Like the labels it lets clicks through, so a click on it closes the version window too.
  IMG_SmallLogo.Create(hwnd_, IDC_SMALL_LOGO, {kWidth - 18 - kSmallLogoSize, 12, kSmallLogoSize, kSmallLogoSize});
  ShowSmallLogoIcon();
  IMG_SmallLogo.Hide();
  // The version window reports no progress, so the text and the animation are hidden. Both still
  // exist, and OnShow can use them in either mode.
  if (tag_ == LogoTag::Version) {
    InformationLabel().Hide();
    Animation().Hide();
  }
}

// The labels let clicks through to the window, so a click anywhere on the picture closes the version window.
INT_PTR TFRM_Logo::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  // In splash mode clicks and F1 fall through to the base class. In version mode keys other than
  // F1 do so as well.
  if (tag_ == LogoTag::Version) {
    switch (message) {
      case WM_LBUTTONUP:
        Close(IDOK);
        return TRUE;
      case WM_KEYDOWN:
        if (wParam != VK_F1) break;
        [[fallthrough]];
      case WM_HELP:
        // Handled here, F1 makes no WM_HELP as well. The window stays; the start is not checked.
        Support::ExecSHProg(hwnd_, ProgramFolder() + kVersionInfoProgram, L"");
        return SetResult(TRUE);
      default: break;
    }
  }
  return SplashWindow::HandleMessage(message, wParam, lParam);
}

void TFRM_Logo::OnDpiChanged(UINT dpi) {
  LBL_Version.SetFont(Ui::UiFont(dpi, true));
  ShowSmallLogoIcon();
}

// The program's own icon at the small logo's size for the window's DPI.
void TFRM_Logo::ShowSmallLogoIcon() {
  // The control gets the new icon before the assignment to smallLogo_ releases the old one, so it
  // isn't left showing a destroyed icon. The local variable keeps the new icon alive in between.
  ScopedIcon icon = Ui::LoadIconResource(IDI_KARUMOA, Px(kSmallLogoSize));
  IMG_SmallLogo.SetIcon(icon.Get());
  smallLogo_ = std::move(icon);
}

void TFRM_Logo::OnShow() {
  const RECT rect = WindowRect();
  // Centred across the primary screen, with the top edge a quarter of the way down: on 1920 x 1080
  // a window 498 wide goes to x 960 - 249 = 711, y 270.
  SetPosition(GetSystemMetrics(SM_CXSCREEN) / 2 - (rect.right - rect.left) / 2, GetSystemMetrics(SM_CYSCREEN) / 4);
  Animation().Start();
  const auto version = ReadStringOfEitherView(HKEY_LOCAL_MACHINE, kVersionKey, kVersionValue);
  if (version && !version->empty()) LBL_Version.SetText(L"Version " + *version);
}

void TFRM_Logo::PaintPicture(HDC dc, const RECT& client) {
  // The order matters: the white ground covers the whole client area, the band goes over it, and
  // the icon and texts are drawn on top.
  FillRect(dc, &client, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  FillBand(dc, client.left, Px(64), client.right, Px(244));

  const int iconSize = Px(72);
  if (const ScopedIcon mark = Ui::LoadIconResource(IDI_KARUMOA, iconSize))
    DrawIconEx(dc, Px(40), Px(118), mark.Get(), iconSize, iconSize, 0, nullptr, DI_NORMAL);
  DrawTextAt(dc, L"カルモア", Px(132), Px(100), Px(60), true, RGB(255, 255, 255));
  DrawTextAt(dc, L"パソコンのデータを守る常駐バックアップ", Px(136), Px(178), Px(18), false, RGB(224, 236, 255));
  DrawTextAt(dc, L"Quorvane Inc.", Px(18), Px(298), Px(14), false, RGB(96, 104, 120));
}
