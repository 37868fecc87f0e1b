/*
 * Checks MatchesWildcard against one table of names and masks, covering case, Japanese names and
 * the Windows reading of masks such as *.* for names without a dot.
 */
#include "Wildcard.h"

#include <gtest/gtest.h>

// The last row has many stars and no c in the name, so a matcher that tried every split would run
// extremely long.
TEST(Wildcard, MatchesAsWindowsDoes) {
  const struct {
    const wchar_t* name;
    const wchar_t* mask;
    bool match;
  } cases[] = {
      {L"Report.doc", L"*.doc", true},
      {L"REPORT.DOC", L"*.doc", true},
      {L"Report.docx", L"*.doc", false},
      {L"Report.xls", L"*.doc", false},
      {L"a.b.doc", L"*.doc", true},
      {L"README", L"*.*", true},
      {L"README", L"*", true},
      {L"README", L"*.", true},
      {L"read.me", L"*.", false},
      {L"Makefile", L"Make*.*", true},
      {L"data1.txt", L"data?.txt", true},
      {L"data10.txt", L"data?.txt", false},
      {L"Offline.dbx", L"offline.dbx", true},
      {L"表計算.xls", L"表*.xls", true},
      {L"ソフト.txt", L"*ト.TXT", true},
      {L"x", L"", false},
      {L"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaab", L"*a*a*a*a*a*a*a*a*a*a*a*c", false},
  };
  for (const auto& c : cases) EXPECT_EQ(MatchesWildcard(c.name, c.mask), c.match) << c.name << L" / " << c.mask;
}
