#pragma once
// Starting another program and waiting for its end: the suite's one way of
// doing either. How the time passes while it waits is the caller's, passed
// in, so a window program keeps answering (ui/ lets its messages run).
#include <windows.h>

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "ScopedHandle.h"

// Starts program (a full path) with arguments in folder, with
// CreateProcessW: the program runs with this process's rights (the child of
// an elevated program is elevated too) and never brings up a prompt; a
// program whose manifest asks for more rights than this process has is
// refused (ERROR_ELEVATION_REQUIRED) and must be started through the shell.
// Its process handle; empty when it could not be started (GetLastError).
ScopedHandle StartProgram(const std::wstring& program, std::wstring_view arguments, const std::wstring& folder);

// Waits for the process to end. While it runs, pause() passes a little time
// and answers whether to go on waiting. The exit code; nothing when the wait
// was given up (the process goes on by itself) or the code cannot be read.
std::optional<DWORD> WaitForExit(HANDLE process, const std::function<bool()>& pause);

// StartProgram, then WaitForExit; nothing also when the program could not be started.
std::optional<DWORD> RunAndWait(const std::wstring& program, std::wstring_view arguments, const std::wstring& folder,
                                const std::function<bool()>& pause);
