#include "Text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(Text, SplitLinesTakesEachLineEndOnce) {
  const struct {
    std::wstring text;
    std::vector<std::wstring> lines;
  } cases[] = {
      {L"", {}},
      {L"C:\\Data", {L"C:\\Data"}},
      {L"C:\\Data\r\n", {L"C:\\Data"}},
      {L"a\r\n\r\nb\r\n", {L"a", L"", L"b"}},
      {L"a\nb\rc", {L"a", L"b", L"c"}},
      {L"\r\n", {L""}},
      // LF CR is two line ends, CR CR LF a CR and then a CR LF.
      {L"a\n\rb", {L"a", L"", L"b"}},
      {L"a\r\r\nb", {L"a", L"", L"b"}},
      {L"C:\\表\\ソ\r\nMicrosoft IME\r\n", {L"C:\\表\\ソ", L"Microsoft IME"}},
  };
  for (const auto& c : cases) EXPECT_EQ(SplitLines(c.text), c.lines);
}
