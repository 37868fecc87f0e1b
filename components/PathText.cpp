/*
 * Splits, joins and compares Windows paths purely as strings. ExtractFilePath and ExtractFileName
 * cut at the same separator, so their results joined give the whole path again. IsWithinFolder
 * relies on ExcludeTrailingBackslash to bring both sides to one form before it compares them.
 */
#include "PathText.h"

#include "Text.h"

namespace {
constexpr std::wstring_view kSeparators = L"\\:";
}  // namespace

std::wstring IncludeTrailingBackslash(std::wstring_view path) {
  std::wstring out(path);
  // An empty path becomes a lone backslash.
  if (out.empty() || out.back() != L'\\') out += L'\\';
  return out;
}

std::wstring ExcludeTrailingBackslash(std::wstring_view path) {
  std::wstring out(path);
  // Removes one backslash at most; a drive root such as "D:\" becomes "D:".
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
  // A dot before the last separator belongs to a folder: in "C:\v1.2\readme" the dot is at 5 and
  // the separator at 7, so ext is appended and nothing is cut.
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
  // The "\\?\" form passes this test too, since its third character is not a backslash.
  const bool share = path.size() > 2 && path[0] == L'\\' && path[1] == L'\\' && path[2] != L'\\';
  return driveRoot || share;
}

bool IsWithinFolder(std::wstring_view path, std::wstring_view folder) {
  const std::wstring inner = ExcludeTrailingBackslash(path);
  const std::wstring outer = ExcludeTrailingBackslash(folder);
  if (outer.empty() || inner.size() < outer.size()) return false;
  // The character after the common length must be a backslash. For folder "D:\", stripped to "D:",
  // that is index 2 of "D:\Work".
  if (inner.size() > outer.size() && inner[outer.size()] != L'\\') return false;
  return SameText(std::wstring_view(inner).substr(0, outer.size()), outer);
}

std::wstring ExtendedLengthPath(std::wstring_view path) {
  constexpr std::wstring_view kPrefix = L"\\\\?\\";
  // Short paths stay as they are, so the system still tidies them ("/", ".").
  // 248: a folder's path must leave room for an 8.3 name below it.
  constexpr size_t kLongFrom = 248;
  // The prefix test must come before the share test below, as a prefixed path also begins with two
  // backslashes.
  if (path.size() < kLongFrom || path.rfind(kPrefix, 0) == 0) return std::wstring(path);
  if (path.size() >= 3 && path[1] == L':' && path[2] == L'\\') return std::wstring(kPrefix) + std::wstring(path);
  // substr(1) drops one of the two leading backslashes: "\\server\share" becomes
  // "\\?\UNC\server\share".
  if (path.size() > 2 && path.rfind(L"\\\\", 0) == 0) return std::wstring(kPrefix) + L"UNC" + std::wstring(path.substr(1));
  return std::wstring(path);
}
