#pragma once
// Helpers for tests that run under Wine in the scratch prefix that
// tests/harness/prefix.sh made for this run: paths of the build, drives,
// registry values, programs, windows and screenshots.
#include <windows.h>

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Harness {

// Folder of the built programs (the "program folder"), with a trailing backslash.
std::wstring BinFolder();
std::wstring ProgramPath(std::wstring_view exe);
// A stand-in program (Transfer.exe, MailStandIn.exe, ...) built beside the tests, in "standins\".
std::wstring StandInPath(std::wstring_view exe);
// Where tests leave screenshots and other results, with a trailing backslash.
std::wstring OutputFolder();

std::wstring HostToWindows(std::string_view unixPath);
std::string WindowsToHost(std::wstring_view windowsPath);
// Runs a shell command on the host (Linux) side; its exit code, or -1 on time-out.
int RunHost(const std::string& shellCommand, DWORD timeoutMs = 60000);

// Extra drives of the prefix: D: E: T: fixed, F: G: removable, H: CD-ROM, N: network.
// Points a drive letter at a folder (its type stays what the prefix gave it).
void MapDrive(wchar_t letter, std::wstring_view windowsFolder);
// Empties the drive's own folder and points the letter back at it.
void ResetDrive(wchar_t letter);
// A removable drive without a medium: the letter points nowhere.
void RemoveMedium(wchar_t letter);
// The letter points at its own folder again, with what it held.
void ReinsertMedium(wchar_t letter);

// A fresh empty folder below base, removed with everything in it at the end.
class ScratchFolder {
 public:
  explicit ScratchFolder(std::wstring_view base = L"C:\\karumoa-test");
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  const std::wstring& Path() const { return path_; }  // with a trailing backslash
  std::wstring operator/(std::wstring_view name) const { return path_ + std::wstring(name); }

 private:
  std::wstring path_;
};

void WriteFileBytes(std::wstring_view path, std::string_view bytes);  // creates missing folders
std::string ReadFileBytes(std::wstring_view path);                    // empty when unreadable
void RemoveTree(std::wstring_view path);
void SetFileTime(std::wstring_view path, const FILETIME& time);
FILETIME GetFileWriteTime(std::wstring_view path);
// The file time of whole seconds since 1601 (UTC), as the backup counts them.
FILETIME FileTimeOfSeconds(long long seconds);
// WriteFileBytes, then that last-write time.
void WriteFileAt(std::wstring_view path, std::string_view bytes, long long seconds);

// Registry values; paths without the root key's name.
void SetRegString(HKEY root, std::wstring_view key, std::wstring_view name, std::wstring_view value);
void SetRegBinary(HKEY root, std::wstring_view key, std::wstring_view name, std::string_view bytes);
void DeleteRegValue(HKEY root, std::wstring_view key, std::wstring_view name);
void DeleteRegKey(HKEY root, std::wstring_view key);
// Values of the support library's per-user key; nullopt removes the value.
void SetMakerValue(std::wstring_view name, std::optional<std::wstring_view> value);

// A started program, ended by force when the object goes.
class ChildProcess {
 public:
  ChildProcess() = default;
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;
  bool Start(std::wstring_view commandLine, std::wstring_view folder = L"");
  // Exit code, or nullopt while still running after timeoutMs.
  std::optional<DWORD> Wait(DWORD timeoutMs);
  void Kill();
  DWORD Id() const { return id_; }
  HANDLE Handle() const { return process_; }

 private:
  HANDLE process_ = nullptr;
  DWORD id_ = 0;
};

// Runs a program to its end: its exit code, or nullopt when it had to be killed after timeoutMs.
std::optional<DWORD> RunProgram(std::wstring_view commandLine, DWORD timeoutMs = 30000);
// Ends every process whose file name is exe (case ignored).
void KillProcesses(std::wstring_view exe);
// The ids of the running processes whose file name is exe (case ignored).
std::vector<DWORD> ProcessIds(std::wstring_view exe);
// The file names of the running processes that processId started.
std::vector<std::wstring> ChildProcessNames(DWORD processId);
// The command line another process was started with; empty when it cannot be read.
std::wstring ProcessCommandLine(DWORD processId);

// Top-level windows; an empty class or title matches any. processId 0 = any process.
HWND FindTopWindow(std::wstring_view cls, std::wstring_view title, DWORD processId = 0);
HWND WaitForWindow(std::wstring_view cls, std::wstring_view title, DWORD timeoutMs, DWORD processId = 0);
// A dialog box ("#32770") once it is shown: its controls and texts are set by then.
HWND WaitForDialog(std::wstring_view title, DWORD timeoutMs, DWORD processId = 0);
HWND FindChildWindow(HWND parent, std::wstring_view cls, std::wstring_view text);
std::wstring WindowText(HWND wnd);
// The rows of a report-style list view, of this or another process: one text per column.
std::vector<std::vector<std::wstring>> ListViewRows(HWND list);
// Waits for condition() while letting this thread's messages run.
bool WaitUntil(DWORD timeoutMs, const std::function<bool()>& condition);

// Screenshot of the whole (virtual X) screen as OutputFolder() + name + ".png".
bool TakeScreenshot(std::wstring_view name);

}  // namespace Harness
