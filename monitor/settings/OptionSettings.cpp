/*
 * Carries option values between the monitor settings and the dialog's own struct, and mask lists
 * between the settings file and plain vectors. OptionsOf and ApplyOptions are mirror images, so a
 * new option has to go into both.
 */
#include "OptionSettings.h"

#include <climits>

#include "IniFile.h"

MonitorOptions OptionsOf(const MonitorSettings& settings) {
  // The values go in by position and must follow the field order of MonitorOptions; two swapped
  // bools would still compile.
  return {settings.now,          settings.cpu,           settings.time,
          settings.information,  settings.transferInfo,  settings.versions.keep,
          settings.versions.days};
}

void ApplyOptions(const MonitorOptions& options, MonitorSettings& settings) {
  settings.now = options.now;
  settings.cpu = options.cpu;
  settings.time = options.time;
  settings.information = options.information;
  settings.transferInfo = options.transferInfo;
  settings.versions.keep = options.keepVersions;
  settings.versions.days = options.versionDays;
}

// The division drops the remainder: 90000 ms shows as 1 minute, which converts back to 60000.
int TimerMinutes(int milliseconds) { return milliseconds / kMillisecondsPerMinute; }

// Minutes beyond what an int of milliseconds holds (some 24 days) stop at its largest value.
int TimerMilliseconds(int minutes) {
  // Widened before multiplying, since 35792 minutes already make 2147520000, more than an int
  // holds.
  const long long ms = static_cast<long long>(minutes) * kMillisecondsPerMinute;
  return ms > INT_MAX ? INT_MAX : ms < INT_MIN ? INT_MIN : static_cast<int>(ms);
}

FileMaskList DefaultIncludeMasks() { return {{L"*.*", false}}; }

FileMaskList DefaultExcludeMasks() { return {{L"*.tmp", false}, {L"*.mtx", false}, {L"*.log", false}, {L"*.~*", false}}; }

FileMaskList LoadFileMasks(const IniFile& settings, const Settings::List& list, const FileMaskList& defaults) {
  // A stored count of 0 is no reason for the defaults, so a list the user emptied stays empty.
  if (Settings::StoredCount(settings, list).value_or(-1) < 0) return defaults;
  FileMaskList masks;
  for (const std::wstring& item : Settings::ReadValues(settings, list))
    if (!item.empty()) masks.push_back({Settings::CheckItemPayload(item), Settings::IsCheckedItem(item)});
  return masks;
}

void SaveFileMasks(const FileMaskList& masks, IniFile& settings, const Settings::List& list) {
  Settings::StringList items;
  for (const FileMask& mask : masks) items.push_back(Settings::CheckItem(mask.checked, mask.mask));
  Settings::WriteList(settings, list, items);
}
