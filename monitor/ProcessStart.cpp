#include "ProcessStart.h"

#include "RegKey.h"
#include "SupportLib.h"

namespace {
constexpr wchar_t kInstallKey[] = L"\\Software\\Quorvane Inc.\\karumoa";
constexpr wchar_t kMutexPrefix[] = L"EX_OEB";
}  // namespace

std::wstring ReadChannelName() {
  std::wstring name = Support::GetRegFolder(L"WMID");
  if (name.empty()) name = Support::SetRegFolder(L"WMID");
  return name;
}

bool IsInstalled() {
  RegKey key;
  if (!key.Open(HKEY_LOCAL_MACHINE, kInstallKey, KEY_READ)) return false;
  const auto value = key.ReadString(L"install");
  return value && *value == L"Y";
}

InstanceLock::InstanceLock(std::wstring_view channelName) {
  const std::wstring name = kMutexPrefix + std::wstring(channelName);
  if (HANDLE existing = OpenMutexW(SYNCHRONIZE, FALSE, name.c_str())) {
    CloseHandle(existing);
    return;
  }
  mutex_ = CreateMutexW(nullptr, FALSE, name.c_str());
  // Two monitors started at the same moment can both miss the other's mutex
  // above; the later one to create it sees it existing and gives way.
  if (mutex_ && GetLastError() == ERROR_ALREADY_EXISTS) {
    CloseHandle(mutex_);
    mutex_ = nullptr;
  }
}

InstanceLock::~InstanceLock() {
  if (mutex_) CloseHandle(mutex_);
}
