#pragma once
// Makes a window a drop target for files dragged from Explorer. Only copy
// drops are taken: a drag that does not offer a copy (a move-only source) or
// carries no file list shows the "no drop" cursor, and a drop always reports
// a copy back, so the source never deletes what it dragged. The dropped
// paths, in the order of the drag, go to the handler.
//
// The thread must have entered OLE (OleInitialize) before Register.
#include <windows.h>
#include <oleidl.h>

#include <functional>
#include <string>
#include <vector>

namespace Ui {

class FileDropTarget {
 public:
  using Handler = std::function<void(const std::vector<std::wstring>& paths)>;

  FileDropTarget() = default;
  ~FileDropTarget() { Revoke(); }
  FileDropTarget(const FileDropTarget&) = delete;
  FileDropTarget& operator=(const FileDropTarget&) = delete;

  // False when the window could not be registered (it may be already).
  bool Register(HWND window, Handler handler);
  void Revoke();
  bool Registered() const { return window_ != nullptr; }

  // The OLE object registered for the window, as a drag source sees it.
  IDropTarget* Target() const { return target_; }

  // The paths of a file list (CF_HDROP) in a data object; empty when it has none.
  static std::vector<std::wstring> DroppedFiles(IDataObject* data);

 private:
  HWND window_ = nullptr;
  IDropTarget* target_ = nullptr;
};

}  // namespace Ui
