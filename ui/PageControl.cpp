/*
 * Keeps a set of panels inside a tab control and shows the one that belongs to the current tab.
 * AddPage creates a panel, and SelectTab switches between them, whether called by the program or
 * by HandleNotify after the user's choice. A page stores its own tab index, because pages without
 * a tab make positions in pages_ differ from tab numbers.
 */
#include "PageControl.h"

#include <string>

#include "UiFont.h"

namespace Ui {

void PageControl::Create(HWND parent, UINT id, const Bounds& bounds) {
  INITCOMMONCONTROLSEX init{sizeof init, ICC_TAB_CLASSES};
  InitCommonControlsEx(&init);
  // The pages are its children; WS_EX_CONTROLPARENT lets Tab reach their controls.
  CreateControl(parent, WC_TABCONTROLW, id, L"", WS_TABSTOP | WS_CLIPCHILDREN | WS_CLIPSIBLINGS, WS_EX_CONTROLPARENT,
                bounds);
}

// The display area below the tabs, in design pixels relative to the control.
Bounds PageControl::PageBounds() const {
  RECT area{};
  GetClientRect(hwnd_, &area);
  TabCtrl_AdjustRect(hwnd_, FALSE, &area);
  const UINT dpi = Dpi();
  const auto design = [dpi](LONG pixels) { return MulDiv(pixels, static_cast<int>(kDesignDpi), static_cast<int>(dpi)); };
  return Bounds{design(area.left), design(area.top), design(area.right - area.left), design(area.bottom - area.top)};
}

Panel& PageControl::AddPage(std::wstring_view caption, bool withTab) {
  Page page;
  if (withTab) {
    std::wstring text(caption);
    TCITEMW item{};
    item.mask = TCIF_TEXT;
    item.pszText = text.data();
    page.tab = TabCtrl_InsertItem(hwnd_, TabCount(), &item);
  }
  page.panel = std::make_unique<Panel>();
  // The notify target is passed explicitly; otherwise the panel would send its messages to its
  // parent, the tab control.
  page.panel->Create(hwnd_, 0, PageBounds(), L"", nullptr, GetParent(hwnd_));
  page.panel->Hide();
  // The panel lives on the heap, so this reference stays valid when pages_ grows and moves its
  // entries.
  Panel& panel = *page.panel;
  pages_.push_back(std::move(page));
  SelectTab(SelectedTab() < 0 ? 0 : SelectedTab());
  return panel;
}

void PageControl::SelectTab(int tab) {
  if (tab < 0 || tab >= TabCount()) return;
  TabCtrl_SetCurSel(hwnd_, tab);
  // tab is 0 or more here, so pages holding -1 stay hidden. TabCtrl_SetCurSel sends no
  // TCN_SELCHANGE, so the panels are switched directly.
  for (const Page& page : pages_) page.panel->Show(page.tab == tab ? SW_SHOW : SW_HIDE);
}

int PageControl::SelectedTab() const { return hwnd_ ? TabCtrl_GetCurSel(hwnd_) : -1; }

int PageControl::TabCount() const { return hwnd_ ? TabCtrl_GetItemCount(hwnd_) : 0; }

bool PageControl::HandleNotify(const NMHDR& header) {
  if (!hwnd_ || header.hwndFrom != hwnd_ || header.code != TCN_SELCHANGE) return false;
  SelectTab(SelectedTab());
  return true;
}

}  // namespace Ui
