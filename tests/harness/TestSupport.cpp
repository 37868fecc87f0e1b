/*
 * Gives the tests their fixtures and probes: files, drives, registry values, processes and
 * windows, under Wine on a Unix host. Remapping a drive letter or taking a screenshot goes through
 * RunHost, which has the host's shell run a script and waits for a marker file with the exit
 * status. Host folders come from environment variables, and a missing one throws. Waits for host
 * commands and for windows share WaitUntil, which pumps the calling thread's messages meanwhile.
 */
#include "TestSupport.h"

#include <commctrl.h>
#include <tlhelp32.h>
#include <winternl.h>

#include <atomic>
#include <cstdlib>
#include <stdexcept>

namespace Harness {
namespace {

// An empty variable counts as missing, because paths are built from it: with an empty
// KARUMOA_TEST_DRIVES, drive D would become the host folder /d.
std::string HostEnv(const char* name) {
  const char* value = std::getenv(name);
  if (!value || !*value) throw std::runtime_error(std::string("environment variable missing: ") + name);
  return value;
}

// The first call only measures, the second converts. Empty text returns early because
// MultiByteToWideChar fails for a length of 0.
std::wstring Utf8ToWide(std::string_view text) {
  if (text.empty()) return {};
  const int len = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring out(static_cast<size_t>(len), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), len);
  return out;
}

std::string WideToUtf8(std::wstring_view text) {
  if (text.empty()) return {};
  const int len =
      WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<size_t>(len), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), len, nullptr, nullptr);
  return out;
}

// Within single quotes the shell takes everything literally but the quote itself, so each quote
// closes the string, adds an escaped quote and opens it again: it's becomes 'it'\''s'.
std::string ShellQuote(const std::string& text) {
  std::string out = "'";
  for (char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

std::string DriveHostFolder(wchar_t letter) {
  return HostEnv("KARUMOA_TEST_DRIVES") + "/" + static_cast<char>(towlower(letter));
}

// Wine finds a drive through a symbolic link of this name, so pointing the link elsewhere remaps
// the drive.
std::string DosDevice(wchar_t letter) {
  return HostEnv("WINEPREFIX") + "/dosdevices/" + static_cast<char>(towlower(letter)) + ":";
}

// The search starts at index 3 to step over a root such as Z:\, so Z:\a\b creates Z:\a and then
// Z:\a\b. Results are ignored because creating an existing folder also fails; a real failure shows
// only when the folder is used.
void EnsureFolder(const std::wstring& folder) {
  for (size_t pos = folder.find(L'\\', 3); pos != std::wstring::npos; pos = folder.find(L'\\', pos + 1))
    CreateDirectoryW(folder.substr(0, pos).c_str(), nullptr);
  CreateDirectoryW(folder.c_str(), nullptr);
}

}  // namespace

std::wstring BinFolder() { return HostToWindows(HostEnv("KARUMOA_BIN")) + L"\\"; }
std::wstring ProgramPath(std::wstring_view exe) { return BinFolder() + std::wstring(exe); }

// The folder is sought beside the running test program, not in BinFolder().
std::wstring StandInPath(std::wstring_view exe) {
  wchar_t path[MAX_PATH] = {};
  GetModuleFileNameW(nullptr, path, MAX_PATH);
  const std::wstring self(path);
  return self.substr(0, self.rfind(L'\\') + 1) + L"standins\\" + std::wstring(exe);
}

std::wstring OutputFolder() {
  const std::wstring folder = HostToWindows(HostEnv("KARUMOA_TEST_OUTPUT")) + L"\\";
  EnsureFolder(folder);
  return folder;
}

// Wine shows the host's root as drive Z:, so /tmp/a/ becomes Z:\tmp\a. The root alone gives Z:\,
// whose size of 3 keeps its backslash.
std::wstring HostToWindows(std::string_view unixPath) {
  std::wstring out = L"Z:" + Utf8ToWide(unixPath);
  for (wchar_t& c : out)
    if (c == L'/') c = L'\\';
  if (out.size() > 3 && out.back() == L'\\') out.pop_back();
  return out;
}

std::string WindowsToHost(std::wstring_view windowsPath) {
  using UnixName = char*(CDECL*)(LPCWSTR);
  // Looked up once per process. Only Wine's kernel32 exports this function, so a null pointer
  // means native Windows.
  static const auto unixName = reinterpret_cast<UnixName>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
  if (!unixName) throw std::runtime_error("not running under Wine");
  const std::wstring path(windowsPath);
  char* name = unixName(path.c_str());
  if (!name) throw std::runtime_error("no host path for " + WideToUtf8(windowsPath));
  std::string out(name);
  // The name was allocated on the process heap and belongs to the caller, so it is copied and then
  // freed here.
  HeapFree(GetProcessHeap(), 0, name);
  return out;
}

// Returns the command's exit status, or -1 if it can't be started or leaves no marker in time. A
// command that outlasts the time-out is not stopped.
int RunHost(const std::string& shellCommand, DWORD timeoutMs) {
  static std::atomic<int> counter{0};
  // The process id and the counter keep apart the files of test processes and threads that share
  // the output folder.
  const std::wstring base =
      OutputFolder() + L"host-" + std::to_wstring(GetCurrentProcessId()) + L"-" + std::to_wstring(++counter);
  const std::wstring script = base + L".sh";
  const std::wstring marker = base + L".rc";
  // A marker left by an earlier process with the same id would be taken for this command's result.
  DeleteFileW(marker.c_str());
  // Only the folder, which OutputFolder() has made sure of, is translated; the marker's own name
  // is appended.
  const std::string hostMarker = WindowsToHost(OutputFolder()) + "/" + WideToUtf8(marker.substr(OutputFolder().size()));
  // The status goes to a .tmp file that is then renamed, so the poll below finds either no marker
  // or a complete one. The parentheses make a subshell, so an exit in the command can't skip the
  // echo.
  WriteFileBytes(script, "(" + shellCommand + ")\necho $? > " + ShellQuote(hostMarker + ".tmp") + "\nmv " +
                             ShellQuote(hostMarker + ".tmp") + " " + ShellQuote(hostMarker) + "\n");
  // Wine starts a host program when it is given one; it runs detached, so the
  // result comes back through the marker file.
  std::wstring command = L"/bin/sh \"" + Utf8ToWide(WindowsToHost(script)) + L"\"";
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
    return -1;
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  int code = -1;
  WaitUntil(timeoutMs, [&] {
    const std::string text = ReadFileBytes(marker);
    if (text.empty()) return false;
    code = std::atoi(text.c_str());
    return true;
  });
  DeleteFileW(marker.c_str());
  DeleteFileW(script.c_str());
  return code;
}

void MapDrive(wchar_t letter, std::wstring_view windowsFolder) {
  EnsureFolder(std::wstring(windowsFolder));
  // With -n, ln replaces an existing link to a folder instead of creating the new link inside that
  // folder.
  if (RunHost("ln -sfn " + ShellQuote(WindowsToHost(windowsFolder)) + " " + ShellQuote(DosDevice(letter))) != 0)
    throw std::runtime_error("cannot map drive");
}

// Points the drive back at its own folder and empties it. The clean-up uses the folder's host
// path, not the drive link, so a folder elsewhere that MapDrive had set keeps its files. The
// minimum depth of 1 spares the folder itself.
void ResetDrive(wchar_t letter) {
  const std::string folder = DriveHostFolder(letter);
  const std::string command = "ln -sfn " + ShellQuote(folder) + " " + ShellQuote(DosDevice(letter)) + " && mkdir -p " +
                              ShellQuote(folder) + " && find " + ShellQuote(folder) +
                              " -mindepth 1 -maxdepth 1 -exec rm -rf {} +";
  if (RunHost(command) != 0) throw std::runtime_error("cannot reset drive");
}

// Leaves the drive letter with a link to a path that doesn't exist. The drive's own folder isn't
// touched, so ReinsertMedium brings its files back.
void RemoveMedium(wchar_t letter) {
  const std::string nowhere = DriveHostFolder(letter) + "-no-medium";
  if (RunHost("rm -rf " + ShellQuote(nowhere) + " && ln -sfn " + ShellQuote(nowhere) + " " +
              ShellQuote(DosDevice(letter))) != 0)
    throw std::runtime_error("cannot remove medium");
}

void ReinsertMedium(wchar_t letter) {
  if (RunHost("ln -sfn " + ShellQuote(DriveHostFolder(letter)) + " " + ShellQuote(DosDevice(letter))) != 0)
    throw std::runtime_error("cannot reinsert medium");
}

ScratchFolder::ScratchFolder(std::wstring_view base) {
  static std::atomic<int> counter{0};
  path_ = std::wstring(base) + L"\\" + std::to_wstring(GetCurrentProcessId()) + L"-" + std::to_wstring(++counter) +
          L"\\";
  // Clears what an earlier process with the same id may have left.
  RemoveTree(path_);
  // path_ keeps its trailing backslash for appending names; EnsureFolder gets it without.
  EnsureFolder(path_.substr(0, path_.size() - 1));
}

ScratchFolder::~ScratchFolder() { RemoveTree(path_); }

void WriteFileBytes(std::wstring_view path, std::string_view bytes) {
  const std::wstring p(path);
  const size_t slash = p.rfind(L'\\');
  if (slash != std::wstring::npos) EnsureFolder(p.substr(0, slash));
  HANDLE file = CreateFileW(p.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) throw std::runtime_error("cannot create " + WideToUtf8(path));
  DWORD written = 0;
  const BOOL ok = WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
  // Closed before the result is checked, so a throw doesn't leak the handle.
  CloseHandle(file);
  if (!ok || written != bytes.size()) throw std::runtime_error("cannot write " + WideToUtf8(path));
}

// A file that can't be opened reads as empty, just like one without contents; RunHost relies on
// this to poll for its marker. The wide share mode tolerates other programs that have the file
// open for writing.
std::string ReadFileBytes(std::wstring_view path) {
  HANDLE file = CreateFileW(std::wstring(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                            nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return {};
  std::string data;
  char buffer[65536];
  DWORD read = 0;
  while (ReadFile(file, buffer, sizeof buffer, &read, nullptr) && read > 0) data.append(buffer, read);
  CloseHandle(file);
  return data;
}

// Works depth first, as RemoveDirectoryW takes only an empty folder. A missing path is no error,
// and failed deletions go unreported.
void RemoveTree(std::wstring_view path) {
  std::wstring dir(path);
  while (!dir.empty() && dir.back() == L'\\') dir.pop_back();
  const DWORD attributes = GetFileAttributesW(dir.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return;
  if (!(attributes & FILE_ATTRIBUTE_DIRECTORY) || (attributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
    // A link is removed itself, never followed.
    SetFileAttributesW(dir.c_str(), FILE_ATTRIBUTE_NORMAL);
    // DeleteFileW fails on a link to a folder, which RemoveDirectoryW then removes.
    if (!DeleteFileW(dir.c_str())) RemoveDirectoryW(dir.c_str());
    return;
  }
  WIN32_FIND_DATAW data;
  HANDLE find = FindFirstFileW((dir + L"\\*").c_str(), &data);
  if (find != INVALID_HANDLE_VALUE) {
    do {
      const std::wstring_view name = data.cFileName;
      if (name != L"." && name != L"..") RemoveTree(dir + L"\\" + std::wstring(name));
    } while (FindNextFileW(find, &data));
    // An open search keeps the folder in use, so it must end before the folder is removed.
    FindClose(find);
  }
  RemoveDirectoryW(dir.c_str());
}

// Changes only the last-write time: the null arguments leave creation and access time alone.
// FILE_FLAG_BACKUP_SEMANTICS lets CreateFileW open folders too, and the :: selects the Win32
// function instead of this one.
void SetFileTime(std::wstring_view path, const FILETIME& time) {
  HANDLE file = CreateFileW(std::wstring(path).c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE,
                            nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (file == INVALID_HANDLE_VALUE) throw std::runtime_error("cannot open " + WideToUtf8(path));
  ::SetFileTime(file, nullptr, nullptr, &time);
  CloseHandle(file);
}

// Seconds count from the FILETIME epoch, the start of 1601 in UTC, in ticks of 100 ns. 1000
// seconds are 10,000,000,000 ticks: high part 2, low part 1,410,065,408.
FILETIME FileTimeOfSeconds(long long seconds) {
  const unsigned long long ticks = static_cast<unsigned long long>(seconds) * 10'000'000ULL;
  return {static_cast<DWORD>(ticks), static_cast<DWORD>(ticks >> 32)};
}

void WriteFileAt(std::wstring_view path, std::string_view bytes, long long seconds) {
  WriteFileBytes(path, bytes);
  // Must come after the write, which sets the time to now.
  SetFileTime(path, FileTimeOfSeconds(seconds));
}

FILETIME GetFileWriteTime(std::wstring_view path) {
  WIN32_FILE_ATTRIBUTE_DATA data{};
  if (!GetFileAttributesExW(std::wstring(path).c_str(), GetFileExInfoStandard, &data))
    throw std::runtime_error("no such file " + WideToUtf8(path));
  return data.ftLastWriteTime;
}

// The size is in bytes and includes the terminating null, as REG_SZ requires: "ab" is stored as (2
// + 1) * 2 = 6 bytes.
void SetRegString(HKEY root, std::wstring_view key, std::wstring_view name, std::wstring_view value) {
  HKEY k;
  if (RegCreateKeyExW(root, std::wstring(key).c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &k, nullptr) != ERROR_SUCCESS)
    throw std::runtime_error("cannot create key " + WideToUtf8(key));
  const std::wstring n(name), v(value);
  RegSetValueExW(k, n.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(v.c_str()),
                 static_cast<DWORD>((v.size() + 1) * sizeof(wchar_t)));
  RegCloseKey(k);
}

void SetRegBinary(HKEY root, std::wstring_view key, std::wstring_view name, std::string_view bytes) {
  HKEY k;
  if (RegCreateKeyExW(root, std::wstring(key).c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &k, nullptr) != ERROR_SUCCESS)
    throw std::runtime_error("cannot create key " + WideToUtf8(key));
  const std::wstring n(name);
  RegSetValueExW(k, n.c_str(), 0, REG_BINARY, reinterpret_cast<const BYTE*>(bytes.data()),
                 static_cast<DWORD>(bytes.size()));
  RegCloseKey(k);
}

// A missing key or value is not an error, so tests can clear values that were never set.
void DeleteRegValue(HKEY root, std::wstring_view key, std::wstring_view name) {
  HKEY k;
  if (RegOpenKeyExW(root, std::wstring(key).c_str(), 0, KEY_WRITE, &k) != ERROR_SUCCESS) return;
  RegDeleteValueW(k, std::wstring(name).c_str());
  RegCloseKey(k);
}

void DeleteRegKey(HKEY root, std::wstring_view key) { RegDeleteTreeW(root, std::wstring(key).c_str()); }

// No value deletes the entry, while an empty string is stored as an empty value.
void SetMakerValue(std::wstring_view name, std::optional<std::wstring_view> value) {
  constexpr wchar_t kMakerKey[] = L"Software\\Quorvane Inc.\\karumoa";
  if (value) SetRegString(HKEY_CURRENT_USER, kMakerKey, name, *value);
  else DeleteRegValue(HKEY_CURRENT_USER, kMakerKey, name);
}

ChildProcess::~ChildProcess() { Kill(); }

// Ends an earlier child first, so the object owns at most one process; after a failed start it
// owns none.
bool ChildProcess::Start(std::wstring_view commandLine, std::wstring_view folder) {
  Kill();
  // CreateProcessW may write into the command line, so it needs a modifiable copy.
  std::wstring command(commandLine);
  const std::wstring dir(folder);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, dir.empty() ? nullptr : dir.c_str(),
                      &startup, &process))
    return false;
  CloseHandle(process.hThread);
  process_ = process.hProcess;
  id_ = process.dwProcessId;
  return true;
}

// Gives nothing both without a child and on a time-out. After a time-out the child stays owned, so
// Wait can be called again.
std::optional<DWORD> ChildProcess::Wait(DWORD timeoutMs) {
  if (!process_) return std::nullopt;
  if (WaitForSingleObject(process_, timeoutMs) != WAIT_OBJECT_0) return std::nullopt;
  DWORD code = 0;
  GetExitCodeProcess(process_, &code);
  return code;
}

// TerminateProcess returns before the process is gone, hence the wait of up to 5 seconds. Clearing
// process_ makes a further call, such as the destructor's, do nothing.
void ChildProcess::Kill() {
  if (!process_) return;
  if (WaitForSingleObject(process_, 0) != WAIT_OBJECT_0) {
    TerminateProcess(process_, 255);
    WaitForSingleObject(process_, 5000);
  }
  CloseHandle(process_);
  process_ = nullptr;
  id_ = 0;
}

// If the time-out passes, the destructor of child ends the program on return.
std::optional<DWORD> RunProgram(std::wstring_view commandLine, DWORD timeoutMs) {
  ChildProcess child;
  if (!child.Start(commandLine)) return std::nullopt;
  return child.Wait(timeoutMs);
}

void KillProcesses(std::wstring_view exe) {
  HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  if (snapshot == INVALID_HANDLE_VALUE) return;
  PROCESSENTRY32W entry{};
  // Process32FirstW fails unless dwSize is set.
  entry.dwSize = sizeof entry;
  for (BOOL more = Process32FirstW(snapshot, &entry); more; more = Process32NextW(snapshot, &entry)) {
    if (lstrcmpiW(entry.szExeFile, std::wstring(exe).c_str()) != 0) continue;
    // SYNCHRONIZE is needed for the wait below. A process that can't be opened is skipped.
    if (HANDLE process = OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, entry.th32ProcessID)) {
      TerminateProcess(process, 255);
      WaitForSingleObject(process, 5000);
      CloseHandle(process);
    }
  }
  CloseHandle(snapshot);
}

std::vector<DWORD> ProcessIds(std::wstring_view exe) {
  std::vector<DWORD> ids;
  HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  if (snapshot == INVALID_HANDLE_VALUE) return ids;
  PROCESSENTRY32W entry{};
  entry.dwSize = sizeof entry;
  for (BOOL more = Process32FirstW(snapshot, &entry); more; more = Process32NextW(snapshot, &entry))
    if (lstrcmpiW(entry.szExeFile, std::wstring(exe).c_str()) == 0) ids.push_back(entry.th32ProcessID);
  CloseHandle(snapshot);
  return ids;
}

std::vector<std::wstring> ChildProcessNames(DWORD processId) {
  std::vector<std::wstring> names;
  HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  if (snapshot == INVALID_HANDLE_VALUE) return names;
  PROCESSENTRY32W entry{};
  entry.dwSize = sizeof entry;
  // Finds direct children only; the second test leaves out a process listed as its own parent.
  for (BOOL more = Process32FirstW(snapshot, &entry); more; more = Process32NextW(snapshot, &entry))
    if (entry.th32ParentProcessID == processId && entry.th32ProcessID != processId) names.push_back(entry.szExeFile);
  CloseHandle(snapshot);
  return names;
}

// Read from the process's own block of start parameters.
std::wstring ProcessCommandLine(DWORD processId) {
  HANDLE process = OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, processId);
  if (!process) return {};
  std::wstring commandLine;
  PROCESS_BASIC_INFORMATION basic{};
  PEB peb{};
  RTL_USER_PROCESS_PARAMETERS parameters{};
  // Each read gives the address for the next: basic information leads to the PEB, the PEB to the
  // parameters, and those to the text. All are addresses in the other process, so they can't be
  // followed directly.
  if (NtQueryInformationProcess(process, ProcessBasicInformation, &basic, sizeof basic, nullptr) == 0 &&
      ReadProcessMemory(process, basic.PebBaseAddress, &peb, sizeof peb, nullptr) &&
      ReadProcessMemory(process, peb.ProcessParameters, &parameters, sizeof parameters, nullptr)) {
    // Length counts bytes without a terminator: 20 bytes make 10 characters.
    commandLine.resize(parameters.CommandLine.Length / sizeof(wchar_t));
    if (!ReadProcessMemory(process, parameters.CommandLine.Buffer, commandLine.data(), parameters.CommandLine.Length,
                           nullptr))
      commandLine.clear();
  }
  CloseHandle(process);
  return commandLine;
}

namespace {
// Carries the criteria into MatchWindow and the result back out. An empty cls or title, or a
// processId of 0, matches any window; found stays null without a match.
struct WindowQuery {
  std::wstring cls, title;
  DWORD processId;
  bool visibleOnly = false;
  HWND found = nullptr;
};

// Returning FALSE ends the enumeration at the first match. The title is compared only once the
// class fits, as WindowText sends a message that may take up to two seconds.
BOOL CALLBACK MatchWindow(HWND wnd, LPARAM param) {
  auto* query = reinterpret_cast<WindowQuery*>(param);
  wchar_t cls[256] = {};
  GetClassNameW(wnd, cls, 256);
  DWORD pid = 0;
  GetWindowThreadProcessId(wnd, &pid);
  if ((query->cls.empty() || query->cls == cls) && (query->title.empty() || query->title == WindowText(wnd)) &&
      (query->processId == 0 || query->processId == pid) && (!query->visibleOnly || IsWindowVisible(wnd))) {
    query->found = wnd;
    return FALSE;
  }
  return TRUE;
}
}  // namespace

// Hidden windows count too, unlike in WaitForDialog.
HWND FindTopWindow(std::wstring_view cls, std::wstring_view title, DWORD processId) {
  WindowQuery query{std::wstring(cls), std::wstring(title), processId};
  EnumWindows(MatchWindow, reinterpret_cast<LPARAM>(&query));
  return query.found;
}

HWND WaitForWindow(std::wstring_view cls, std::wstring_view title, DWORD timeoutMs, DWORD processId) {
  HWND found = nullptr;
  WaitUntil(timeoutMs, [&] { return (found = FindTopWindow(cls, title, processId)) != nullptr; });
  return found;
}

HWND WaitForDialog(std::wstring_view title, DWORD timeoutMs, DWORD processId) {
  // #32770 is the system's window class for dialogs.
  WindowQuery query{L"#32770", std::wstring(title), processId, true};
  WaitUntil(timeoutMs, [&] {
    EnumWindows(MatchWindow, reinterpret_cast<LPARAM>(&query));
    return query.found != nullptr;
  });
  return query.found;
}

// EnumChildWindows visits nested descendants as well, not just direct children.
HWND FindChildWindow(HWND parent, std::wstring_view cls, std::wstring_view text) {
  WindowQuery query{std::wstring(cls), std::wstring(text), 0};
  EnumChildWindows(parent, MatchWindow, reinterpret_cast<LPARAM>(&query));
  return query.found;
}

std::wstring WindowText(HWND wnd) {
  // WM_GETTEXT with a time-out, so a hung window never blocks the test.
  wchar_t text[1024] = {};
  // Stays 0 if the message times out, so a hung window reads as empty text.
  DWORD_PTR result = 0;
  SendMessageTimeoutW(wnd, WM_GETTEXT, 1024, reinterpret_cast<LPARAM>(text), SMTO_ABORTIFHUNG, 2000, &result);
  // Only the characters the window says it copied: an empty status bar leaves the buffer unterminated.
  return std::wstring(text, wcsnlen(text, result < 1024 ? result : 1023));
}

// An empty result can also mean that the process couldn't be opened. The layout of LVITEMW depends
// on the pointer size, so the test and the list's process need the same bitness.
std::vector<std::vector<std::wstring>> ListViewRows(HWND list) {
  // The control copies the texts into memory of its own process, so the item
  // and the text buffer live there.
  std::vector<std::vector<std::wstring>> rows;
  DWORD processId = 0;
  GetWindowThreadProcessId(list, &processId);
  const HANDLE process = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, processId);
  if (!process) return rows;
  constexpr int kTextMax = 1024;
  const SIZE_T size = sizeof(LVITEMW) + kTextMax * sizeof(wchar_t);
  auto* remote = static_cast<BYTE*>(VirtualAllocEx(process, nullptr, size, MEM_COMMIT, PAGE_READWRITE));
  if (remote) {
    const HWND header = reinterpret_cast<HWND>(SendMessageW(list, LVM_GETHEADER, 0, 0));
    // A list without a header is read as one column.
    const int columns = header ? static_cast<int>(SendMessageW(header, HDM_GETITEMCOUNT, 0, 0)) : 1;
    const int count = static_cast<int>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
    auto* remoteText = reinterpret_cast<wchar_t*>(remote + sizeof(LVITEMW));
    for (int row = 0; row < count; ++row) {
      std::vector<std::wstring> cells;
      for (int column = 0; column < columns; ++column) {
        LVITEMW item{};
        item.iSubItem = column;
        // An address in the list's process, just behind the LVITEMW in the same block.
        item.pszText = remoteText;
        item.cchTextMax = kTextMax;
        wchar_t text[kTextMax] = {};
        SIZE_T done = 0;
        WriteProcessMemory(process, remote, &item, sizeof item, &done);
        const auto length = SendMessageW(list, LVM_GETITEMTEXTW, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(remote));
        ReadProcessMemory(process, remoteText, text, sizeof text, &done);
        // The length is capped at 1023 to stay within the local buffer.
        cells.emplace_back(text, static_cast<size_t>(length < kTextMax ? length : kTextMax - 1));
      }
      rows.push_back(std::move(cells));
    }
    VirtualFreeEx(process, remote, 0, MEM_RELEASE);
  }
  CloseHandle(process);
  return rows;
}

// Tries the condition before looking at the clock, so it runs at least once even with a time-out
// of 0, and once more after the last sleep. Pumping messages between tries keeps windows of the
// calling thread responsive.
bool WaitUntil(DWORD timeoutMs, const std::function<bool()>& condition) {
  const ULONGLONG deadline = GetTickCount64() + timeoutMs;
  for (;;) {
    if (condition()) return true;
    if (GetTickCount64() >= deadline) return false;
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
    Sleep(20);
  }
}

// Captures the whole screen into the output folder. A time-out also gives false, as RunHost then
// returns -1.
bool TakeScreenshot(std::wstring_view name) {
  const std::string target = WindowsToHost(OutputFolder()) + "/" + WideToUtf8(name) + ".png";
  return RunHost("import -window root " + ShellQuote(target)) == 0;
}

}  // namespace Harness
