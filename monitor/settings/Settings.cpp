/*
 * Moves the monitor's settings between memory and the settings file: single values through
 * MonitorSettings, check marks of the fixed trees by node position, and the specified files as a
 * plain list. Loading copes with missing or oversized lists, so a partly filled file still gives a
 * usable state.
 */
#include "Settings.h"

#include <algorithm>

#include "IniFile.h"
#include "MainLog.h"
#include "Win32Error.h"

// Only a default: one that cannot be read is logged and gives none.
std::wstring ReadInstallBackupFolder(const std::wstring& installIni) {
  // Constructing the IniFile is inside the try as well as the read. Only Win32Error is caught;
  // other exceptions reach the caller.
  try {
    return Settings::Read(IniFile(installIni), Settings::kInstallBackupFolder);
  } catch (const Win32Error& error) {
    LogMain(error);
    return {};
  }
}

void MonitorSettings::Load(const IniFile& settings, const std::wstring& installIni) {
  using namespace Settings;
  oetvAllCheck = Read(settings, kAllMailFolders);
  timing = Read(settings, kTiming);
  now = Read(settings, kNow);
  time = Read(settings, kTime);
  information = Read(settings, kInformation);
  transferInfo = Read(settings, kTransferInfo);
  trig = Read(settings, kTrig);
  cpu = Read(settings, kCpu);
  backupFolder = Read(settings, kBackupFolder);
  // The install file is opened only when no folder is stored. The folder found there becomes an
  // ordinary value, which the next Save writes to the settings.
  if (backupFolder.empty()) backupFolder = ReadInstallBackupFolder(installIni);
  versions = ReadVersionSettings(settings);
}

// Writes back what Load read except trig, which is only ever read here.
void MonitorSettings::Save(IniFile& settings) const {
  using namespace Settings;
  Write(settings, kTiming, timing);
  Write(settings, kBackupFolder, backupFolder);
  Write(settings, kAllMailFolders, oetvAllCheck);
  Write(settings, kNow, now);
  Write(settings, kTime, time);
  Write(settings, kInformation, information);
  Write(settings, kTransferInfo, transferInfo);
  Write(settings, kCpu, cpu);
  WriteVersionSettings(settings, versions);
}

// A missing or negative count sets no marks from the file. With a count of 2, nodes 0 and 1 are
// set and the later ones keep their state.
void LoadFixedTreeChecks(CheckTreeModel& tree, const IniFile& settings, const Settings::List& list) {
  // The tree has four nodes, so a huge "Count" costs nothing here.
  const int count = std::min(Settings::StoredCount(settings, list).value_or(0), tree.Count());
  for (int n = 0; n < count; ++n) {
    const bool checked = Settings::ReadItem(settings, list, n, Settings::kUncheckedNode) == Settings::kCheckedNode;
    tree.SetState(tree.NodeAt(n), checked ? CheckTreeModel::kChecked : CheckTreeModel::kUnchecked);
  }
  // Comes after the loop, which may have given the top node a check state; that node carries no
  // box.
  if (tree.Count() > 0) tree.SetState(tree.NodeAt(0), CheckTreeModel::kNoBox);
}

void SaveFixedTreeChecks(const CheckTreeModel& tree, IniFile& settings, const Settings::List& list) {
  Settings::StringList nodes;
  // The top node is stored too, as unchecked, so that item n always belongs to node n when
  // loading.
  for (int n = 0; n < tree.Count(); ++n) {
    const bool checked = tree.State(tree.NodeAt(n)) == CheckTreeModel::kChecked;
    nodes.push_back(checked ? Settings::kCheckedNode : Settings::kUncheckedNode);
  }
  Settings::WriteList(settings, list, nodes);
}

std::vector<std::wstring> LoadSpecifiedFiles(const IniFile& settings) {
  std::vector<std::wstring> files = Settings::ReadValues(settings, Settings::kSpecifiedFiles);
  // An overlong list loses its tail; the first kMaxSpecifiedFiles paths stay in order.
  if (files.size() > kMaxSpecifiedFiles) files.resize(kMaxSpecifiedFiles);
  return files;
}

// Stores the list as given, without cutting it; the limit is applied when files are dropped and
// when the list is loaded.
void SaveSpecifiedFiles(const std::vector<std::wstring>& files, IniFile& settings) {
  Settings::WriteList(settings, Settings::kSpecifiedFiles, files);
}
