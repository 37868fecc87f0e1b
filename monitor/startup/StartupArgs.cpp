/*
 * Tests the arguments for the start modes and turns "/W" into a number of pauses. ParseDecimal
 * does the strict number check for it.
 */
#include "StartupArgs.h"

#include <climits>

#include "ProgramNames.h"
#include "Text.h"

namespace {

constexpr int kDefaultWaitSeconds = 10;

// A whole decimal number with an optional sign; false for anything else and
// for numbers outside the range of int.
bool ParseDecimal(const std::wstring& text, int& value) {
  size_t pos = 0;
  bool negative = false;
  if (pos < text.size() && (text[pos] == L'+' || text[pos] == L'-')) negative = text[pos++] == L'-';
  if (pos == text.size()) return false;
  long long number = 0;
  for (; pos < text.size(); ++pos) {
    if (text[pos] < L'0' || text[pos] > L'9') return false;
    number = number * 10 + (text[pos] - L'0');
    // Checked after each digit, so number cannot overflow. 2147483648 passes here because
    // "-2147483648" is valid; without the minus sign the range check below rejects it.
    if (number > static_cast<long long>(INT_MAX) + 1) return false;
  }
  if (negative) number = -number;
  if (number < INT_MIN || number > INT_MAX) return false;
  value = static_cast<int>(number);
  return true;
}

}  // namespace

bool IsSetupStart(const ArgumentList& args) { return args.size() == 1 && UpperCase(args[0]) == kSetupArgument; }

bool IsSilentStart(const ArgumentList& args) {
  for (const std::wstring& arg : args)
    if (UpperCase(arg) == L"/S") return true;
  return false;
}

int StartupPauseCount(const ArgumentList& args) {
  for (const std::wstring& arg : args) {
    if (arg.size() < 2 || UpperCase(arg.substr(0, 2)) != L"/W") continue;
    int n = kDefaultWaitSeconds;
    const size_t colon = arg.find(L':');
    if (colon != std::wstring::npos && !ParseDecimal(Trim(arg.substr(colon + 1)), n)) n = kDefaultWaitSeconds;
    if (n == 0) n = kDefaultWaitSeconds;
    // "/W:5" gives 6, "/W" and "/W:0" give 11, "/W:-3" gives 0. Only the first two characters are
    // compared, so "/WAIT:3" counts too and gives 4.
    return n < 0 ? 0 : n + 1;
  }
  return 0;
}
