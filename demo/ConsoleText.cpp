/*
 * Turns wide text into UTF-8 lines on standard output and file times into readable local time.
 */
#include "ConsoleText.h"

#include <windows.h>

#include <cstdio>
#include <cwchar>

void Print(const std::wstring& text) {
  // With -1 as the length the count includes the ending zero, which pop_back removes again after
  // the conversion.
  const int length = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, nullptr, 0, nullptr, nullptr);
  std::string utf8(static_cast<size_t>(length), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, utf8.data(), length, nullptr, nullptr);
  utf8.pop_back();
  std::printf("%s\n", utf8.c_str());
  // Shows each line at once even when the output goes to a pipe or file.
  std::fflush(stdout);
}

std::wstring LocalTimeText(const FILETIME& time) {
  SYSTEMTIME utc{}, local{};
  if (!FileTimeToSystemTime(&time, &utc) || !SystemTimeToTzSpecificLocalTime(nullptr, &utc, &local)) return L"?";
  wchar_t text[40] = {};
  swprintf(text, 40, L"%04u/%02u/%02u %02u:%02u:%02u.%03u", local.wYear, local.wMonth, local.wDay, local.wHour,
           local.wMinute, local.wSecond, local.wMilliseconds);
  return text;
}
