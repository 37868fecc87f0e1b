/*
 * Files older copies away under dated names in a Versions tree that repeats the paths of the user
 * backup folder, and reads those names back. MoveIntoVersions joins VersionFolderOf and
 * VersionName and leaves the disk work to the caller's VersionMover; CopyOfVersion goes the other
 * way through ParseVersionName. DueForVersion takes a newest stamp, such as NewestVersionOf
 * returns, and decides whether another version is wanted. Times are whole seconds counted from the
 * start of 1601 in UTC.
 */
#include "BackupVersions.h"

#include "PathText.h"
#include "Text.h"

namespace {

constexpr std::wstring_view kVersionsArea = L"Versions";
constexpr std::wstring_view kTimeOpen = L" (";
constexpr std::wstring_view kTimeClose = L" UTC)";
constexpr size_t kTimeLength = 19;  // "YYYY_MM_DD HH_MM_SS"
// Names tried for versions of one file in one second; more would be a loop gone wrong.
constexpr int kMaxSequence = 1000;

constexpr long long kTicksPerSecond = 10000000;
// Days from 0000-03-01 (the proleptic calendar's cycle start) to 1601-01-01.
constexpr long long kDaysTo1601 = 584694;

// Days since 1601-01-01 of a date of the proleptic Gregorian calendar.
long long DaysOf(int year, int month, int day) {
  // January and February count as the last months of the year before, which puts the leap day at
  // the end of the counted year. For 1601-01-01, y is 1600, era 4 and dayOfYear 306, so 4 * 146097
  // + 306 - 584694 gives 0.
  const int y = year - (month <= 2 ? 1 : 0);
  const long long era = (y >= 0 ? y : y - 399) / 400;
  const long long yearOfEra = y - era * 400;
  // March is month 0 here, and (153 * m + 2) / 5 is the number of days before month m: 0, 31, 61,
  // 92 and so on.
  const long long dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  const long long dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  return era * 146097 + dayOfEra - kDaysTo1601;
}

struct Date {
  int year, month, day;
};
Date DateOf(long long days) {
  days += kDaysTo1601;
  const long long era = (days >= 0 ? days : days - 146096) / 146097;
  const long long dayOfEra = days - era * 146097;
  // The inner divisions take out the leap days before dividing by 365. On the last day of an era,
  // 146096, this is (146096 - 100 + 4 - 1) / 365 = 399; without the last term it would be 400, a
  // year too far.
  const long long yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  const long long dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  const long long mp = (5 * dayOfYear + 2) / 153;
  const int day = static_cast<int>(dayOfYear - (153 * mp + 2) / 5 + 1);
  const int month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  return {static_cast<int>(yearOfEra + era * 400 + (month <= 2 ? 1 : 0)), month, day};
}

std::wstring Digits(long long value, int width) {
  std::wstring text = std::to_wstring(value);
  if (static_cast<int>(text.size()) < width) text.insert(0, width - text.size(), L'0');
  return text;
}

// No bounds are checked: at + count must not exceed the text's length. The callers ask for at most
// four digits, so value cannot overflow.
std::optional<int> DigitsAt(std::wstring_view text, size_t at, size_t count) {
  int value = 0;
  for (size_t i = at; i < at + count; ++i) {
    if (text[i] < L'0' || text[i] > L'9') return std::nullopt;
    value = value * 10 + (text[i] - L'0');
  }
  return value;
}

// The extension, from the last dot of the name; a name that only begins
// with a dot (".profile") has none.
size_t ExtensionStart(std::wstring_view fileName) {
  const size_t dot = fileName.rfind(L'.');
  return dot == std::wstring_view::npos || dot == 0 ? fileName.size() : dot;
}

// The part of path strictly below the user backup folder; nothing when it is not below.
std::optional<std::wstring> BelowUserFolder(std::wstring_view userFolder, std::wstring_view path) {
  const std::wstring folder = ExcludeTrailingBackslash(userFolder);
  if (folder.empty() || !IsWithinFolder(path, folder)) return std::nullopt;
  const std::wstring inner = ExcludeTrailingBackslash(path);
  if (inner.size() <= folder.size() + 1) return std::nullopt;
  return inner.substr(folder.size() + 1);
}

// Keeps versions from getting versions of their own: VersionFolderOf and VersionTreeOf refuse
// paths in this area.
bool InVersionsArea(std::wstring_view relative) { return IsWithinFolder(relative, kVersionsArea); }

}  // namespace

UtcSeconds UtcSecondsOfFileTime(unsigned long long ticks) { return static_cast<UtcSeconds>(ticks / kTicksPerSecond); }

std::wstring FormatVersionTime(UtcSeconds time) {
  // Integer division truncates toward zero, so times before the epoch need rounding down: -1 gives
  // day -1 and second 86399, not day 0 and a negative second.
  const long long days = time >= 0 ? time / kSecondsPerDay : (time - kSecondsPerDay + 1) / kSecondsPerDay;
  const long long second = time - days * kSecondsPerDay;
  const Date date = DateOf(days);
  // Underscores stand where a clock time has colons, which Windows file names do not allow.
  return Digits(date.year, 4) + L"_" + Digits(date.month, 2) + L"_" + Digits(date.day, 2) + L" " +
         Digits(second / 3600, 2) + L"_" + Digits(second / 60 % 60, 2) + L"_" + Digits(second % 60, 2);
}

std::optional<UtcSeconds> ParseVersionTime(std::wstring_view text) {
  // The exact length also keeps the fixed indexes below in range.
  if (text.size() != kTimeLength) return std::nullopt;
  for (size_t at : {4, 7, 13, 16})
    if (text[at] != L'_') return std::nullopt;
  if (text[10] != L' ') return std::nullopt;
  const auto year = DigitsAt(text, 0, 4), month = DigitsAt(text, 5, 2), day = DigitsAt(text, 8, 2);
  const auto hour = DigitsAt(text, 11, 2), minute = DigitsAt(text, 14, 2), second = DigitsAt(text, 17, 2);
  if (!year || !month || !day || !hour || !minute || !second) return std::nullopt;
  // The day has no upper limit here because DaysOf carries a surplus into a later month, which the
  // comparison after it detects.
  if (*year < 1601 || *month < 1 || *month > 12 || *day < 1 || *hour > 23 || *minute > 59 || *second > 59)
    return std::nullopt;
  const long long days = DaysOf(*year, *month, *day);
  // A day past the month's end (February 30th) comes back as another date.
  const Date date = DateOf(days);
  if (date.month != *month || date.day != *day) return std::nullopt;
  return days * kSecondsPerDay + *hour * 3600 + *minute * 60 + *second;
}

bool KeepsVersions(ProtectedKind kind) {
  switch (kind) {
    case ProtectedKind::MyDocuments:
    case ProtectedKind::DriveFolders:
    case ProtectedKind::SpecifiedFiles:
    case ProtectedKind::MailStore:
    case ProtectedKind::AddressBook:
    case ProtectedKind::UserDictionary:
    case ProtectedKind::Favorites: return true;
    case ProtectedKind::History:
    case ProtectedKind::Cookies:
    case ProtectedKind::Accounts:
    case ProtectedKind::Rules:
    case ProtectedKind::Network:
    case ProtectedKind::Telephony:
    case ProtectedKind::RemoteAccess: return false;
  }
  return false;
}

std::wstring VersionsFolder(std::wstring_view userFolder) {
  return IncludeTrailingBackslash(userFolder) + std::wstring(kVersionsArea) + L"\\";
}

// Report.doc with sequence 2 becomes Report (2020_01_01 00_00_00 UTC) (2).doc; sequence 1 is left
// unwritten.
std::wstring VersionName(std::wstring_view fileName, const VersionStamp& stamp) {
  const size_t ext = ExtensionStart(fileName);
  std::wstring name(fileName.substr(0, ext));
  name += kTimeOpen;
  name += FormatVersionTime(stamp.time);
  name += kTimeClose;
  if (stamp.sequence > 1) name += L" (" + std::to_wstring(stamp.sequence) + L")";
  name += fileName.substr(ext);
  return name;
}

// The time is looked for from the end: a copy whose own name looks like a
// version ("x (2020_01_01 00_00_00 UTC).txt") has versions all the same.
// A candidate counts only when VersionName makes exactly this name of it.
std::optional<ParsedVersion> ParseVersionName(std::wstring_view name) {
  const size_t markLength = kTimeOpen.size() + kTimeLength + kTimeClose.size();
  // Each round moves one mark to the left. At position 0 the search ends, since open - 1 would
  // wrap round and start again from the end.
  for (size_t open = name.rfind(kTimeOpen); open != std::wstring_view::npos;
       open = open == 0 ? std::wstring_view::npos : name.rfind(kTimeOpen, open - 1)) {
    if (name.size() - open < markLength || open == 0) continue;
    const std::optional<UtcSeconds> time = ParseVersionTime(name.substr(open + kTimeOpen.size(), kTimeLength));
    if (!time || name.substr(open + kTimeOpen.size() + kTimeLength, kTimeClose.size()) != kTimeClose) continue;
    std::wstring_view rest = name.substr(open + markLength);
    int sequence = 1;
    if (rest.size() >= 4 && rest.substr(0, 2) == L" (") {
      const size_t close = rest.find(L')');
      // close counts from the start of rest, so 3 to 6 means one to four digits, enough for
      // kMaxSequence.
      if (close != std::wstring_view::npos && close > 2 && close < 7) {
        if (const auto number = DigitsAt(rest, 2, close - 2)) {
          sequence = *number;
          rest = rest.substr(close + 1);
        }
      }
    }
    ParsedVersion parsed{std::wstring(name.substr(0, open)) + std::wstring(rest), {*time, sequence}};
    // Rebuilding the name rejects forms VersionName does not write: a sequence of (1) or (02), or
    // a mark that does not stand directly before the last extension. The loop then tries an
    // earlier mark.
    if (VersionName(parsed.fileName, parsed.stamp) == name) return parsed;
  }
  return std::nullopt;
}

std::optional<std::wstring> VersionFolderOf(std::wstring_view userFolder, std::wstring_view copyPath) {
  const std::optional<std::wstring> relative = BelowUserFolder(userFolder, copyPath);
  if (!relative || InVersionsArea(*relative)) return std::nullopt;
  // Files\a.txt gives Versions\Files\. The trailing backslash matters, as VersionPathOf and
  // MoveIntoVersions append the file name directly.
  return VersionsFolder(userFolder) + ExtractFilePath(*relative);
}

std::optional<std::wstring> VersionTreeOf(std::wstring_view userFolder, std::wstring_view copyFolder) {
  const std::optional<std::wstring> relative = BelowUserFolder(userFolder, copyFolder);
  if (!relative || InVersionsArea(*relative)) return std::nullopt;
  return VersionsFolder(userFolder) + *relative + L"\\";
}

std::optional<std::wstring> VersionPathOf(std::wstring_view userFolder, std::wstring_view copyPath,
                                          const VersionStamp& stamp) {
  std::optional<std::wstring> folder = VersionFolderOf(userFolder, copyPath);
  if (folder) *folder += VersionName(ExtractFileName(copyPath), stamp);
  return folder;
}

std::optional<VersionOrigin> CopyOfVersion(std::wstring_view userFolder, std::wstring_view versionPath) {
  const std::optional<std::wstring> relative = BelowUserFolder(userFolder, versionPath);
  const size_t areaLength = kVersionsArea.size() + 1;  // "Versions\"
  if (!relative || !InVersionsArea(*relative) || relative->size() <= areaLength) return std::nullopt;
  const std::wstring inner = relative->substr(areaLength);
  const std::optional<ParsedVersion> parsed = ParseVersionName(ExtractFileName(inner));
  if (!parsed) return std::nullopt;
  return VersionOrigin{IncludeTrailingBackslash(userFolder) + ExtractFilePath(inner) + parsed->fileName, parsed->stamp};
}

std::wstring VersionSearchPattern(std::wstring_view fileName) {
  // The pattern is wider than the versions of one file: for a.doc it also matches a (2).doc and
  // the dated names of a.txt. NewestVersionOf sorts these out by parsing.
  return std::wstring(fileName.substr(0, ExtensionStart(fileName))) + std::wstring(kTimeOpen) + L"*";
}

std::optional<VersionStamp> NewestVersionOf(const std::vector<std::wstring>& names, std::wstring_view fileName) {
  std::optional<VersionStamp> newest;
  for (const std::wstring& name : names) {
    const std::optional<ParsedVersion> parsed = ParseVersionName(name);
    if (parsed && SameText(parsed->fileName, fileName) && (!newest || parsed->stamp > *newest)) newest = parsed->stamp;
  }
  return newest;
}

bool DueForVersion(const std::optional<VersionStamp>& newest, UtcSeconds now, int minutes) {
  // A newest version dated after now can come from a clock set back; waiting for that time to pass
  // could hold off new versions for long. With 60 minutes, a gap of 3600 seconds is due and 3599
  // is not.
  if (minutes <= 0 || !newest || newest->time > now) return true;
  return now - newest->time >= minutes * kSecondsPerMinute;
}

std::optional<std::wstring> MoveIntoVersions(std::wstring_view userFolder, const std::wstring& copyPath, UtcSeconds now,
                                             const VersionMover& mover) {
  const std::optional<std::wstring> folder = VersionFolderOf(userFolder, copyPath);
  // The folder must exist before the first move. A path outside the user folder or already under
  // Versions ends here.
  if (!folder || !mover.makeFolder(*folder)) return std::nullopt;
  const std::wstring fileName = ExtractFileName(copyPath);
  for (int sequence = 1; sequence <= kMaxSequence; ++sequence) {
    const std::wstring version = *folder + VersionName(fileName, {now, sequence});
    switch (mover.move(copyPath, version)) {
      case MoveOutcome::Moved: return version;
      // Goes on to the next sequence for the same second; any other failure ends the search at
      // once, and so does running out of kMaxSequence numbers.
      case MoveOutcome::NameTaken: continue;
      case MoveOutcome::Failed: return std::nullopt;
    }
  }
  return std::nullopt;
}
