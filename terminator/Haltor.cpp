// The exported calls of Haltor.dll. Outside programs call them with ANSI
// strings in the system code page; the library keeps no state between calls.
#include <windows.h>
#include <tlhelp32.h>

#include <string>

#include "AnsiText.h"
#include "ProgramName.h"
#include "ScopedHandle.h"

namespace {

constexpr UINT kCloseTimeoutMs = 5000;

// Asks the window to close; ends its process by force only when the window
// survives. False only when the process could be opened but not ended.
bool CloseOrTerminate(const char* className, const char* windowName) {
  // The A form takes the caller's strings unchanged, class atoms included.
  const HWND window = FindWindowA(className, windowName);
  if (window) {
    DWORD_PTR ignored = 0;
    SendMessageTimeoutW(window, WM_CLOSE, 0, 0, SMTO_ABORTIFHUNG, kCloseTimeoutMs, &ignored);
  }
  if (!window || !IsWindow(window)) return true;

  DWORD processId = 0;
  GetWindowThreadProcessId(window, &processId);
  if (processId == 0) return true;
  const ScopedHandle process(OpenProcess(PROCESS_TERMINATE | PROCESS_QUERY_INFORMATION, FALSE, processId));
  if (!process) return true;
  return TerminateProcess(process.Get(), 0) != FALSE;
}

// The entry's program path. Newer Windows keeps only the file name in the
// snapshot, so the full image path is asked of the process when it allows it.
std::wstring ProgramPath(const PROCESSENTRY32W& entry) {
  const std::wstring exeFile = entry.szExeFile;
  if (exeFile.find_first_of(L"\\/") != std::wstring::npos) return exeFile;
  const ScopedHandle process(OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, entry.th32ProcessID));
  if (!process) return exeFile;
  wchar_t path[MAX_PATH * 4];
  DWORD size = ARRAYSIZE(path);
  if (!QueryFullProcessImageNameW(process.Get(), 0, path, &size)) return exeFile;
  return std::wstring(path, size);
}

bool TerminateById(DWORD processId) {
  const ScopedHandle process(OpenProcess(PROCESS_TERMINATE, FALSE, processId));
  return process && TerminateProcess(process.Get(), 0);
}

}  // namespace

extern "C" {

BOOL WINAPI TerminateKarumoa(const char* className, const char* windowName) {
  return CloseOrTerminate(className, windowName);
}

BOOL WINAPI TerminateProg(const char* className, const char* windowName) {
  return CloseOrTerminate(className, windowName);
}

// Ends every process of that program; the result is that of the last one.
BOOL WINAPI KillTask(const char* program) {
  if (!program || !*program) return FALSE;
  const std::wstring name = FromAnsi(program);
  const ScopedHandle snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
  if (!snapshot) return FALSE;

  bool lastResult = false;
  PROCESSENTRY32W entry{};
  entry.dwSize = sizeof entry;
  for (BOOL more = Process32FirstW(snapshot.Get(), &entry); more; more = Process32NextW(snapshot.Get(), &entry)) {
    if (NamesProgram(name, ProgramPath(entry))) lastResult = TerminateById(entry.th32ProcessID);
  }
  return lastResult;
}

}  // extern "C"
