#pragma once
// When the monitor asks the copy worker to read the whole backup back (a
// verify entry, SpoolNames.h): every [Verify] "Days" days (SettingsSchema.h),
// at the end of a full cycle of the check timer. "Last" keeps the day it
// last asked; without it, the count of days starts.
#include <optional>
#include <string>
#include <string_view>

class IniFile;

// Days are counted from 1970-01-01; the settings file keeps them as "yyyy/mm/dd".
std::optional<int> ParseVerifyDay(std::wstring_view text);
std::wstring VerifyDayText(int day);
// Today, in local time.
int TodayAsVerifyDay();

enum class VerifyPlan {
  NotDue,
  Due,            // spool a verify and keep today
  StartCounting,  // keep today: the count starts (no day kept yet, or the clock was set back)
};
VerifyPlan PlanVerify(int everyDays, std::optional<int> lastDay, int today);
// The plan by the settings' [Verify] section.
VerifyPlan PlanVerify(const IniFile& settings, int today);
// Keeps today as the day the monitor last asked ("Last").
void KeepVerifyDay(IniFile& settings, int today);
