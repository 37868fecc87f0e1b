#pragma once
// What the monitor checks before it makes any window: its channel name, the
// installation marker and the one-instance-per-channel rule.
#include <windows.h>

#include <string>
#include <string_view>

// "WMID" of the support library, made once when it is still empty.
std::wstring ReadChannelName();

// The installer's marker: HKEY_LOCAL_MACHINE "\Software\Quorvane Inc.\karumoa",
// value "install" exactly "Y".
bool IsInstalled();

// The named mutex "EX_OEB" + channel name, held for the life of the object.
class InstanceLock {
 public:
  explicit InstanceLock(std::wstring_view channelName);
  ~InstanceLock();
  InstanceLock(const InstanceLock&) = delete;
  InstanceLock& operator=(const InstanceLock&) = delete;

  // False when another monitor of the same channel name holds the mutex.
  bool Acquired() const { return mutex_ != nullptr; }

 private:
  HANDLE mutex_ = nullptr;
};
