#include "SettingsFile.h"

#include "DRTVMakeup.h"
#include "MainLog.h"
#include "OETVMakeup.h"
#include "Win32Error.h"

namespace {
constexpr unsigned kReadRetryMs = 250;
constexpr unsigned kReadRetryForMs = 5000;
}  // namespace

MonitorSettingsFile::MonitorSettingsFile(std::wstring fileName, std::wstring installIni)
    : ini_(std::move(fileName)), installIni_(std::move(installIni)) {
  values_.Load(ini_, installIni_);
}

void MonitorSettingsFile::RestoreDestination() {
  MonitorSettings stored;
  stored.Load(ini_, installIni_);
  values_.backupFolder = stored.backupFolder;
}

bool MonitorSettingsFile::LoadTrees(const SettingsTrees& trees, Toe5_FolderList& mailFolders) {
  const bool storeRead = BuildMailTree(trees.mailFolders, mailFolders, kMailFolderList, kMailFolderListCopy);
  try {
    LoadMailChecks(trees.mailFolders, ini_, values_.oetvAllCheck);
  } catch (const Win32Error& error) {
    // Its new selection is in the settings object and reaches the disk with the next save.
    LogMain(error);
  }
  LoadFixedTreeChecks(trees.mailSetup, ini_, Settings::kMailSetupTree);
  LoadFixedTreeChecks(trees.browser, ini_, Settings::kBrowserTree);
  trees.mailSetup.ExpandAll();
  trees.browser.ExpandAll();
  return storeRead;
}

bool MonitorSettingsFile::Save(const SettingsTrees& trees, const std::vector<std::wstring>& specifiedFiles) {
  values_.Save(ini_);
  // The two tree routines also write the file; a failure there is reported
  // by the write at the end, which carries everything.
  try {
    SaveMailChecks(trees.mailFolders, ini_);
  } catch (const Win32Error&) {
  }
  SaveFixedTreeChecks(trees.mailSetup, ini_, Settings::kMailSetupTree);
  SaveFixedTreeChecks(trees.browser, ini_, Settings::kBrowserTree);
  // A folder tree not built yet (it is built when the window opens) leaves "DRTVL1" and "DRTV" as they are.
  try {
    SaveFolderChecks(trees.folders, ini_);
  } catch (const Win32Error&) {
  }
  SaveSpecifiedFiles(specifiedFiles, ini_);
  return Write();
}

bool MonitorSettingsFile::SaveAtExit(int top, int left, int triggerIndex) {
  Settings::Write(ini_, Settings::kTop, top);
  Settings::Write(ini_, Settings::kLeft, left);
  Settings::Write(ini_, Settings::kTrig, triggerIndex);
  return Write();
}

// The file on disk is replaced whole or not at all: when the disk is full the
// old file stays and the object keeps everything for the next save.
bool MonitorSettingsFile::Write() {
  try {
    ini_.UpdateFile();
    return true;
  } catch (const Win32Error& error) {
    LogMain(error);
    return false;
  }
}

std::unique_ptr<MonitorSettingsFile> OpenMonitorSettingsFile(const std::wstring& fileName,
                                                             const std::wstring& installIni,
                                                             const std::function<bool(unsigned milliseconds)>& wait) {
  for (unsigned waited = 0;; waited += kReadRetryMs) {
    try {
      return std::make_unique<MonitorSettingsFile>(fileName, installIni);
    } catch (const Win32Error&) {
      if (waited >= kReadRetryForMs) throw;
    }
    if (!wait(kReadRetryMs)) return nullptr;
  }
}
