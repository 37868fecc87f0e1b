#pragma once
// What the monitor checks before it makes any window: its channel name, the
// installation marker and the one-instance-per-channel rule.
#include <string>
#include <string_view>

#include "ScopedHandle.h"

// "WMID" of the support library, made once when it is still empty.
std::wstring ReadChannelName();

// The installer's marker (RegistryNames.h) is set.
bool IsInstalled();

// The monitor's named mutex of the channel (InstanceNames.h), held for the life of the object.
class InstanceLock {
 public:
  explicit InstanceLock(std::wstring_view channelName);

  // False when another monitor of the same channel name holds the mutex.
  bool Acquired() const { return static_cast<bool>(mutex_); }

 private:
  ScopedHandle mutex_;
};
