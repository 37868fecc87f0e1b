/*
 * Starts the restore tool for one item and keeps the caller's messages flowing until the process
 * ends or the application does.
 */
#include "RestoreRun.h"

#include <windows.h>

#include "Application.h"
#include "ProgramNames.h"
#include "ScopedHandle.h"

namespace {
constexpr DWORD kPollMs = 10;
}  // namespace

std::optional<unsigned long> RunRestoreTool(const std::wstring& programFolder, ProtectedKind item) {
  const std::wstring program = programFolder + kRestoreProgram;
  // Quoted because the folder may contain spaces. CreateProcessW may write into its command line,
  // so it gets this string's own buffer.
  std::wstring command = L"\"" + program + L"\" " + RestoreArgument(item);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION info{};
  if (!CreateProcessW(program.c_str(), command.data(), nullptr, nullptr, FALSE,
                      NORMAL_PRIORITY_CLASS, nullptr, programFolder.c_str(), &startup, &info))
    return std::nullopt;
  const ScopedHandle process(info.hProcess);
  // Only the process handle is needed, for the wait and the exit code.
  CloseHandle(info.hThread);

  while (WaitForSingleObject(process.Get(), kPollMs) == WAIT_TIMEOUT) {
    Ui::Application::ProcessMessages();
    // An ending wizard stops waiting; the tool finishes its item on its own.
    if (Ui::Application::Terminated()) return std::nullopt;
  }
  DWORD exitCode = 0;
  if (!GetExitCodeProcess(process.Get(), &exitCode)) return std::nullopt;
  return exitCode;
}
