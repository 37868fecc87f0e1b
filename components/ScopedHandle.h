#pragma once
// Ownership of system handles: one template, ScopedResource, that holds one
// handle and gives it back to the system when it goes, and a Traits struct
// per handle kind that says how a handle of that kind is closed and which
// values mean "no handle". An empty object always holds the kind's null
// value, whatever failure value the creating call returned, so every kind
// tests alike: `if (!handle) ...`.
//
//   ScopedHandle              kernel objects (files, events, processes, ...)
//   ScopedFindHandle          FindFirstFile searches
//   ScopedChangeNotification  FindFirstChangeNotification watches
//   ScopedRegistryKey         open registry keys
//   ScopedGdiObject<T>        GDI objects: ScopedFont, ScopedBrush, ScopedPen, ScopedBitmap
//   ScopedMemoryDC            device contexts made with CreateCompatibleDC
//   ScopedIcon                icons the program made (not shared resource icons)
//   ScopedPidl                shell item lists the shell allocated for the caller
//
// A kind used in one place only may define its own Traits beside its user.
#include <windows.h>
#include <objbase.h>
#include <shtypes.h>

#include <utility>

template <typename Traits>
class ScopedResource {
 public:
  using Handle = typename Traits::Handle;

  ScopedResource() = default;
  explicit ScopedResource(Handle handle) : handle_(Traits::IsValid(handle) ? handle : Handle{}) {}
  ~ScopedResource() { Reset(); }
  ScopedResource(ScopedResource&& other) noexcept : handle_(other.Release()) {}
  ScopedResource& operator=(ScopedResource&& other) noexcept {
    if (this != &other) Reset(other.Release());
    return *this;
  }
  ScopedResource(const ScopedResource&) = delete;
  ScopedResource& operator=(const ScopedResource&) = delete;

  Handle Get() const { return handle_; }
  explicit operator bool() const { return handle_ != Handle{}; }

  // Closes the handle held (if any) and takes the new one.
  void Reset(Handle handle = Handle{}) {
    if (handle_ != Handle{}) Traits::Close(handle_);
    handle_ = Traits::IsValid(handle) ? handle : Handle{};
  }
  // Gives the handle up without closing it.
  Handle Release() { return std::exchange(handle_, Handle{}); }

 private:
  Handle handle_{};
};

struct KernelHandleTraits {
  using Handle = HANDLE;
  static bool IsValid(HANDLE handle) { return handle && handle != INVALID_HANDLE_VALUE; }
  static void Close(HANDLE handle) { CloseHandle(handle); }
};
using ScopedHandle = ScopedResource<KernelHandleTraits>;

struct FindHandleTraits {
  using Handle = HANDLE;
  static bool IsValid(HANDLE handle) { return handle && handle != INVALID_HANDLE_VALUE; }
  static void Close(HANDLE handle) { FindClose(handle); }
};
using ScopedFindHandle = ScopedResource<FindHandleTraits>;

struct ChangeNotificationTraits {
  using Handle = HANDLE;
  static bool IsValid(HANDLE handle) { return handle && handle != INVALID_HANDLE_VALUE; }
  static void Close(HANDLE handle) { FindCloseChangeNotification(handle); }
};
using ScopedChangeNotification = ScopedResource<ChangeNotificationTraits>;

struct RegistryKeyTraits {
  using Handle = HKEY;
  static bool IsValid(HKEY key) { return key != nullptr; }
  static void Close(HKEY key) { RegCloseKey(key); }
};
using ScopedRegistryKey = ScopedResource<RegistryKeyTraits>;

template <typename T>
struct GdiObjectTraits {
  using Handle = T;
  static bool IsValid(T object) { return object != nullptr; }
  static void Close(T object) { DeleteObject(object); }
};
template <typename T>
using ScopedGdiObject = ScopedResource<GdiObjectTraits<T>>;
using ScopedFont = ScopedGdiObject<HFONT>;
using ScopedBrush = ScopedGdiObject<HBRUSH>;
using ScopedPen = ScopedGdiObject<HPEN>;
using ScopedBitmap = ScopedGdiObject<HBITMAP>;

struct MemoryDCTraits {
  using Handle = HDC;
  static bool IsValid(HDC dc) { return dc != nullptr; }
  static void Close(HDC dc) { DeleteDC(dc); }
};
using ScopedMemoryDC = ScopedResource<MemoryDCTraits>;

struct IconTraits {
  using Handle = HICON;
  static bool IsValid(HICON icon) { return icon != nullptr; }
  static void Close(HICON icon) { DestroyIcon(icon); }
};
using ScopedIcon = ScopedResource<IconTraits>;

// Freed with the task allocator; the user links ole32.
struct PidlTraits {
  using Handle = ITEMIDLIST*;
  static bool IsValid(ITEMIDLIST* pidl) { return pidl != nullptr; }
  static void Close(ITEMIDLIST* pidl) { CoTaskMemFree(pidl); }
};
using ScopedPidl = ScopedResource<PidlTraits>;
