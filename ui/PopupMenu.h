#pragma once
// An owned popup menu of command items, as the tray icon and drop-down tool
// buttons show them.
#include <windows.h>

#include <map>
#include <string_view>

#include "ScopedHandle.h"

namespace Ui {

class PopupMenu {
 public:
  PopupMenu();  // throws Win32Error
  ~PopupMenu();
  PopupMenu(const PopupMenu&) = delete;
  PopupMenu& operator=(const PopupMenu&) = delete;

  HMENU Handle() const { return menu_; }
  void AddItem(UINT id, std::wstring_view caption) const;
  void AddSeparator() const;
  void SetCaption(UINT id, std::wstring_view caption) const;
  void Enable(UINT id, bool enabled) const;
  // Shows a copy of the icon (small-icon size) beside the item; null removes it.
  void SetItemIcon(UINT id, HICON icon);

 private:
  HMENU menu_ = nullptr;
  std::map<UINT, ScopedBitmap> itemBitmaps_;
};

}  // namespace Ui
