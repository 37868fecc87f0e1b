#include "StartupDestination.h"

#include "BackupLayout.h"
#include "BackupSearch.h"
#include "FileSystem.h"
#include "IdentityFile.h"
#include "IniFile.h"
#include "KarumoaCommon.h"
#include "LookupNames.h"
#include "MainLog.h"
#include "PathText.h"
#include "SettingsSchema.h"
#include "settings/SettingsFile.h"
#include "SupportLib.h"

namespace {
constexpr unsigned kIdentityRetryMs = 200;
}  // namespace

StartupDestination::StartupDestination(StartupHost& host, std::wstring iniName, std::wstring installIni,
                                       std::wstring settingsFile)
    : host_(host),
      iniName_(std::move(iniName)),
      installIni_(std::move(installIni)),
      settingsFile_(std::move(settingsFile)) {}

StartupOutcome StartupDestination::FirstRun() {
  std::wstring destination = ReadInstallBackupFolder(installIni_);
  if (destination.empty()) return ChooseFirstDrive();

  destination = IncludeTrailingBackslash(destination);
  const std::wstring identityFile = IdentityFileOf(destination, iniName_);
  if (!IsDriveReady(destination[0]) || !FileExists(identityFile)) return StartupOutcome::StartSetupWizard;

  bool foreign = false;
  const std::wstring identity = Support::GetRegFolder(Lookup::kBackupIdentity);
  if (!identity.empty()) {
    const auto line = ReadIdentityLine(identityFile);
    if (!line) return StartupOutcome::StartSetupWizard;
    foreign = !IdentityMatches(*line, identity);
  }
  const std::optional<WizardChoice> choice = host_.AskWhichWizard(foreign);
  if (!choice) return StartupOutcome::End;
  return *choice == WizardChoice::Restore ? StartupOutcome::StartRestoreWizard : StartupOutcome::StartSetupWizard;
}

// Asks until a drive is chosen with OK, keeps it as the destination and lets
// the setup wizard take over.
StartupOutcome StartupDestination::ChooseFirstDrive() {
  wchar_t letter = 0;
  while (!letter && !host_.Ended()) letter = host_.AskForBackupDrive();
  if (!letter) return StartupOutcome::End;
  StoreFirstDrive(std::wstring{letter, L':', L'\\'});
  return StartupOutcome::StartSetupWizard;
}

// install.ini and a new settings file with just "BackupFolder". A program
// folder the user may not write to only loses install.ini's copy: the
// settings file holds the choice for the wizard.
void StartupDestination::StoreFirstDrive(const std::wstring& destination) {
  const struct {
    const std::wstring& file;
    const Settings::TextKey& key;
  } stores[] = {{installIni_, Settings::kInstallBackupFolder}, {settingsFile_, Settings::kBackupFolder}};
  for (const auto& store : stores) {
    try {
      ForceDirectories(ExtractFilePath(store.file));
      IniFile ini(store.file);
      Settings::Write(ini, store.key, destination);
      ini.UpdateFile();
    } catch (const std::exception& error) {
      LogMain(error);
    }
  }
}

StartupOutcome StartupDestination::Confirm(MonitorSettingsFile& settings) {
  identity_ = Support::GetRegFolder(Lookup::kBackupIdentity);
  if (!identity_.empty()) {
    host_.ShowProgress(L"バックアップ先IDを確認しています");
    return AcceptsForeignBackup(settings.Destination()) ? StartupOutcome::Monitor : StartupOutcome::End;
  }

  // The first start for this user on this installation of Windows: a backup
  // made before may be waiting to be restored.
  identity_ = CreateIdentity();
  if (host_.Ended()) return StartupOutcome::End;
  const std::wstring& destination = settings.Destination();
  if (IsBackupFolder(destination) && FileExists(IdentityFileOf(destination, iniName_)))
    return StartupOutcome::StartRestoreWizard;
  return SearchForBackup(settings);
}

// The identity file of a destination below a drive root can name someone
// else while the root's names this user; the user decides.
bool StartupDestination::AcceptsForeignBackup(const std::wstring& destination) {
  if (!IsBackupFolder(destination)) return true;
  const auto line = ReadIdentityLine(IdentityFileOf(destination, iniName_));
  if (!line || IdentityMatches(*line, identity_)) return true;
  return host_.AcceptForeignBackup();
}

std::wstring StartupDestination::CreateIdentity() {
  std::wstring identity = Support::SetRegFolder(Lookup::kBackupIdentity);
  while (identity.empty() && !host_.Ended()) {
    host_.Wait(kIdentityRetryMs);
    identity = Support::SetRegFolder(Lookup::kBackupIdentity);
  }
  return identity;
}

// Monitor when nothing was found; otherwise the process ends, with the
// restore wizard when a backup was chosen. The destination becomes the
// drive root that holds the found backup folder, so that the restore wizard
// finds the backup in the destination's backup folder.
StartupOutcome StartupDestination::SearchForBackup(MonitorSettingsFile& settings) {
  host_.ShowProgress(L"バックアップ先を探索しています");
  const std::vector<std::wstring> found = SearchBackupFolders(iniName_);
  if (found.empty()) return StartupOutcome::Monitor;
  std::wstring folder = found.front();
  if (found.size() > 1) {
    const std::optional<std::wstring> chosen = host_.ChooseBackupFolder(found);
    if (!chosen) return StartupOutcome::End;
    folder = *chosen;
  }
  settings.SetDestination(ExtractFilePath(ExcludeTrailingBackslash(folder)));
  host_.SaveSettings();
  return StartupOutcome::StartRestoreWizard;
}

bool WriteIdentityFile(std::wstring_view destination, std::wstring_view iniName, std::wstring_view identity) {
  return !destination.empty() && IsDriveReady(destination[0]) &&
         SaveIdentityFile(IdentityFileOf(destination, iniName), identity, GetOSVersionText());
}

void DeleteOldRegistrySnapshots(std::wstring_view destination, std::wstring_view iniName) {
  if (destination.empty()) return;
  const std::wstring folder = RegistryFolder(UserBackupFolder(destination, iniName), GetOSVersionText());
  if (DirectoryExists(folder)) DeleteRegFiles(folder);
}
