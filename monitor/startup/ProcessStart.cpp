#include "ProcessStart.h"

#include "InstanceNames.h"
#include "LookupNames.h"
#include "RegKey.h"
#include "RegistryNames.h"
#include "SupportLib.h"

std::wstring ReadChannelName() {
  std::wstring name = Support::GetRegFolder(Lookup::kChannelName);
  if (name.empty()) name = Support::SetRegFolder(Lookup::kChannelName);
  return name;
}

bool IsInstalled() {
  const auto value = ReadStringOfEitherView(HKEY_LOCAL_MACHINE, kProductKey, kInstallValue);
  return value && *value == kInstalledMark;
}

InstanceLock::InstanceLock(std::wstring_view channelName) {
  const std::wstring name = MonitorMutexName(channelName);
  if (ScopedHandle(OpenMutexW(SYNCHRONIZE, FALSE, name.c_str()))) return;
  ScopedHandle created(CreateMutexW(nullptr, FALSE, name.c_str()));
  // Two monitors started at the same moment can both miss the other's mutex
  // above; the later one to create it sees it existing and gives way.
  if (created && GetLastError() != ERROR_ALREADY_EXISTS) mutex_ = std::move(created);
}
