#include "CopyRules.h"

namespace {

bool ToFileDateTime(const FILETIME& time, WORD& date, WORD& clock) {
  FILETIME local;
  return FileTimeToLocalFileTime(&time, &local) && FileTimeToDosDateTime(&local, &date, &clock);
}

}  // namespace

bool SameFileDateTime(const FILETIME& a, const FILETIME& b) {
  WORD dateA, timeA, dateB, timeB;
  if (ToFileDateTime(a, dateA, timeA) && ToFileDateTime(b, dateB, timeB)) return dateA == dateB && timeA == timeB;
  return CompareFileTime(&a, &b) == 0;
}

bool NeedsSmallFileWarning(int sourceSize, int targetSize) {
  return targetSize > sourceSize && targetSize / 2 > sourceSize;
}

std::wstring MaskText(const StringList& masks) {
  std::wstring text;
  for (const std::wstring& mask : masks) text += mask + L"\r\n";
  return text;
}
