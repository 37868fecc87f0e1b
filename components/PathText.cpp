#include "PathText.h"

namespace {
constexpr std::wstring_view kSeparators = L"\\:";
}  // namespace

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
  const size_t pos = path.find_last_of(kSeparators);
  return pos == std::wstring_view::npos ? std::wstring() : std::wstring(path.substr(0, pos + 1));
}

std::wstring ExtractFileName(std::wstring_view path) {
  const size_t pos = path.find_last_of(kSeparators);
  return std::wstring(pos == std::wstring_view::npos ? path : path.substr(pos + 1));
}

std::wstring ChangeFileExt(std::wstring_view path, std::wstring_view ext) {
  const size_t nameStart = path.find_last_of(kSeparators);
  const size_t dot = path.find_last_of(L'.');
  const bool hasExt = dot != std::wstring_view::npos && (nameStart == std::wstring_view::npos || dot > nameStart);
  std::wstring out(hasExt ? path.substr(0, dot) : path);
  out += ext;
  return out;
}

std::wstring LastComponent(std::wstring_view path) {
  const size_t slash = path.rfind(L'\\');
  return std::wstring(slash == std::wstring_view::npos ? path : path.substr(slash + 1));
}

bool IsRootedPath(std::wstring_view path) {
  const bool letter = !path.empty() && ((path[0] >= L'A' && path[0] <= L'Z') || (path[0] >= L'a' && path[0] <= L'z'));
  const bool driveRoot = letter && path.size() >= 3 && path[1] == L':' && path[2] == L'\\';
  const bool share = path.size() > 2 && path[0] == L'\\' && path[1] == L'\\' && path[2] != L'\\';
  return driveRoot || share;
}
