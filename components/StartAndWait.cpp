/*
 * Starts a program without the shell and polls its process handle until it ends. RunAndWait joins
 * the two steps and owns the handle throughout, while the caller's pause function sets the pace
 * and can give up.
 */
#include "StartAndWait.h"

ScopedHandle StartProgram(const std::wstring& program, std::wstring_view arguments, const std::wstring& folder) {
  // The program's own path comes first, quoted, as every program expects its command line.
  std::wstring commandLine = L"\"" + program + L"\"";
  if (!arguments.empty()) commandLine += L" " + std::wstring(arguments);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION started{};
  // CreateProcessW may write into the command line, hence data() of a local string and not a
  // constant text.
  if (!CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, NORMAL_PRIORITY_CLASS, nullptr,
                      folder.empty() ? nullptr : folder.c_str(), &startup, &started))
    return ScopedHandle();
  // Only the process handle is needed for waiting; closing the thread's handle does not stop the
  // thread.
  CloseHandle(started.hThread);
  return ScopedHandle(started.hProcess);
}

std::optional<DWORD> WaitForExit(HANDLE process, const std::function<bool()>& pause) {
  // A zero timeout only asks whether the process has ended, so all the waiting happens in pause().
  // Asking the handle, not the exit code, keeps a program that returns 259 (STILL_ACTIVE) from
  // looking as if it still ran.
  while (WaitForSingleObject(process, 0) == WAIT_TIMEOUT)
    if (!pause()) return std::nullopt;
  DWORD exitCode = 0;
  if (!GetExitCodeProcess(process, &exitCode)) return std::nullopt;
  return exitCode;
}

std::optional<DWORD> RunAndWait(const std::wstring& program, std::wstring_view arguments, const std::wstring& folder,
                                const std::function<bool()>& pause) {
  const ScopedHandle process = StartProgram(program, arguments, folder);
  if (!process) return std::nullopt;
  return WaitForExit(process.Get(), pause);
}
