#pragma once
// Standard controls, made from code on a form in design pixels, with the UI
// font of the form's DPI. The objects only name the control; it is destroyed
// with its parent.
#include <windows.h>

#include <string>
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

// An etched line dividing parts of a form.
class EtchedLine : public Control {
 public:
  void Create(HWND parent, UINT id, const Bounds& bounds);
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
// no size grip, as on a dialog border. A passing text (the progress of some
// work) can cover it for a while and leaves it as it was.
class StatusBar : public Control {
 public:
  void Create(HWND parent, UINT id);
  // The text under a passing text too (the bar reports the passing text's
  // length while one is shown).
  std::wstring Text() const;
  void ShowPassingText(std::wstring_view text) const;
  void EndPassingText() const;
  bool ShowsPassingText() const;
};

class CheckBox : public Control {
 public:
  void Create(HWND parent, UINT id, std::wstring_view text, const Bounds& bounds);
  bool Checked() const;
  void SetChecked(bool checked) const;
};

// A group box with a title; the radio buttons it shows are made apart, the
// first of a group with firstOfGroup so the arrow keys stay inside it.
class GroupBox : public Control {
 public:
  void Create(HWND parent, UINT id, std::wstring_view title, const Bounds& bounds);
};

class RadioButton : public Control {
 public:
  void Create(HWND parent, UINT id, std::wstring_view text, const Bounds& bounds, bool firstOfGroup);
  bool Checked() const;
  void SetChecked(bool checked) const;
};

// An icon shown at its own size (the control takes the icon's size); the
// caller keeps the icon alive.
class Picture : public Control {
 public:
  void Create(HWND parent, UINT id, const Bounds& bounds);
  void SetIcon(HICON icon) const;
};

// A sunken horizontal line, as between a wizard's header, pages and buttons.
class Separator : public Control {
 public:
  void Create(HWND parent, UINT id, const Bounds& bounds);
};

// A tree of items with buttons and lines; the parent fills it and handles its notifications.
class TreeView : public Control {
 public:
  void Create(HWND parent, UINT id, const Bounds& bounds);
};

// A bar that fills from left to right: done of total, in thousandths.
class ProgressBar : public Control {
 public:
  static constexpr int kRange = 1000;
  void Create(HWND parent, UINT id, const Bounds& bounds);
  void SetPosition(int thousandths) const;
};

class ListBox : public Control {
 public:
  void Create(HWND parent, UINT id, const Bounds& bounds);
  void Clear() const;
  void Add(std::wstring_view text) const;
  int Count() const;
  std::wstring Item(int index) const;
  // -1 when no line is selected.
  int Selected() const;
  void Select(int index) const;
};

}  // namespace Ui
