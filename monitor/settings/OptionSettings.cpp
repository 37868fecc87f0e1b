#include "OptionSettings.h"

#include <climits>

#include "IniFile.h"

MonitorOptions OptionsOf(const MonitorSettings& settings) {
  return {settings.now, settings.cpu, settings.time, settings.information, settings.transferInfo};
}

void ApplyOptions(const MonitorOptions& options, MonitorSettings& settings) {
  settings.now = options.now;
  settings.cpu = options.cpu;
  settings.time = options.time;
  settings.information = options.information;
  settings.transferInfo = options.transferInfo;
}

int TimerMinutes(int milliseconds) { return milliseconds / kMillisecondsPerMinute; }

// Minutes beyond what an int of milliseconds holds (some 24 days) stop at its largest value.
int TimerMilliseconds(int minutes) {
  const long long ms = static_cast<long long>(minutes) * kMillisecondsPerMinute;
  return ms > INT_MAX ? INT_MAX : ms < INT_MIN ? INT_MIN : static_cast<int>(ms);
}

FileMaskList DefaultIncludeMasks() { return {{L"*.*", false}}; }

FileMaskList DefaultExcludeMasks() { return {{L"*.tmp", false}, {L"*.mtx", false}, {L"*.log", false}, {L"*.~*", false}}; }

FileMaskList LoadFileMasks(const IniFile& settings, std::wstring_view section, const FileMaskList& defaults) {
  if (settings.ReadInteger(section, L"Count", -1) < 0) return defaults;
  FileMaskList masks;
  for (const IniFile::ListItem& item : settings.ReadList(section)) {
    const std::wstring& value = item.value;
    if (value.empty()) continue;
    masks.push_back({value.size() > 2 ? value.substr(2) : std::wstring(), value[0] == L'T'});
  }
  return masks;
}

void SaveFileMasks(const FileMaskList& masks, IniFile& settings, std::wstring_view section) {
  settings.WriteInteger(section, L"Count", static_cast<int>(masks.size()));
  for (size_t n = 0; n < masks.size(); ++n)
    settings.WriteString(section, L"Item" + std::to_wstring(n), (masks[n].checked ? L"T/" : L"F/") + masks[n].mask);
}
