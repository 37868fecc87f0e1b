#pragma once
// The monitor's part of the settings file (SettingsSchema.h): the values of
// sections "Main" and "Versions", the check marks of the two small trees and the specified
// files. The mail tree and the folder tree keep their own sections through
// their own routines.
#include <string>
#include <vector>

#include "CheckTreeModel.h"
#include "SettingsSchema.h"

class IniFile;

inline constexpr size_t kMaxSpecifiedFiles = Settings::kMaxSpecifiedFiles;
inline constexpr int kDefaultCheckInterval = Settings::kTime.fallback;  // ms

struct MonitorSettings {
  int timing = 0;  // kept: read and written back unchanged
  bool now = false;
  int time = kDefaultCheckInterval;
  bool information = true;
  bool transferInfo = true;
  int trig = 1;
  bool cpu = true;
  bool oetvAllCheck = false;
  std::wstring backupFolder;
  Settings::VersionSettings versions;  // section "Versions"

  // Reads "Main"; an empty "BackupFolder" is taken from installIni (which may not exist).
  void Load(const IniFile& settings, const std::wstring& installIni);
  // Writes "Main" but "Trig", "Top" and "Left", which are written at exit, and "Versions".
  void Save(IniFile& settings) const;

  // The check timer runs only with an interval of 1 ms or more.
  bool CheckTimerEnabled() const { return time >= 1; }
};

// The destination install.ini names; empty when the file or key is missing
// or the file cannot be read.
std::wstring ReadInstallBackupFolder(const std::wstring& installIni);

// A fixed tree (Settings::kMailSetupTree, kBrowserTree): a stored "T" checks
// node n, anything else unchecks it; the root then has no box. Only nodes the
// tree has are read.
void LoadFixedTreeChecks(CheckTreeModel& tree, const IniFile& settings, const Settings::List& list);
// "T" for a checked node, else "F", one item per node.
void SaveFixedTreeChecks(const CheckTreeModel& tree, IniFile& settings, const Settings::List& list);

// The specified files: at most kMaxSpecifiedFiles paths, however large "Count" is.
std::vector<std::wstring> LoadSpecifiedFiles(const IniFile& settings);
void SaveSpecifiedFiles(const std::vector<std::wstring>& files, IniFile& settings);
