#include "AnsiText.h"

#include <windows.h>

std::wstring FromAnsi(std::string_view ansi) {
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
  WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide.data(), static_cast<int>(wide.size()), nullptr, 0, nullptr,
                      &usedDefault);
  return !usedDefault;
}

std::wstring UpperCase(std::wstring_view text) {
  std::wstring out(text);
  if (!out.empty()) CharUpperBuffW(out.data(), static_cast<DWORD>(out.size()));
  return out;
}

bool SameText(std::wstring_view a, std::wstring_view b) {
  return a.size() == b.size() && UpperCase(a) == UpperCase(b);
}

std::wstring Trim(std::wstring_view text) {
  size_t begin = 0;
  size_t end = text.size();
  while (begin < end && text[begin] <= L' ') ++begin;
  while (end > begin && text[end - 1] <= L' ') --end;
  return std::wstring(text.substr(begin, end - begin));
}

std::wstring IncludeTrailingBackslash(std::wstring_view path) {
  std::wstring out(path);
  if (out.empty() || out.back() != L'\\') out += L'\\';
  return out;
}

std::wstring ExcludeTrailingBackslash(std::wstring_view path) {
  std::wstring out(path);
  if (!out.empty() && out.back() == L'\\') out.pop_back();
  return out;
}

std::wstring ExtractFilePath(std::wstring_view path) {
  const size_t pos = path.find_last_of(L"\\:");
  return pos == std::wstring_view::npos ? std::wstring() : std::wstring(path.substr(0, pos + 1));
}

std::wstring ExtractFileName(std::wstring_view path) {
  const size_t pos = path.find_last_of(L"\\:");
  return std::wstring(pos == std::wstring_view::npos ? path : path.substr(pos + 1));
}

std::wstring ChangeFileExt(std::wstring_view path, std::wstring_view ext) {
  const size_t nameStart = path.find_last_of(L"\\:");
  const size_t dot = path.find_last_of(L'.');
  const bool hasExt = dot != std::wstring_view::npos && (nameStart == std::wstring_view::npos || dot > nameStart);
  std::wstring out(hasExt ? path.substr(0, dot) : path);
  out += ext;
  return out;
}
