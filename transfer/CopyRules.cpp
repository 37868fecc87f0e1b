#include "CopyRules.h"

#include <climits>

#include "Text.h"

namespace {
constexpr ULONGLONG kTwoSeconds = 20000000;  // in 100-nanosecond units

ULONGLONG Ticks(const FILETIME& time) { return (static_cast<ULONGLONG>(time.dwHighDateTime) << 32) | time.dwLowDateTime; }
}  // namespace

// "FAT", "FAT12", "FAT16", "FAT32"; exFAT keeps 10 ms.
TimeStep TimeStepOf(std::wstring_view fileSystemName) {
  return SameText(fileSystemName.substr(0, 3), L"FAT") ? TimeStep::TwoSeconds : TimeStep::Exact;
}

bool SameWriteTime(const FILETIME& source, const FILETIME& backup, TimeStep step) {
  const ULONGLONG a = Ticks(source), b = Ticks(backup);
  if (step == TimeStep::Exact) return a == b;
  return (a > b ? a - b : b - a) < kTwoSeconds;
}

bool NeedsSmallFileWarning(int sourceSize, int targetSize) {
  return targetSize > sourceSize && targetSize / 2 > sourceSize;
}

int WarningSize(ULONGLONG size) { return size >= INT_MAX ? INT_MAX : static_cast<int>(size); }

std::wstring MaskText(const StringList& masks) {
  std::wstring text;
  for (const std::wstring& mask : masks) text += mask + L"\r\n";
  return text;
}
