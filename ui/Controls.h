#pragma once
// Standard controls, made from code on a form in design pixels, with the UI
// font of the form's DPI. The objects only name the control; it is destroyed
// with its parent.
#include <windows.h>

#include <string_view>

#include "Window.h"

namespace Ui {

class Control : public Window {
 public:
  UINT Id() const { return hwnd_ ? static_cast<UINT>(GetDlgCtrlID(hwnd_)) : 0; }

 protected:
  // Throws Win32Error when the control cannot be made.
  void CreateControl(HWND parent, const wchar_t* className, UINT id, std::wstring_view text, DWORD style,
                     DWORD exStyle, const Bounds& bounds);
};

class Label : public Control {
 public:
  enum class Align { Left, Right, Center };
  void Create(HWND parent, UINT id, std::wstring_view text, const Bounds& bounds, Align align = Align::Left);
};

class Button : public Control {
 public:
  void Create(HWND parent, UINT id, std::wstring_view text, const Bounds& bounds, bool isDefault = false);
};

class Edit : public Control {
 public:
  void Create(HWND parent, UINT id, std::wstring_view text, const Bounds& bounds);
};

// One text along the bottom edge of its parent (SetText and Text reach it);
// no size grip, as on a dialog border.
class StatusBar : public Control {
 public:
  void Create(HWND parent, UINT id);
};

}  // namespace Ui
