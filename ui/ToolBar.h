#pragma once
// A toolbar of large captioned buttons (the picture above its caption), flat
// as in the programs of its time. A button may drop down a menu instead of
// giving a command; the menu's commands go to the toolbar's parent as
// WM_COMMAND, as the buttons' own clicks do (WM_COMMAND with the button's id).
// The parent passes its WM_NOTIFY messages to HandleNotify so the drop-down
// menus open.
#include <windows.h>
#include <commctrl.h>

#include <map>
#include <string_view>

#include "Controls.h"

namespace Ui {

class ToolBar : public Control {
 public:
  // The image lists are not owned; hotImages may be null.
  void Create(HWND parent, UINT id, const Bounds& bounds, HIMAGELIST images, HIMAGELIST hotImages = nullptr);
  // menu: null for a command button, else the menu the whole button drops
  // down (not owned).
  void AddButton(UINT id, int image, std::wstring_view caption, HMENU menu = nullptr);
  void EnableButton(UINT id, bool enabled) const;
  bool ButtonEnabled(UINT id) const;
  // The button's rectangle in the toolbar's client coordinates.
  RECT ButtonRect(UINT id) const;

  // True when the notification was the toolbar's and has been answered.
  bool HandleNotify(const NMHDR& header, LRESULT& result);

 private:
  void DropDown(UINT id);

  std::map<UINT, HMENU> menus_;
};

}  // namespace Ui
