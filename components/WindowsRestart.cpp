/*
 * Enables the shutdown privilege in this process's token, then asks Windows to reboot. Whichever
 * of the two steps fails, its last error becomes the text handed to the caller; on success that
 * text is left untouched.
 */
#include "WindowsRestart.h"

#include <windows.h>

#include "ScopedHandle.h"

namespace {

std::wstring SystemErrorText(DWORD error) {
  wchar_t* text = nullptr;
  const DWORD length =
      FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                     nullptr, error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  // An error number the system has no message for still gives a readable text with the number in
  // it.
  std::wstring result = length && text ? std::wstring(text, length) : L"Windows error " + std::to_wstring(error);
  // FormatMessageW allocated the buffer itself, with LocalAlloc, because of
  // FORMAT_MESSAGE_ALLOCATE_BUFFER.
  if (text) LocalFree(text);
  while (!result.empty() && (result.back() == L'\n' || result.back() == L'\r')) result.pop_back();
  return result;
}

bool EnableShutdownPrivilege() {
  HANDLE token = nullptr;
  if (!OpenProcessToken(GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY, &token)) return false;
  ScopedHandle owned(token);
  TOKEN_PRIVILEGES privileges{};
  privileges.PrivilegeCount = 1;
  privileges.Privileges[0].Attributes = SE_PRIVILEGE_ENABLED;
  if (!LookupPrivilegeValueW(nullptr, SE_SHUTDOWN_NAME, &privileges.Privileges[0].Luid)) return false;
  // The call also succeeds when the account does not hold the privilege; only GetLastError, then
  // ERROR_NOT_ALL_ASSIGNED, tells.
  return AdjustTokenPrivileges(token, FALSE, &privileges, 0, nullptr, nullptr) && GetLastError() == ERROR_SUCCESS;
}

}  // namespace

bool RestartWindows(std::wstring& errorText) {
  if (!EnableShutdownPrivilege() ||
      !ExitWindowsEx(EWX_REBOOT, SHTDN_REASON_MAJOR_APPLICATION | SHTDN_REASON_MINOR_RECONFIG | SHTDN_REASON_FLAG_PLANNED)) {
    errorText = SystemErrorText(GetLastError());
    return false;
  }
  return true;
}
