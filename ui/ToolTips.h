#pragma once
// Hints: a tooltip window that shows a text while the mouse rests on a
// control. One object serves every control of a form.
#include <windows.h>

#include <string_view>

namespace Ui {

class ToolTips {
 public:
  ToolTips() = default;
  ~ToolTips();
  ToolTips(const ToolTips&) = delete;
  ToolTips& operator=(const ToolTips&) = delete;

  // Makes the tooltip window for the form; throws Win32Error.
  void Create(HWND form);
  void Add(HWND control, std::wstring_view hint) const;
  HWND Handle() const { return tips_; }

 private:
  HWND tips_ = nullptr;
};

}  // namespace Ui
