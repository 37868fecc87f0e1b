/*
 * Converts dates between text and day numbers, and compares day numbers to tell whether a verify
 * is due. Planning only reads the settings; KeepVerifyDay alone stores a day, so until it is
 * called after Due or StartCounting, planning again on the same day gives the same answer.
 */
#include "VerifySchedule.h"

#include <windows.h>

#include <chrono>
#include <cstdio>

#include "SettingsSchema.h"

using namespace std::chrono;

std::optional<int> ParseVerifyDay(std::wstring_view text) {
  int y = 0;
  unsigned m = 0, d = 0;
  wchar_t end = 0;
  const std::wstring copy(text);
  // The extra %lc catches trailing text, which makes four conversions instead of three; the length
  // check turns away short forms such as "2024/1/5".
  if (swscanf(copy.c_str(), L"%4d/%2u/%2u%lc", &y, &m, &d, &end) != 3 || copy.size() != 10) return std::nullopt;
  const year_month_day date{year{y}, month{m}, day{d}};
  if (!date.ok()) return std::nullopt;
  return static_cast<int>(sys_days{date}.time_since_epoch().count());
}

std::wstring VerifyDayText(int dayNumber) {
  const year_month_day date{sys_days{days{dayNumber}}};
  wchar_t text[16];
  swprintf(text, 16, L"%04d/%02u/%02u", static_cast<int>(date.year()), static_cast<unsigned>(date.month()),
           static_cast<unsigned>(date.day()));
  return text;
}

int TodayAsVerifyDay() {
  SYSTEMTIME now{};
  GetLocalTime(&now);
  const year_month_day date{year{now.wYear}, month{now.wMonth}, day{now.wDay}};
  return static_cast<int>(sys_days{date}.time_since_epoch().count());
}

VerifyPlan PlanVerify(int everyDays, std::optional<int> lastDay, int today) {
  if (everyDays <= 0) return VerifyPlan::NotDue;
  // A clock set back (or a day far ahead, written by a clock that was) would hold the verify back for as long.
  if (!lastDay || *lastDay > today) return VerifyPlan::StartCounting;
  // With 7 days and last day 100, day 106 is NotDue and day 107 is Due.
  return today - *lastDay >= everyDays ? VerifyPlan::Due : VerifyPlan::NotDue;
}

VerifyPlan PlanVerify(const IniFile& settings, int today) {
  return PlanVerify(Settings::Read(settings, Settings::kVerifyDays),
                    ParseVerifyDay(Settings::Read(settings, Settings::kVerifyLast)), today);
}

void KeepVerifyDay(IniFile& settings, int today) { Settings::Write(settings, Settings::kVerifyLast, VerifyDayText(today)); }
