#pragma once
// What the options dialog edits: five monitor options and the previous
// versions' two (kept or not, for how many days), which the settings
// window keeps with its other settings until it saves, and the two mask
// lists of the specified folders (Settings::kIncludeMasks, kExcludeMasks),
// which the dialog itself writes into the settings file whenever it closes.
// A mask list holds one check item per mask ("T/" or "F/" + mask); only
// checked masks take effect (ReadFileMasks).
#include <string>
#include <string_view>
#include <vector>

#include "Settings.h"

class IniFile;

struct MonitorOptions {
  bool now = false;           // "即時バックアップ"
  bool cpu = true;            // "CPUがビジーのときバックアップしない"
  int time = kDefaultCheckInterval;  // "バックアップ検知巡回タイマー", ms
  bool information = true;    // "バックアップ先が規定を超えたら通知する"
  bool transferInfo = true;   // "コピー先ファイルが規定より小さい場合通知する"
  bool keepVersions = Settings::kKeepVersions.fallback;  // "以前の版を残す"
  int versionDays = Settings::kVersionDays.fallback;     // "保存期間", days; 0: until the room is needed
  bool operator==(const MonitorOptions&) const = default;
};
MonitorOptions OptionsOf(const MonitorSettings& settings);
void ApplyOptions(const MonitorOptions& options, MonitorSettings& settings);

// The timer is shown in whole minutes; minutes back to milliseconds.
inline constexpr int kMillisecondsPerMinute = 60000;
int TimerMinutes(int milliseconds);
int TimerMilliseconds(int minutes);

struct FileMask {
  std::wstring mask;
  bool checked = false;
  bool operator==(const FileMask&) const = default;
};
using FileMaskList = std::vector<FileMask>;

// The lists a settings file without the sections starts from.
FileMaskList DefaultIncludeMasks();
FileMaskList DefaultExcludeMasks();

// The stored list, or the defaults when it has no "Count" (or one below 0);
// empty items are passed over.
FileMaskList LoadFileMasks(const IniFile& settings, const Settings::List& list, const FileMaskList& defaults);
void SaveFileMasks(const FileMaskList& masks, IniFile& settings, const Settings::List& list);
