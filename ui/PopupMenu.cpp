#include "PopupMenu.h"

#include <string>

#include "Win32Error.h"

namespace Ui {

PopupMenu::PopupMenu() : menu_(CreatePopupMenu()) {
  if (!menu_) ThrowLastError("CreatePopupMenu");
}

PopupMenu::~PopupMenu() { DestroyMenu(menu_); }

void PopupMenu::AddItem(UINT id, std::wstring_view caption) const {
  AppendMenuW(menu_, MF_STRING, id, std::wstring(caption).c_str());
}

void PopupMenu::AddSeparator() const { AppendMenuW(menu_, MF_SEPARATOR, 0, nullptr); }

void PopupMenu::SetCaption(UINT id, std::wstring_view caption) const {
  ModifyMenuW(menu_, id, MF_BYCOMMAND | MF_STRING, id, std::wstring(caption).c_str());
}

void PopupMenu::Enable(UINT id, bool enabled) const {
  EnableMenuItem(menu_, id, MF_BYCOMMAND | (enabled ? MF_ENABLED : MF_GRAYED));
}

}  // namespace Ui
