#pragma once
// COM on the calling thread: the apartment, entered for the lifetime of a
// ComApartment, and owned interface pointers (ComPtr) released when they go.
// Header only; a user links ole32.
#include <objbase.h>

#include <utility>

// Enters a single-threaded apartment. Only a successful entry (S_OK or
// S_FALSE) is left again; a thread already in another apartment keeps it.
class ComApartment {
 public:
  ComApartment() : result_(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)) {}
  ~ComApartment() {
    if (SUCCEEDED(result_)) CoUninitialize();
  }
  ComApartment(const ComApartment&) = delete;
  ComApartment& operator=(const ComApartment&) = delete;

 private:
  HRESULT result_;
};

// One reference to a COM object, released when the pointer goes.
template <typename T>
class ComPtr {
 public:
  ComPtr() = default;
  ~ComPtr() { Reset(); }
  ComPtr(ComPtr&& other) noexcept : ptr_(std::exchange(other.ptr_, nullptr)) {}
  ComPtr& operator=(ComPtr&& other) noexcept {
    if (this != &other) {
      Reset();
      ptr_ = std::exchange(other.ptr_, nullptr);
    }
    return *this;
  }
  ComPtr(const ComPtr&) = delete;
  ComPtr& operator=(const ComPtr&) = delete;

  T* operator->() const { return ptr_; }
  T* Get() const { return ptr_; }
  explicit operator bool() const { return ptr_ != nullptr; }
  // For calls that hand out a new reference; whatever was held is released first.
  T** Out() {
    Reset();
    return &ptr_;
  }
  // Takes another reference to an object someone else holds.
  void Share(T* object) {
    if (object) object->AddRef();
    Reset();
    ptr_ = object;
  }
  void Reset() {
    if (ptr_) ptr_->Release();
    ptr_ = nullptr;
  }

 private:
  T* ptr_ = nullptr;
};
