#pragma once
// A check list box: one column of texts, each with a check box in front,
// one selected line at most. Built on a list view, so the boxes are the
// system's own and answer the mouse and the space bar.
#include <windows.h>

#include <string>
#include <string_view>

#include "Controls.h"

namespace Ui {

class CheckListBox : public Control {
 public:
  void Create(HWND parent, UINT id, const Bounds& bounds);
  void Clear() const;
  // Appends a line; its index.
  int Add(std::wstring_view text, bool checked) const;
  void Remove(int index) const;
  int Count() const;
  std::wstring Item(int index) const;
  bool Checked(int index) const;
  void SetChecked(int index, bool checked) const;
  // -1 when no line is selected.
  int Selected() const;
  void Select(int index) const;
};

}  // namespace Ui
