#pragma once
// The shell's own file operation (copy, move, delete, rename), with the
// system's progress window, as Explorer does it.
#include <windows.h>
#include <shellapi.h>

#include <string>
#include <string_view>
#include <vector>

class ShfOperation {
 public:
  enum class Operation : UINT { Copy = FO_COPY, Move = FO_MOVE, Delete = FO_DELETE, Rename = FO_RENAME };

  void SetOwner(HWND owner) { owner_ = owner; }
  // Caption of the progress window; the system decides whether to show it.
  void SetProgressTitle(std::wstring title) { title_ = std::move(title); }
  // FOF_ flags; FOF_SIMPLEPROGRESS is added when a progress title is set.
  void SetFlags(FILEOP_FLAGS flags) { flags_ = flags; }

  // True when the shell reports success and the user aborted nothing.
  bool Execute(Operation operation, const std::vector<std::wstring>& sources, std::wstring_view destination);
  // The shell's result code of the last Execute (0 = success).
  int LastResult() const { return lastResult_; }

 private:
  HWND owner_ = nullptr;
  std::wstring title_;
  FILEOP_FLAGS flags_ = 0;
  int lastResult_ = 0;
};
