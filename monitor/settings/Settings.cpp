#include "Settings.h"

#include <algorithm>

#include "IniFile.h"
#include "MainLog.h"
#include "Win32Error.h"

namespace {
constexpr wchar_t kMain[] = L"Main";
constexpr wchar_t kFiles[] = L"Files";
}  // namespace

// Only a default: one that cannot be read is logged and gives none.
std::wstring ReadInstallBackupFolder(const std::wstring& installIni) {
  try {
    return IniFile(installIni).ReadString(kMain, L"BackupFolder", L"");
  } catch (const Win32Error& error) {
    LogMain(error);
    return {};
  }
}

void MonitorSettings::Load(const IniFile& settings, const std::wstring& installIni) {
  oetvAllCheck = settings.ReadBool(kMain, L"OETVAllCheck", false);
  timing = settings.ReadInteger(kMain, L"Timing", 0);
  now = settings.ReadBool(kMain, L"Now", false);
  time = settings.ReadInteger(kMain, L"Time", kDefaultCheckInterval);
  information = settings.ReadBool(kMain, L"Information", true);
  transferInfo = settings.ReadBool(kMain, L"TransferInfo", true);
  trig = settings.ReadInteger(kMain, L"Trig", 1);
  cpu = settings.ReadBool(kMain, L"CPU", true);
  backupFolder = settings.ReadString(kMain, L"BackupFolder", L"");
  if (backupFolder.empty()) backupFolder = ReadInstallBackupFolder(installIni);
}

void MonitorSettings::Save(IniFile& settings) const {
  settings.WriteInteger(kMain, L"Timing", timing);
  settings.WriteString(kMain, L"BackupFolder", backupFolder);
  settings.WriteBool(kMain, L"OETVAllCheck", oetvAllCheck);
  settings.WriteBool(kMain, L"Now", now);
  settings.WriteInteger(kMain, L"Time", time);
  settings.WriteBool(kMain, L"Information", information);
  settings.WriteBool(kMain, L"TransferInfo", transferInfo);
  settings.WriteBool(kMain, L"CPU", cpu);
}

void LoadFixedTreeChecks(CheckTreeModel& tree, const IniFile& settings, std::wstring_view section) {
  // The tree has four nodes, so a huge "Count" costs nothing here.
  const int count = std::min(settings.ReadInteger(section, L"Count", 0), tree.Count());
  for (int n = 0; n < count; ++n) {
    const bool checked = settings.ReadString(section, IniFile::ItemKey(n), L"F") == L"T";
    tree.SetState(tree.NodeAt(n), checked ? CheckTreeModel::kChecked : CheckTreeModel::kUnchecked);
  }
  if (tree.Count() > 0) tree.SetState(tree.NodeAt(0), CheckTreeModel::kNoBox);
}

void SaveFixedTreeChecks(const CheckTreeModel& tree, IniFile& settings, std::wstring_view section) {
  settings.WriteInteger(section, L"Count", tree.Count());
  for (int n = 0; n < tree.Count(); ++n) {
    const bool checked = tree.State(tree.NodeAt(n)) == CheckTreeModel::kChecked;
    settings.WriteString(section, IniFile::ItemKey(n), checked ? L"T" : L"F");
  }
}

std::vector<std::wstring> LoadSpecifiedFiles(const IniFile& settings) {
  std::vector<std::wstring> files;
  for (IniFile::ListItem& item : settings.ReadList(kFiles)) {
    if (files.size() == kMaxSpecifiedFiles) break;
    files.push_back(std::move(item.value));
  }
  return files;
}

void SaveSpecifiedFiles(const std::vector<std::wstring>& files, IniFile& settings) {
  settings.WriteInteger(kFiles, L"Count", static_cast<int>(files.size()));
  for (size_t n = 0; n < files.size(); ++n)
    settings.WriteString(kFiles, IniFile::ItemKey(static_cast<int>(n)), files[n]);
}
