/*
 * Converts text between UTF-16 and the system's ANSI code page, measuring the result with one call
 * and filling it with a second.
 */
#include "AnsiText.h"

#include <windows.h>

std::wstring FromAnsi(std::string_view ansi) {
  // The API rejects a length of zero, so empty text returns early.
  if (ansi.empty()) return {};
  const int len = MultiByteToWideChar(CP_ACP, 0, ansi.data(), static_cast<int>(ansi.size()), nullptr, 0);
  std::wstring out(static_cast<size_t>(len), L'\0');
  MultiByteToWideChar(CP_ACP, 0, ansi.data(), static_cast<int>(ansi.size()), out.data(), len);
  return out;
}

std::string ToAnsi(std::wstring_view wide) {
  if (wide.empty()) return {};
  const int len = WideCharToMultiByte(CP_ACP, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<size_t>(len), '\0');
  WideCharToMultiByte(CP_ACP, 0, wide.data(), static_cast<int>(wide.size()), out.data(), len, nullptr, nullptr);
  return out;
}

bool IsAnsiRepresentable(std::wstring_view wide) {
  if (wide.empty()) return true;
  BOOL usedDefault = FALSE;
  // Without this flag, a character swapped for a look-alike would count as representable; ToAnsi
  // does allow such swaps.
  WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide.data(), static_cast<int>(wide.size()), nullptr, 0, nullptr,
                      &usedDefault);
  return !usedDefault;
}
