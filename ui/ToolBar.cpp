/*
 * Wraps the common-controls toolbar and adds drop-down menus to it. AddButton notes in menus_
 * which ids have a menu; when the parent forwards a notification, HandleNotify picks out the
 * drop-down request and DropDown looks the menu up and runs it. Create must come before AddButton.
 */
#include "ToolBar.h"

#include <string>

namespace Ui {

namespace {
constexpr int kMinButtonWidth = 64;  // design pixels: the captions line up in even steps
}  // namespace

void ToolBar::Create(HWND parent, UINT id, const Bounds& bounds, HIMAGELIST images, HIMAGELIST hotImages) {
  INITCOMMONCONTROLSEX init{sizeof init, ICC_BAR_CLASSES};
  InitCommonControlsEx(&init);
  CreateControl(parent, TOOLBARCLASSNAMEW, id, L"",
                TBSTYLE_FLAT | CCS_NODIVIDER | CCS_NORESIZE | CCS_NOPARENTALIGN | WS_CLIPSIBLINGS, 0, bounds);
  // The control needs the structure's size before it is given a button.
  SendMessageW(hwnd_, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
  SendMessageW(hwnd_, TB_SETEXTENDEDSTYLE, 0, TBSTYLE_EX_DRAWDDARROWS);
  SendMessageW(hwnd_, TB_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(images));
  if (hotImages) SendMessageW(hwnd_, TB_SETHOTIMAGELIST, 0, reinterpret_cast<LPARAM>(hotImages));
  // The low word is the minimum and the high word the maximum: 64 and 128 design pixels, so 96 and
  // 192 pixels at 144 DPI.
  SendMessageW(hwnd_, TB_SETBUTTONWIDTH, 0, MAKELPARAM(Px(kMinButtonWidth), Px(kMinButtonWidth * 2)));
}

void ToolBar::AddButton(UINT id, int image, std::wstring_view caption, HMENU menu) {
  std::wstring text(caption);
  TBBUTTON button{};
  button.iBitmap = image;
  button.idCommand = static_cast<int>(id);
  button.fsState = TBSTATE_ENABLED;
  // With BTNS_WHOLEDROPDOWN a click anywhere on the button sends TBN_DROPDOWN instead of
  // WM_COMMAND.
  button.fsStyle = BTNS_BUTTON | BTNS_AUTOSIZE | (menu ? BTNS_WHOLEDROPDOWN : 0);
  button.iString = reinterpret_cast<INT_PTR>(text.c_str());
  SendMessageW(hwnd_, TB_ADDBUTTONSW, 1, reinterpret_cast<LPARAM>(&button));
  SendMessageW(hwnd_, TB_AUTOSIZE, 0, 0);
  if (menu) menus_[id] = menu;
}

void ToolBar::EnableButton(UINT id, bool enabled) const {
  if (hwnd_) SendMessageW(hwnd_, TB_ENABLEBUTTON, id, MAKELPARAM(enabled ? TRUE : FALSE, 0));
}

bool ToolBar::ButtonEnabled(UINT id) const { return hwnd_ && SendMessageW(hwnd_, TB_ISBUTTONENABLED, id, 0) != 0; }

RECT ToolBar::ButtonRect(UINT id) const {
  RECT rect{};
  if (hwnd_) SendMessageW(hwnd_, TB_GETRECT, id, reinterpret_cast<LPARAM>(&rect));
  return rect;
}

bool ToolBar::HandleNotify(const NMHDR& header, LRESULT& result) {
  if (!hwnd_ || header.hwndFrom != hwnd_ || header.code != TBN_DROPDOWN) return false;
  DropDown(static_cast<UINT>(reinterpret_cast<const NMTOOLBARW&>(header).iItem));
  result = TBDDRET_DEFAULT;
  return true;
}

// The menu opens under the button, which stays pressed while it is open.
void ToolBar::DropDown(UINT id) {
  const auto menu = menus_.find(id);
  if (menu == menus_.end()) return;
  RECT rect = ButtonRect(id);
  // The menu is placed in screen coordinates; the two points are the rectangle's corners.
  MapWindowPoints(hwnd_, nullptr, reinterpret_cast<POINT*>(&rect), 2);
  // If the menu does not fit below, this rectangle makes it open elsewhere without covering the
  // button.
  TPMPARAMS keepClear{sizeof keepClear, rect};
  SendMessageW(hwnd_, TB_PRESSBUTTON, id, MAKELPARAM(TRUE, 0));
  // The call returns only when the menu has closed, so the release below comes after it.
  TrackPopupMenuEx(menu->second, TPM_LEFTALIGN | TPM_TOPALIGN | TPM_LEFTBUTTON | TPM_VERTICAL, rect.left, rect.bottom,
                   GetParent(hwnd_), &keepClear);
  SendMessageW(hwnd_, TB_PRESSBUTTON, id, MAKELPARAM(FALSE, 0));
}

}  // namespace Ui
