/*
 * Expands the variables by a scan from left to right and strips the quotes afterwards, so quotes
 * brought in by a variable's value go too.
 */
#include "RegisteredProgram.h"

#include <algorithm>

std::wstring ExpandPercentVariables(std::wstring_view text, const EnvironmentLookup& lookup) {
  std::wstring result;
  size_t pos = 0;
  for (;;) {
    const size_t open = text.find(L'%', pos);
    if (open == std::wstring_view::npos) break;
    const size_t close = text.find(L'%', open + 1);
    // Pairs expanded so far are given up as well: "%A%\50%" comes back exactly as it was.
    if (close == std::wstring_view::npos) return std::wstring(text);
    result.append(text.substr(pos, open - pos));
    result.append(lookup(text.substr(open + 1, close - open - 1)));
    pos = close + 1;
  }
  result.append(text.substr(pos));
  return result;
}

std::wstring RegisteredProgramFile(std::wstring_view registered, const EnvironmentLookup& lookup) {
  std::wstring file = ExpandPercentVariables(registered, lookup);
  file.erase(std::remove(file.begin(), file.end(), L'"'), file.end());
  return file;
}
