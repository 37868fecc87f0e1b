/*
 * Reports the processor load measured by the wrapped SystemProcessorLoad. With the test hooks
 * compiled in, Percent looks for an override first and falls through to the measurement when the
 * key, the value or its parsing fails.
 */
#include "MachineLoad.h"

#include <windows.h>

#include "RegKey.h"
#include "RegistryNames.h"

#ifdef KARUMOA_TEST_HOOKS
namespace {
constexpr wchar_t kOverrideValue[] = L"CPULoad";
}  // namespace
#endif

std::optional<int> ParseLoadOverride(std::wstring_view text) {
  // Three digits at most keep the value below 1000, so it cannot overflow; "080" gives 80, "101"
  // fails the range test.
  if (text.empty() || text.size() > 3) return std::nullopt;
  int value = 0;
  for (wchar_t c : text) {
    if (c < L'0' || c > L'9') return std::nullopt;
    value = value * 10 + (c - L'0');
  }
  if (value > 100) return std::nullopt;
  return value;
}

MachineLoad::MachineLoad(SystemProcessorLoad::TimesSource source) : system_(std::move(source)) {}

int MachineLoad::Percent() {
#ifdef KARUMOA_TEST_HOOKS
  RegKey key;
  if (key.Open(HKEY_CURRENT_USER, kProductKey)) {
    if (const auto text = key.ReadString(kOverrideValue))
      if (const auto load = ParseLoadOverride(*text)) return *load;
  }
#endif
  return system_.Percent();
}
