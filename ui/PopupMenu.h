#pragma once
// An owned popup menu of command items, as the tray icon and drop-down tool
// buttons show them.
#include <windows.h>

#include <string_view>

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

 private:
  HMENU menu_ = nullptr;
};

}  // namespace Ui
