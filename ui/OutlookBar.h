#pragma once
// An outlook bar: a dark strip with a page button at its top and, below it,
// large buttons (a picture with its caption underneath) in one column. A
// click on a button, or Enter or the space bar on the focused one, selects it
// and tells OnButtonClick; the selected button is shown pressed, the one
// under the mouse raised. The arrow keys move between buttons. A caption too
// long for the strip takes two lines.
#include <windows.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "Window.h"

namespace Ui {

class OutlookBar : public CustomWindow {
 public:
  // Layout in design pixels: the page button along the top, then one cell per button.
  static constexpr int kPageButtonHeight = 22;
  static constexpr int kButtonHeight = 84;
  static constexpr int kIconSize = 32;

  void Create(HWND parent, UINT id, const Bounds& bounds, std::wstring_view pageCaption);
  // The icon is not owned and must outlive the bar.
  void AddButton(std::wstring_view caption, HICON icon);
  void SetIcon(int index, HICON icon);
  int Count() const { return static_cast<int>(buttons_.size()); }
  // -1 when none is selected. Select does not call OnButtonClick.
  int Selected() const { return selected_; }
  void Select(int index);
  // The button's cell in client pixels.
  RECT ButtonRect(int index) const;

  std::function<void(int index)> OnButtonClick;

 protected:
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
  void OnPaint(HDC dc, const RECT& client) override;

 private:
  struct Button {
    std::wstring caption;
    HICON icon = nullptr;
  };

  int ButtonAt(POINT point) const;
  void SetHot(int index);
  void Activate(int index);
  void PaintButton(HDC dc, int index) const;

  std::wstring pageCaption_;
  std::vector<Button> buttons_;
  int selected_ = -1;
  int hot_ = -1;
  int pressed_ = -1;   // held down by the mouse
  int focused_ = 0;    // the button the keyboard is on
  bool tracking_ = false;
};

}  // namespace Ui
