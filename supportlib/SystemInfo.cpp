/*
 * Answers two questions about the machine, where a maker-key value takes precedence over what
 * Windows reports. An override that does not parse, or a percentage outside 1 to 100, is passed
 * over. When the Windows call fails, the answer is zero.
 */
#include "SystemInfo.h"

#include <windows.h>

#include "FileSystem.h"
#include "IniFile.h"
#include "MakerRegistry.h"

void OsVersion(int& major, int& minor) {
  if (auto overridden = ReadMakerValue(L"OSVersion")) {
    // Both halves go into locals first, so a text with only one usable half leaves the outputs to
    // the query below.
    const size_t comma = overridden->find(L',');
    int ma = 0, mi = 0;
    if (comma != std::wstring::npos && TryParseInt(overridden->substr(0, comma), ma) &&
        TryParseInt(overridden->substr(comma + 1), mi)) {
      major = ma;
      minor = mi;
      return;
    }
  }
  using RtlGetVersionFn = LONG(WINAPI*)(OSVERSIONINFOW*);
  OSVERSIONINFOW info{};
  info.dwOSVersionInfoSize = sizeof info;
  auto rtlGetVersion =
      reinterpret_cast<RtlGetVersionFn>(reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "RtlGetVersion")));
  if (!rtlGetVersion || rtlGetVersion(&info) != 0) {
    major = 0;
    minor = 0;
    return;
  }
  major = static_cast<int>(info.dwMajorVersion);
  minor = static_cast<int>(info.dwMinorVersion);
}

long long BackupPossibleSize(wchar_t driveLetter, bool extended) {
  if (driveLetter >= L'a' && driveLetter <= L'z') driveLetter = static_cast<wchar_t>(driveLetter - L'a' + L'A');
  if (driveLetter < L'A' || driveLetter > L'Z') return 0;
  int percent = extended ? kBackupShareExPercent : kBackupSharePercent;
  if (auto overridden = ReadMakerValue(extended ? L"BackupShareEx" : L"BackupShare")) {
    int p = 0;
    if (TryParseInt(*overridden, p) && p >= 1 && p <= 100) percent = p;
  }
  const wchar_t root[] = {driveLetter, L':', L'\\', L'\0'};
  NoCriticalErrorBoxes quiet;
  ULARGE_INTEGER total{};
  if (!GetDiskFreeSpaceExW(root, nullptr, &total, nullptr)) return 0;
  // Dividing first keeps the product from overflowing and rounds down slightly: 1000050 bytes at
  // 90 percent give 10000 * 90 = 900000.
  return static_cast<long long>(total.QuadPart / 100 * static_cast<unsigned>(percent));
}
