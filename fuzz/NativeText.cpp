// Letter case for the native fuzz build, where CharUpperBuff is missing: the
// C library's. The checks of the fuzz target only need one rule used throughout.
#include <cwctype>

#include "Text.h"

std::wstring UpperCase(std::wstring_view text) {
  std::wstring out(text);
  for (wchar_t& c : out) c = static_cast<wchar_t>(std::towupper(static_cast<wint_t>(c)));
  return out;
}
