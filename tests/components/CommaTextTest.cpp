/*
 * Pins down how splitting and joining treat blanks, quotes and empty items, up to a round trip
 * through both.
 */
#include "CommaText.h"

#include <gtest/gtest.h>

using Items = std::vector<std::wstring>;

// Empty text gives no items, yet a trailing comma adds an empty one. A quote left open runs to the
// end of the text.
TEST(CommaText, SplitsLikeTheStoredLists) {
  const struct {
    const wchar_t* text;
    Items items;
  } cases[] = {
      {L"", {}},
      {L"0000,0001", {L"0000", L"0001"}},
      {L"Location1 Location2", {L"Location1", L"Location2"}},  // unquoted blanks separate
      {L"\"My Home\",Office", {L"My Home", L"Office"}},        // quotes group
      {L"\"say \"\"hi\"\"\"", {L"say \"hi\""}},
      {L"a,,b", {L"a", L"", L"b"}},
      {L"a,", {L"a", L""}},
      {L"  a , b  ", {L"a", L"b"}},
      {L"\"unterminated", {L"unterminated"}},
      {L"表示,ソフト", {L"表示", L"ソフト"}},
  };
  for (const auto& c : cases) EXPECT_EQ(SplitCommaText(c.text), c.items) << c.text;
}

TEST(CommaText, JoinQuotesOnlyWhatNeedsIt) {
  EXPECT_EQ(JoinCommaText({L"*.doc", L"my file.txt", L"a,b", L"x\"y"}), L"*.doc,\"my file.txt\",\"a,b\",\"x\"\"y\"");
  // The flag quotes even items that do not need it.
  EXPECT_EQ(JoinCommaText({L"C:\\a", L"b"}, true), L"\"C:\\a\",\"b\"");
  // An empty item and embedded quotes must both survive the round trip.
  const Items awkward{L"a b", L"", L"\"q\"", L"c,d", L"表"};
  EXPECT_EQ(SplitCommaText(JoinCommaText(awkward, true)), awkward);
}
