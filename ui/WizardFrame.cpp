/*
 * Lays out the fixed parts of a wizard window from top to bottom: header band, rule, page room,
 * second rule, button row. WindowOptions supplies the settings the dialog is built with, and
 * Create later fills the existing window with child controls. The page contents come from the
 * caller's makePages callback, which runs in the middle of Create and receives the room left
 * between the rules.
 */
#include "WizardFrame.h"

#include "Application.h"
#include "ImageList.h"

namespace Ui {

namespace {
constexpr int kRuleHeight = 2;
constexpr int kButtonWidth = 88;
constexpr int kButtonHeight = 26;
constexpr int kRightMargin = 20;
constexpr int kCancelGap = 11;  // Back and Next sit together, Cancel a little apart
}  // namespace

Dialog::Options WizardFrame::WindowOptions(const wchar_t* windowClass, UINT iconId, std::wstring_view caption,
                                           int clientWidth, int clientHeight) {
  // LoadIconW returns a shared icon that must not be destroyed, so no owner is kept for it. The
  // caption is copied, so the caller's view need not outlive the call.
  return Dialog::Options{windowClass,
                         0,
                         LoadIconW(Application::Instance(), MAKEINTRESOURCEW(iconId)),
                         std::wstring(caption),
                         // Not WS_CLIPCHILDREN: a group box on the window leaves its inside to the window to paint.
                         WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | DS_MODALFRAME,
                         // Tab reaches the controls of pages made as panels.
                         WS_EX_APPWINDOW | WS_EX_CONTROLPARENT,
                         clientWidth,
                         clientHeight};
}

void WizardFrame::Create(const Dialog& window, UINT logoId, int clientWidth, int clientHeight,
                         const std::function<void(const Bounds& pageArea)>& makePages) {
  const HWND parent = window.Handle();
  // The header stores only the raw handle, so the frame owns the icon in logo_, which is declared
  // before header_ and thus destroyed after it.
  logo_ = LoadIconResource(logoId, window.Px(WizardHeader::kLogoSize));
  header_.Create(parent, kHeaderId, {0, 0, clientWidth, kHeaderHeight}, logo_.Get());
  headerRule_.Create(parent, kHeaderRuleId, {0, kHeaderHeight, clientWidth, kRuleHeight});
  const int footerTop = clientHeight - kFooterHeight;
  const int pagesTop = kHeaderHeight + kRuleHeight;
  // With a client height of 400, footerTop is 348 and pagesTop 60, so the pages get 288. The call
  // must stay ahead of the button creation, because tab order follows the order in which sibling
  // controls are made.
  makePages({0, pagesTop, clientWidth, footerTop - pagesTop});
  footerRule_.Create(parent, kFooterRuleId, {0, footerTop, clientWidth, kRuleHeight});
  const int top = footerTop + (kFooterHeight - kButtonHeight) / 2;
  // The buttons are placed from the right edge inward: for a width of 500, Cancel starts at 392,
  // Next at 293 and Back at 205, touching Next.
  const int cancelLeft = clientWidth - kRightMargin - kButtonWidth;
  const int nextLeft = cancelLeft - kCancelGap - kButtonWidth;
  back_.Create(parent, kBackId, kBackCaption, {nextLeft - kButtonWidth, top, kButtonWidth, kButtonHeight});
  next_.Create(parent, kNextId, kNextCaption, {nextLeft, top, kButtonWidth, kButtonHeight}, true);
  cancel_.Create(parent, IDCANCEL, kCancelCaption, {cancelLeft, top, kButtonWidth, kButtonHeight});
}

}  // namespace Ui
