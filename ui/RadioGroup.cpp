/*
 * Lays out radio buttons in a grid inside a titled frame and presents them to the parent as one
 * control. The buttons themselves hold the selection, which is read and written through them.
 * Their clicks reach the group first and go on to the parent under the group's id.
 */
#include "RadioGroup.h"

#include <algorithm>

namespace Ui {
namespace {
constexpr int kTitleHeight = 18;  // the frame's title line, design pixels
constexpr int kMargin = 12;
constexpr int kButtonHeight = 18;
// The frame takes id 0, so the buttons count from 1.
constexpr UINT kFirstButtonId = 1;
}  // namespace

void RadioGroup::Create(HWND parent, UINT id, std::wstring_view title, const std::vector<std::wstring>& items,
                        const Bounds& bounds, int columns) {
  CreateHandle(ClassInfo{L"UiRadioGroup", 0, GetSysColorBrush(COLOR_BTNFACE)}, title,
               WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, WS_EX_CONTROLPARENT, bounds, parent, id);
  frame_.Create(hwnd_, 0, title, {0, 0, bounds.width, bounds.height});

  // The items share the room below the title evenly, row by row.
  columns = std::max(1, columns);
  const int count = static_cast<int>(items.size());
  // Rounds up so that a part-filled last row gets its room: 5 items in 2 columns give (5 + 1) / 2
  // = 3 rows. The minimum of 1 keeps an empty list from dividing by zero below.
  const int rows = std::max(1, (count + columns - 1) / columns);
  const int pitch = (bounds.height - kTitleHeight - kMargin / 2) / rows;
  const int width = (bounds.width - 2 * kMargin) / columns;
  buttons_.clear();
  for (int i = 0; i < count; ++i) {
    const int row = i / columns, column = i % columns;
    const Bounds at{kMargin + column * width, kTitleHeight + row * pitch + (pitch - kButtonHeight) / 2, width - 4,
                    kButtonHeight};
    auto button = std::make_unique<RadioButton>();
    button->Create(hwnd_, kFirstButtonId + static_cast<UINT>(i), items[static_cast<size_t>(i)], at, i == 0);
    buttons_.push_back(std::move(button));
  }
}

int RadioGroup::ItemIndex() const {
  for (size_t i = 0; i < buttons_.size(); ++i)
    if (buttons_[i]->Checked()) return static_cast<int>(i);
  return -1;
}

// An index outside the list, such as -1, leaves every button unchecked.
void RadioGroup::SetItemIndex(int index) const {
  for (size_t i = 0; i < buttons_.size(); ++i) buttons_[i]->SetChecked(static_cast<int>(i) == index);
}

LRESULT RadioGroup::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_COMMAND:
      // BN_CLICKED is 0, like the high word of a menu command, so a non-null lParam is what marks
      // a control.
      if (HIWORD(wParam) == BN_CLICKED && lParam) {
        const UINT id = static_cast<UINT>(GetDlgCtrlID(hwnd_));
        SendMessageW(GetParent(hwnd_), WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(hwnd_));
      }
      return 0;
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
      // The parent decides the colours of its controls, these included.
      return SendMessageW(GetParent(hwnd_), message, wParam, lParam);
    default:
      return CustomWindow::HandleMessage(message, wParam, lParam);
  }
}

}  // namespace Ui
