#pragma once
// A read-only list view in report style: column titles, widths (design
// pixels) and alignment, rows of texts selected whole. The rows keep the
// order they are added in; the caller sorts.
#include <windows.h>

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
  // Sets the column widths for the control's current DPI (after a DPI change).
  void ScaleColumns() const;

  void Clear() const;
  // Appends a row; cells beyond the columns are ignored, missing ones stay empty.
  void AddRow(const std::vector<std::wstring>& cells) const;
  int RowCount() const;
  std::wstring Cell(int row, int column) const;

 private:
  std::vector<Column> columns_;
};

}  // namespace Ui
