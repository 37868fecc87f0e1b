/*
 * Lays out the animation and the label in a small topmost window and repaints them as soon as it
 * is shown.
 */
#include "WaitWindow.h"

#include "Application.h"

namespace {
enum : UINT { IDC_ANI = 10, IDC_LBL };
}  // namespace

TFRM_Msg::TFRM_Msg(std::wstring_view text)
    : Dialog(Options{L"TFRM_Msg", CS_DROPSHADOW, nullptr, Ui::Application::Title(), WS_POPUP | WS_CAPTION | DS_MODALFRAME,
                     WS_EX_TOPMOST, 430, 76}),
      text_(text) {}

void TFRM_Msg::OnInit() {
  ANI.Create(hwnd_, IDC_ANI, {14, 20, 48, 36}, GetSysColor(COLOR_BTNFACE));
  LBL.Create(hwnd_, IDC_LBL, text_, {74, 20, 346, 40});
}

void TFRM_Msg::Open(HWND owner) {
  // A window that already exists is reused; Open then only centres, shows and repaints it.
  if (!Exists()) CreateModeless(owner);
  CenterOnScreen();
  Show(SW_SHOWNOACTIVATE);
  Repaint();
  LBL.Repaint();
  ANI.Repaint();
}

void TFRM_Msg::OnShow() { ANI.Start(); }
