/*
 * Table-driven checks of splitting text into lines and of writing counts with thousands
 * separators.
 */
#include "Text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// A line end closes a line and doesn't open another, so text ending in CR LF gains no empty last
// line, while a lone CR LF gives one empty line.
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

// The last case is the largest 64-bit value: 20 digits, grouped as 2 and six times 3.
TEST(Text, GroupedCountPutsACommaBetweenEachThreeDigits) {
  const std::pair<std::uint64_t, const wchar_t*> cases[] = {
      {0, L"0"},           {999, L"999"},           {1000, L"1,000"},
      {20000, L"20,000"},  {123456, L"123,456"},    {1234567, L"1,234,567"},
      {18446744073709551615ull, L"18,446,744,073,709,551,615"},
  };
  for (const auto& [count, text] : cases) EXPECT_EQ(GroupedCount(count), text) << count;
}
