/*
 * Takes files dropped on a window through OLE drag and drop and hands their paths to a handler.
 * Register ties a DropTarget to the window; OLE then calls its drag methods, and Drop reads the
 * paths with DroppedFiles. DragEnter notes in accepts_ whether the data holds a file list, since
 * DragOver gets no data to look at. The thread must have called OleInitialize before Register.
 */
#include "FileDropTarget.h"

#include <shellapi.h>

#include <atomic>
#include <exception>

#include "Application.h"

namespace Ui {
namespace {

FORMATETC FileListFormat() { return FORMATETC{CF_HDROP, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL}; }

bool HasFileList(IDataObject* data) {
  FORMATETC format = FileListFormat();
  return data && data->QueryGetData(&format) == S_OK;
}

// Counted by references and deleted by its last Release, so it must be made with new. The count
// starts at 1 for the FileDropTarget that made it; OLE adds its own.
class DropTarget final : public IDropTarget {
 public:
  explicit DropTarget(FileDropTarget::Handler handler) : handler_(std::move(handler)) {}

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
    if (!object) return E_POINTER;
    if (iid == IID_IUnknown || iid == IID_IDropTarget) {
      *object = static_cast<IDropTarget*>(this);
      AddRef();
      return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
  ULONG STDMETHODCALLTYPE Release() override {
    // Kept in a local, because the member is gone after delete.
    const ULONG left = --references_;
    if (left == 0) delete this;
    return left;
  }

  HRESULT STDMETHODCALLTYPE DragEnter(IDataObject* data, DWORD, POINTL, DWORD* effect) override {
    accepts_ = HasFileList(data);
    return Answer(effect);
  }
  HRESULT STDMETHODCALLTYPE DragOver(DWORD, POINTL, DWORD* effect) override { return Answer(effect); }
  HRESULT STDMETHODCALLTYPE DragLeave() override {
    accepts_ = false;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE Drop(IDataObject* data, DWORD, POINTL, DWORD* effect) override {
    accepts_ = HasFileList(data);
    const HRESULT result = Answer(effect);
    // Answer left no copy effect, so the drop is refused and the handler is not called.
    if (!effect || *effect != DROPEFFECT_COPY) return result;
    const std::vector<std::wstring> paths = FileDropTarget::DroppedFiles(data);
    if (paths.empty() || !handler_) return result;
    // Nothing may cross back into the drag source's loop.
    try {
      handler_(paths);
    } catch (...) {
      Application::HandleCurrentException();
    }
    return result;
  }

 private:
  // A copy, or nothing: a move-only drag is refused.
  HRESULT Answer(DWORD* effect) const {
    // On entry the effect holds what the source allows: copy and move (3) is answered with copy
    // (1), move alone (2) with none (0).
    if (!effect) return E_INVALIDARG;
    *effect = accepts_ && (*effect & DROPEFFECT_COPY) ? DROPEFFECT_COPY : DROPEFFECT_NONE;
    return S_OK;
  }

  std::atomic<ULONG> references_{1};
  FileDropTarget::Handler handler_;
  bool accepts_ = false;
};

}  // namespace

std::vector<std::wstring> FileDropTarget::DroppedFiles(IDataObject* data) {
  std::vector<std::wstring> paths;
  FORMATETC format = FileListFormat();
  STGMEDIUM medium{};
  if (!data || data->GetData(&format, &medium) != S_OK) return paths;
  if (medium.tymed == TYMED_HGLOBAL && medium.hGlobal) {
    const auto drop = static_cast<HDROP>(medium.hGlobal);
    const UINT count = DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0);
    for (UINT i = 0; i < count; ++i) {
      // The first call gives the length without the closing zero, hence one more for the buffer;
      // resize then cuts it off. A path of 8 characters gets a buffer of 9 and ends at 8.
      std::wstring path(DragQueryFileW(drop, i, nullptr, 0) + 1, L'\0');
      path.resize(DragQueryFileW(drop, i, path.data(), static_cast<UINT>(path.size())));
      if (!path.empty()) paths.push_back(std::move(path));
    }
  }
  // The medium belongs to the receiver after GetData; the paths are copies and outlive it.
  ReleaseStgMedium(&medium);
  return paths;
}

// Ends an earlier registration first, so one object serves one window at a time. If registering
// fails, Release drops the only reference and deletes the target with its handler.
bool FileDropTarget::Register(HWND window, Handler handler) {
  Revoke();
  auto* target = new DropTarget(std::move(handler));
  if (FAILED(RegisterDragDrop(window, target))) {
    target->Release();
    return false;
  }
  window_ = window;
  target_ = target;
  return true;
}

void FileDropTarget::Revoke() {
  // The window may already be destroyed, and then there is nothing to revoke on it. The reference
  // held here is released in either case.
  if (window_ && IsWindow(window_)) RevokeDragDrop(window_);
  window_ = nullptr;
  if (target_) target_->Release();
  target_ = nullptr;
}

}  // namespace Ui
