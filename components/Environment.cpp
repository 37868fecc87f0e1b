/*
 * Reads environment text by calling the system again with a larger buffer until the result fits; a
 * loop, since a value may grow between two calls.
 */
#include "Environment.h"

#include <windows.h>

std::wstring EnvironmentValue(std::wstring_view name) {
  const std::wstring key(name);
  if (key.empty()) return {};
  std::wstring value(256, L'\0');
  for (;;) {
    const DWORD length = GetEnvironmentVariableW(key.c_str(), value.data(), static_cast<DWORD>(value.size()));
    if (length == 0) return {};
    // On success the length leaves out the terminating zero, so a result equal to the buffer size
    // cannot mean success.
    if (length < value.size()) {
      value.resize(length);
      return value;
    }
    value.resize(length);  // the size asked for, terminating zero included
  }
}

std::wstring ExpandEnvironment(std::wstring_view text) {
  const std::wstring source(text);
  std::wstring out(source.size() + 1, L'\0');
  for (;;) {
    const DWORD needed = ExpandEnvironmentStringsW(source.c_str(), out.data(), static_cast<DWORD>(out.size()));
    // A failed expansion gives back the text unchanged.
    if (needed == 0) return source;
    if (needed <= out.size()) {
      out.resize(needed - 1);  // the count includes the terminating zero
      return out;
    }
    out.resize(needed);
  }
}
