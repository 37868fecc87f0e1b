/*
 * Splits off the sign and scales the unsigned magnitude by 1024 until three significant digits are
 * enough to show it.
 */
#include "SizeFormat.h"

#include <cstdio>

namespace {
std::wstring FormatMagnitude(unsigned long long bytes) {
  if (bytes < 1024) return std::to_wstring(bytes) + L" バイト";
  static constexpr const wchar_t* kUnits[] = {L"KB", L"MB", L"GB", L"TB", L"PB", L"EB"};
  double value = static_cast<double>(bytes) / 1024.0;
  int unit = 0;
  // Stopping at 999.5 rather than 1024 keeps %.0f from printing four digits: 1000 KB becomes 0.98
  // MB.
  while (value >= 999.5 && unit < 5) {
    value /= 1024.0;
    ++unit;
  }
  wchar_t text[32];
  if (value < 9.995) swprintf(text, 32, L"%.2f %ls", value, kUnits[unit]);
  else if (value < 99.95) swprintf(text, 32, L"%.1f %ls", value, kUnits[unit]);
  else swprintf(text, 32, L"%.0f %ls", value, kUnits[unit]);
  return text;
}
}  // namespace

std::wstring SizeFormat(long long bytes) {
  if (bytes >= 0) return FormatMagnitude(static_cast<unsigned long long>(bytes));
  // Negating as unsigned stays defined even for the lowest long long.
  return L"-" + FormatMagnitude(0ULL - static_cast<unsigned long long>(bytes));
}
