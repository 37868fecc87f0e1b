// Swapit.exe replacement target
// Puts the replacement in place of the target, typically run once at the next
// start of Windows for a file that was in use. No window, no log, exit code 0.
#include <windows.h>
#include <shellapi.h>

#include <string>

#include "FileSystem.h"
#include "PathText.h"

namespace {

constexpr DWORD kReplace = MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH;

// A rename cannot cross volumes: copy beside the target first, so the target
// is only ever replaced by a complete file in one rename.
void MoveAcrossVolumes(const std::wstring& replacement, const std::wstring& target) {
  wchar_t temporary[MAX_PATH];
  const std::wstring folder = ExtractFilePath(target);
  if (!GetTempFileNameW(folder.empty() ? L"." : folder.c_str(), L"swp", 0, temporary)) return;
  if (CopyFileW(replacement.c_str(), temporary, FALSE) && MoveFileExW(temporary, target.c_str(), kReplace)) {
    DeleteFileW(replacement.c_str());
    return;
  }
  DeleteFileW(temporary);
}

// A missing replacement leaves the target alone: deleting it would leave
// nothing in its place. The replacing rename keeps the target whole when the
// rename fails (for example while the target is in use).
void Swap(const std::wstring& replacement, const std::wstring& target) {
  if (!FileExists(replacement)) return;
  if (MoveFileExW(replacement.c_str(), target.c_str(), kReplace)) return;
  if (GetLastError() == ERROR_NOT_SAME_DEVICE) MoveAcrossVolumes(replacement, target);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  int count = 0;
  if (LPWSTR* args = CommandLineToArgvW(GetCommandLineW(), &count)) {
    if (count == 3) Swap(args[1], args[2]);
    LocalFree(args);
  }
  return 0;
}
