#pragma once
// A titled frame of radio buttons of which one is selected: the items fill
// the frame in rows (and columns, when asked), the arrow keys move among
// them, and a click is told to the parent as BN_CLICKED from the group's own
// id. The group hides and shows as one; its window text is its title and
// each button's text its item, so a user (or a test) finds an item by both.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Controls.h"
#include "Window.h"

namespace Ui {

class RadioGroup : public CustomWindow {
 public:
  // Bounds in design pixels relative to the parent.
  void Create(HWND parent, UINT id, std::wstring_view title, const std::vector<std::wstring>& items,
              const Bounds& bounds, int columns = 1);

  // The selected item, item 0 first; -1 when none is.
  int ItemIndex() const;
  void SetItemIndex(int index) const;
  int Count() const { return static_cast<int>(buttons_.size()); }

 protected:
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  GroupBox frame_;
  std::vector<std::unique_ptr<RadioButton>> buttons_;
};

}  // namespace Ui
