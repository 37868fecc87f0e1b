#include "Wildcard.h"

#include <string>

#include "Text.h"

namespace {

// Iterative glob with single-star backtracking: linear in practice, never exponential.
bool Glob(std::wstring_view name, std::wstring_view mask) {
  size_t n = 0, m = 0;
  size_t starMask = std::wstring_view::npos, starName = 0;
  while (n < name.size()) {
    if (m < mask.size() && (mask[m] == L'?' || mask[m] == name[n])) {
      ++n;
      ++m;
    } else if (m < mask.size() && mask[m] == L'*') {
      starMask = m++;
      starName = n;
    } else if (starMask != std::wstring_view::npos) {
      m = starMask + 1;
      n = ++starName;
    } else {
      return false;
    }
  }
  while (m < mask.size() && mask[m] == L'*') ++m;
  return m == mask.size();
}

}  // namespace

bool MatchesWildcard(std::wstring_view name, std::wstring_view mask) {
  if (mask.empty()) return false;
  const std::wstring upperName = UpperCase(name);
  std::wstring upperMask = UpperCase(mask);
  if (upperMask == L"*.*" || upperMask == L"*") return true;
  // "name." asks for a name without extension.
  if (upperMask.back() == L'.' && upperMask.size() > 1) {
    if (upperName.find(L'.') != std::wstring::npos) return false;
    upperMask.pop_back();
  }
  // "*.txt" style masks also match "a.b.txt"; a mask ending in ".*" matches a name without dot.
  if (upperMask.size() >= 2 && upperMask.ends_with(L".*") && upperName.find(L'.') == std::wstring::npos)
    return Glob(upperName, std::wstring_view(upperMask).substr(0, upperMask.size() - 2));
  return Glob(upperName, upperMask);
}
