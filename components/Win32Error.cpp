/*
 * Builds the exception text from context and code, as in "cannot open (error 5)", and keeps the
 * number for Code().
 */
#include "Win32Error.h"

#include <windows.h>

Win32Error::Win32Error(const std::string& what, unsigned long code)
    : std::runtime_error(what + " (error " + std::to_string(code) + ")"), code_(code) {}

void ThrowLastError(const std::string& what) { throw Win32Error(what, GetLastError()); }
