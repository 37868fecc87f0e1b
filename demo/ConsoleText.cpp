#include "ConsoleText.h"

#include <windows.h>

#include <cstdio>

void Print(const std::wstring& text) {
  const int length = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, nullptr, 0, nullptr, nullptr);
  std::string utf8(static_cast<size_t>(length), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, utf8.data(), length, nullptr, nullptr);
  utf8.pop_back();
  std::printf("%s\n", utf8.c_str());
  std::fflush(stdout);
}
