/*
 * Tags text for the log; the exception overload forwards to the text one.
 */
#include "MainLog.h"

#include <string>

#include "AnsiText.h"
#include "KarumoaCommon.h"

void LogMain(std::wstring_view text) noexcept {
  // An allocation failure escaping noexcept would end the process.
  try {
    WriteLogQuietly(L"Main:" + std::wstring(text));
  } catch (...) {
  }
}

void LogMain(const std::exception& error) noexcept {
  try {
    LogMain(FromAnsi(error.what()));
  } catch (...) {
  }
}
