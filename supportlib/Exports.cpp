// The exported calls of Karumoa.dll: ANSI strings in the system code page in
// and out. A returned string stays valid until the next call of this library
// on the same thread; callers copy it at once.
#include <windows.h>
#include <shellapi.h>

#include <string>

#include "AnsiText.h"
#include "BackupFolderText.h"
#include "IniName.h"
#include "Locations.h"
#include "MakerRegistry.h"
#include "PathText.h"
#include "SizeFormat.h"
#include "SystemInfo.h"
#include "Text.h"
#include "TreeSize.h"
#include "Wildcard.h"

namespace {

thread_local std::string g_result;

std::wstring In(const char* text) { return text ? FromAnsi(text) : std::wstring(); }

const char* Out(std::wstring_view text) {
  g_result = ToAnsi(text);
  return g_result.c_str();
}

// Through the shell, which asks the user for rights when a program's
// manifest wants more than the caller has (CreateProcess fails there without
// a word). The call returns once the program is started or refused, so a
// caller may end right after it, as the monitor does at start-up. Failures
// are the caller's to tell: the shell shows no error box of its own.
int ShellOpen(HWND wnd, const std::wstring& file, const std::wstring& parameters, const std::wstring& folder) {
  if (file.empty()) return SE_ERR_FNF;
  SHELLEXECUTEINFOW info{};
  info.cbSize = sizeof info;
  info.fMask = SEE_MASK_NOASYNC | SEE_MASK_FLAG_NO_UI;
  info.hwnd = wnd;
  info.lpVerb = L"open";
  info.lpFile = file.c_str();
  info.lpParameters = parameters.empty() ? nullptr : parameters.c_str();
  info.lpDirectory = folder.empty() ? nullptr : folder.c_str();
  info.nShow = SW_SHOWNORMAL;
  const bool started = ShellExecuteExW(&info) != FALSE;
  const auto result = reinterpret_cast<INT_PTR>(info.hInstApp);
  if (!started) return result > 0 && result <= 32 ? static_cast<int>(result) : SE_ERR_ACCESSDENIED;
  return result > 32 && result <= 0x7FFFFFFF ? static_cast<int>(result) : 33;
}

}  // namespace

extern "C" {

const char* WINAPI GetRegFolder(const char* name) { return Out(RegFolder(In(name))); }

const char* WINAPI SetRegFolder(const char* name) {
  const std::wstring n = In(name);
  const std::wstring id = NewIdentity();
  if (n.empty() || id.empty() || !WriteMakerValue(n, id)) return Out(L"");
  return Out(id);
}

const char* WINAPI GetINIFName() { return Out(IniBaseName()); }

BOOL WINAPI GetOSVersion(int* major, int* minor) {
  int ma = 0, mi = 0;
  OsVersion(ma, mi);
  if (major) *major = ma;
  if (minor) *minor = mi;
  return ma != 0;
}

// Result as ShellExecute gives it: 32 or less is a failure.
int WINAPI ExecSHProg(HWND wnd, const char* program, const char* parameters) {
  const std::wstring path = In(program);
  return ShellOpen(wnd, path, In(parameters), ExtractFilePath(path));
}

int WINAPI ExecSHFile(HWND wnd, const char* file) { return ShellOpen(wnd, In(file), L"", L""); }

long long WINAPI GetTreeSize(const char* folder, const char* fileName, const char* includeMasks,
                                                   const char* excludeMasks) {
  return TreeSize(In(folder), In(fileName), In(includeMasks), In(excludeMasks));
}

const char* WINAPI GetSizeFormat(long long size) { return Out(SizeFormat(size)); }

long long WINAPI GetBackupPossibleSize(char drive) {
  return BackupPossibleSize(static_cast<wchar_t>(static_cast<unsigned char>(drive)), false);
}

long long WINAPI GetBackupPossibleSizeEx(char drive) {
  return BackupPossibleSize(static_cast<wchar_t>(static_cast<unsigned char>(drive)), true);
}

const char* WINAPI GetBackupFolder(const char* code, const char* destination) {
  return Out(BackupFolderText(In(code), In(destination)));
}

// Exported as "GetFileSize" (see Karumoa.def). -1 when the file cannot be
// found; sizes of 2 GB and more read as 2147483647 so a big file never looks small.
int WINAPI Karumoa_GetFileSize(const char* path) {
  WIN32_FILE_ATTRIBUTE_DATA data{};
  const std::wstring p = In(path);
  if (p.empty() || !GetFileAttributesExW(p.c_str(), GetFileExInfoStandard, &data) ||
      (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
    return -1;
  const unsigned long long size = (static_cast<unsigned long long>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
  return size > 0x7FFFFFFFULL ? 0x7FFFFFFF : static_cast<int>(size);
}

// masks: each mask followed by CR LF.
int WINAPI MatchMask(const char* fileName, const char* masks) {
  const std::wstring name = In(fileName);
  for (const std::wstring& mask : SplitLines(In(masks)))
    if (!mask.empty() && MatchesWildcard(name, mask)) return 1;
  return 0;
}

BOOL WINAPI RegExists(const char* name) { return MakerValueExists(In(name)); }

BOOL WINAPI DelRegItem(const char* name) { return DeleteMakerValue(In(name)); }

}  // extern "C"
