#pragma once
// A read-only list view in report style: column titles, widths (design
// pixels) and alignment, rows of texts selected whole, each row with an
// optional picture in front of its first cell. The rows keep the order they
// are added in; the caller sorts.
#include <windows.h>
#include <commctrl.h>

#include <string>
#include <string_view>
#include <vector>

#include "Controls.h"

namespace Ui {

class ReportView : public Control {
 public:
  struct Column {
    std::wstring title;
    int width = 0;  // design pixels
    bool alignRight = false;
  };

  void Create(HWND parent, UINT id, const Bounds& bounds, std::vector<Column> columns, bool gridLines = false);
  // A list whose rows are not stored in it: the parent answers LVN_GETDISPINFO
  // for each cell shown, so a list of any length is filled at once
  // (SetVirtualRowCount); AddRow and SetCell do not apply.
  void CreateVirtual(HWND parent, UINT id, const Bounds& bounds, std::vector<Column> columns);
  void SetVirtualRowCount(int rows) const;
  // Sets the column widths for the control's current DPI (after a DPI change).
  void ScaleColumns() const;

  // The row pictures; the caller keeps the list alive.
  void SetImages(HIMAGELIST images) const;

  void Clear() const;
  // Appends a row without a picture; cells beyond the columns are ignored,
  // missing ones stay empty. Its index, or -1.
  int AddRow(const std::vector<std::wstring>& cells) const;
  void SetCell(int row, int column, std::wstring_view text) const;
  // The row's picture; -1 shows none.
  void SetImage(int row, int image) const;
  int RowCount() const;
  std::wstring Cell(int row, int column) const;
  // Scrolls the list so that the row can be seen.
  void EnsureVisible(int row) const;

  // Lets the user select many rows (Shift, Ctrl), as where several are acted on at once.
  void AllowManySelected() const;
  // The selected rows in order; the first one, or -1.
  std::vector<int> SelectedRows() const;
  int SelectedRow() const;
  void SelectRow(int row) const;

 private:
  void CreateWithStyle(HWND parent, UINT id, const Bounds& bounds, std::vector<Column> columns, DWORD style,
                       bool gridLines);

  std::vector<Column> columns_;
};

}  // namespace Ui
