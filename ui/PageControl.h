#pragma once
// A page control: tabs along the top and one page (a Panel) per tab below
// them; choosing a tab shows its page. A page may be kept without a tab: it
// is never shown, but its controls exist and keep their values. The pages'
// controls notify the page control's parent, as if they sat on it. The
// parent passes its WM_NOTIFY messages to HandleNotify.
#include <windows.h>
#include <commctrl.h>

#include <memory>
#include <string_view>
#include <vector>

#include "Controls.h"
#include "Panel.h"

namespace Ui {

class PageControl : public Control {
 public:
  void Create(HWND parent, UINT id, const Bounds& bounds);
  // Adds a page; with withTab false it has no tab and stays hidden. The page
  // belongs to the control; place its controls in design pixels relative to it.
  Panel& AddPage(std::wstring_view caption, bool withTab = true);
  // Shows the page of the tab (0 = first tab).
  void SelectTab(int tab);
  int SelectedTab() const;
  int TabCount() const;

  // True when the notification was the tabs' and has been handled.
  bool HandleNotify(const NMHDR& header);

 private:
  struct Page {
    std::unique_ptr<Panel> panel;
    int tab = -1;  // -1: no tab
  };
  Bounds PageBounds() const;

  std::vector<Page> pages_;
};

}  // namespace Ui
