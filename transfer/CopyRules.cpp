/*
 * Settles the copying's small questions by plain calculation, without touching a file.
 */
#include "CopyRules.h"

#include <climits>
#include <stdexcept>

WalkMode WalkModeOf(ProtectedKind kind) {
  switch (kind) {
    case ProtectedKind::MyDocuments:
    case ProtectedKind::DriveFolders: return WalkMode::Masks;
    case ProtectedKind::Favorites:
    case ProtectedKind::History:
    case ProtectedKind::Cookies: return WalkMode::AllFiles;
    case ProtectedKind::MailStore: return WalkMode::NamedFiles;
    default: throw std::invalid_argument("no tree to walk for this kind");
  }
}

// Halves the target because doubling the source could overflow. For a source of 100, a target of
// 201 gives no warning, 202 does.
bool NeedsSmallFileWarning(int sourceSize, int targetSize) {
  return targetSize > sourceSize && targetSize / 2 > sourceSize;
}

int WarningSize(unsigned long long size) { return size >= INT_MAX ? INT_MAX : static_cast<int>(size); }

void BlockSize::Adapt(std::chrono::microseconds step) {
  // Steps from 2000 to 5000 µs change nothing; five doublings lead exactly from minimum to
  // maximum.
  if (step < kFastStep && bytes_ < kMaxBytes) bytes_ *= 2;
  else if (step > kSlowStep && bytes_ > kMinBytes) bytes_ /= 2;
}

std::wstring MaskText(const StringList& masks) {
  std::wstring text;
  for (const std::wstring& mask : masks) text += mask + L"\r\n";
  return text;
}
