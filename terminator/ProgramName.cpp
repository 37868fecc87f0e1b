/*
 * Matches a program name against a path, folding ASCII case by hand so that the locale has no
 * influence.
 */
#include "ProgramName.h"

std::wstring AsciiUpperCase(std::wstring_view text) {
  std::wstring out(text);
  for (wchar_t& c : out)
    if (c >= L'a' && c <= L'z') c = static_cast<wchar_t>(c - L'a' + L'A');
  return out;
}

bool NamesProgram(std::wstring_view name, std::wstring_view programPath) {
  const std::wstring wanted = AsciiUpperCase(name);
  const std::wstring path = AsciiUpperCase(programPath);
  // The colon covers drive-relative paths: "C:a.exe" yields the file name "A.EXE".
  const size_t slash = path.find_last_of(L"\\/:");
  const std::wstring_view fileName =
      slash == std::wstring::npos ? std::wstring_view(path) : std::wstring_view(path).substr(slash + 1);
  return wanted == fileName || wanted == path;
}
