/*
 * Derives the per-user base name for files from an override or the Windows user name, passing both
 * through SafeFileName.
 */
#include "IniName.h"

#include <windows.h>

#include "AnsiText.h"
#include "MakerRegistry.h"
#include "Text.h"

std::wstring SafeFileName(std::wstring_view name) {
  std::wstring out;
  for (wchar_t c : name) {
    // Surrogate halves are refused one by one, so a character outside the basic plane becomes two
    // underscores.
    const bool invalid = c < L' ' || std::wstring_view(L"\\/:*?\"<>|").find(c) != std::wstring_view::npos ||
                         !IsAnsiRepresentable(std::wstring_view(&c, 1)) || (c >= 0xD800 && c <= 0xDFFF);
    out += invalid ? L'_' : c;
  }
  // The cut comes before the trimming because it can leave a dot or blank at the new end.
  if (out.size() > 64) out.resize(64);
  while (!out.empty() && (out.back() == L'.' || out.back() == L' ')) out.pop_back();
  while (!out.empty() && out.front() == L' ') out.erase(0, 1);
  if (out.empty()) return L"user";
  // Windows reserves device names even with an extension: "con.txt" has the stem "CON" and becomes
  // "_con.txt".
  const std::wstring stem = UpperCase(out.substr(0, out.find(L'.')));
  static constexpr const wchar_t* kDevices[] = {L"CON",  L"PRN",  L"AUX",  L"NUL",  L"COM1", L"COM2", L"COM3",
                                                L"COM4", L"COM5", L"COM6", L"COM7", L"COM8", L"COM9", L"LPT1",
                                                L"LPT2", L"LPT3", L"LPT4", L"LPT5", L"LPT6", L"LPT7", L"LPT8",
                                                L"LPT9", L"CLOCK$"};
  for (const wchar_t* device : kDevices)
    if (stem == device) return L"_" + out;
  return out;
}

std::wstring IniBaseName() {
  if (auto overridden = ReadMakerValue(L"INIFName"); overridden && !overridden->empty())
    return SafeFileName(*overridden);
  wchar_t user[257] = {};
  // 256 characters, the longest user name, plus the terminator.
  DWORD len = 257;
  return SafeFileName(GetUserNameW(user, &len) ? std::wstring(user) : std::wstring());
}
