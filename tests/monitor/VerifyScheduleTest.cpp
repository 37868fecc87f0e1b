// When the monitor asks for the backup to be read back: every "Days" days,
// counted from the day it last asked, which the settings file keeps.
#include "spool/VerifySchedule.h"

#include <gtest/gtest.h>

#include "AnsiText.h"
#include "IniFile.h"
#include "SettingsSchema.h"

namespace {

TEST(VerifySchedule, DaysAsTheSettingsFileKeepsThem) {
  const std::optional<int> day = ParseVerifyDay(L"2026/12/17");
  ASSERT_TRUE(day);
  EXPECT_EQ(VerifyDayText(*day), L"2026/12/17");
  EXPECT_EQ(ParseVerifyDay(L"2027/01/16"), *day + 30);  // across the year's end
  EXPECT_EQ(ParseVerifyDay(L"2024/03/01"), *ParseVerifyDay(L"2024/02/29") + 1);
  for (const wchar_t* text : {L"", L"2026/13/01", L"2026/02/30", L"2026/1/5", L"2026/12/17x", L"17.12.2026", L"abcd/ef/gh"})
    EXPECT_EQ(ParseVerifyDay(text), std::nullopt) << testing::PrintToString(std::wstring(text));
  EXPECT_EQ(VerifyDayText(TodayAsVerifyDay()).size(), 10u);
}

TEST(VerifySchedule, EveryDaysDaysFromTheLastOne) {
  const int today = *ParseVerifyDay(L"2026/12/17");
  const struct {
    int days;
    std::optional<int> last;
    VerifyPlan plan;
  } cases[] = {
      {30, today - 30, VerifyPlan::Due},
      {30, today - 400, VerifyPlan::Due},
      {30, today - 29, VerifyPlan::NotDue},
      {30, today, VerifyPlan::NotDue},
      {1, today - 1, VerifyPlan::Due},
      {30, std::nullopt, VerifyPlan::StartCounting},  // nothing kept yet: the count starts
      {30, today + 3, VerifyPlan::StartCounting},     // the clock was set back
      {0, today - 400, VerifyPlan::NotDue},           // 0: never
      {-5, std::nullopt, VerifyPlan::NotDue},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "case #" << (&c - cases));
    EXPECT_EQ(PlanVerify(c.days, c.last, today), c.plan);
  }
}

TEST(VerifySchedule, ReadAndKeptInTheSettingsFile) {
  const int today = *ParseVerifyDay(L"2026/12/17");
  IniFile settings(L"");
  EXPECT_EQ(PlanVerify(settings, today), VerifyPlan::StartCounting);  // default 30 days, nothing kept
  KeepVerifyDay(settings, today - 30);
  EXPECT_EQ(Settings::Read(settings, Settings::kVerifyLast), L"2026/11/17");
  EXPECT_EQ(PlanVerify(settings, today), VerifyPlan::Due);
  settings.SetText(ToAnsi(L"[Verify]\r\nDays=7\r\nLast=2026/12/12\r\n"));
  EXPECT_EQ(PlanVerify(settings, today), VerifyPlan::NotDue);
  settings.SetText(ToAnsi(L"[Verify]\r\nDays=0\r\nLast=2000/01/01\r\n"));
  EXPECT_EQ(PlanVerify(settings, today), VerifyPlan::NotDue);
  settings.SetText(ToAnsi(L"[verify]\r\ndays=abc\r\nlast=2026/10/01\r\n"));  // an unreadable value is the default
  EXPECT_EQ(PlanVerify(settings, today), VerifyPlan::Due);
}

}  // namespace
