#pragma once
// Drawing contexts for the time of a scope: a window's (or the screen's)
// device context, given back when the scope ends, and a GDI object selected
// into a context and deselected again. Contexts made with CreateCompatibleDC
// are ScopedMemoryDC (ScopedHandle.h); objects made for drawing are
// ScopedFont, ScopedBrush, ScopedPen and ScopedBitmap, or DrawingTool for a
// pen or brush made and selected for one part of a picture.
#include <windows.h>

#include "ScopedHandle.h"

namespace Ui {

// GetDC for the window (nullptr: the screen), ReleaseDC at the end.
class WindowDC {
 public:
  explicit WindowDC(HWND window) : window_(window), dc_(GetDC(window)) {}
  ~WindowDC() {
    if (dc_) ReleaseDC(window_, dc_);
  }
  WindowDC(const WindowDC&) = delete;
  WindowDC& operator=(const WindowDC&) = delete;

  HDC Get() const { return dc_; }
  explicit operator bool() const { return dc_ != nullptr; }

 private:
  HWND window_;
  HDC dc_;
};

// Selects the object into the context; the object selected before comes
// back at the end. The object itself stays the caller's.
class SelectedObject {
 public:
  SelectedObject(HDC dc, HGDIOBJ object) : dc_(dc), previous_(SelectObject(dc, object)) {}
  ~SelectedObject() { SelectObject(dc_, previous_); }
  SelectedObject(const SelectedObject&) = delete;
  SelectedObject& operator=(const SelectedObject&) = delete;

 private:
  HDC dc_;
  HGDIOBJ previous_;
};

// A pen or brush made for one part of a picture, selected while that part is drawn.
template <typename T>
class DrawingTool {
 public:
  DrawingTool(HDC dc, T object) : object_(object), selected_(dc, object) {}

 private:
  ScopedGdiObject<T> object_;  // outlives the selection
  SelectedObject selected_;
};

}  // namespace Ui
