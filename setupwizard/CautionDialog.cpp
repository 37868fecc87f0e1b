/*
 * Lays out a notice from a Look: heading, text, optional remark and OK button, stacked from top to
 * bottom in design pixels. OnInit creates the controls first and then sets their fonts; a DPI
 * change repeats only the font step.
 */
#include "CautionDialog.h"

#include "Application.h"
#include "UiFont.h"
#include "WizardTexts.h"

namespace {
enum : UINT { IDC_HEADING = 10, IDC_TEXT, IDC_REMARK };
constexpr COLORREF kHeadingColor = RGB(255, 0, 0);
constexpr int kRemarkPoints = 8;
constexpr int kMargin = 16;
}  // namespace

CautionDialog::CautionDialog(const Look& look)
    : Dialog(Options{look.className, 0, nullptr, Ui::Application::Title(), WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME,
                     0, look.clientWidth, look.clientHeight}),
      look_(look) {}

void CautionDialog::OnInit() {
  const int width = look_.clientWidth - 2 * kMargin;
  LBL_Heading.Create(hwnd_, IDC_HEADING, kCautionHeading, {kMargin, 14, width, 18});
  SetLabelColor(LBL_Heading.Handle(), kHeadingColor);
  LBL_Text.Create(hwnd_, IDC_TEXT, look_.text, {kMargin, 40, width, look_.textHeight});
  // bottom is the lower edge of the last control. A remark takes a gap of 8 and a height of 30, so
  // it pushes the button down by 38.
  int bottom = 40 + look_.textHeight;
  if (look_.remark) {
    LBL_Remark.Create(hwnd_, IDC_REMARK, look_.remark, {kMargin, bottom + 8, width, 30});
    bottom += 38;
  }
  BTN_OK.Create(hwnd_, IDOK, L"OK", {(look_.clientWidth - 88) / 2, bottom + 14, 88, 26}, true);
  SetFonts(Dpi());
  CenterOver(GetWindow(hwnd_, GW_OWNER));
  SetFocus(BTN_OK.Handle());
}

void CautionDialog::SetFonts(UINT dpi) {
  LBL_Heading.SetFont(Ui::UiFont(dpi, true));
  // Without a remark the label has no window, so no small font is made.
  if (!LBL_Remark.Handle()) return;
  LOGFONTW font{};
  GetObjectW(Ui::UiFont(dpi), sizeof font, &font);
  // A negative height means character height: 8 points at 96 dpi give -11.
  font.lfHeight = -MulDiv(kRemarkPoints, static_cast<int>(dpi), 72);
  remarkFont_.Reset(CreateFontIndirectW(&font));
  if (remarkFont_) LBL_Remark.SetFont(remarkFont_.Get());
}

void CautionDialog::OnDpiChanged(UINT dpi) { SetFonts(dpi); }

