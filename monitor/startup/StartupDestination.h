#pragma once
// The start-up's decisions about the backup destination and the user's
// backup identity ("BackID"):
//
// - First run (no settings file): the installation's backup drive
//   (install.ini) decides. Without one the user picks a drive, which is
//   kept, and the setup wizard takes over; a drive holding this user's (or
//   anyone's) identity file offers the restore wizard or the setup wizard.
// - A user without an identity yet (the first start on this installation
//   of Windows): one is made, and the local drives are searched for a
//   backup made before, which the restore wizard then brings back.
// - A destination below a drive root whose identity file names someone
//   else while the root names this user: the user decides.
//
// The dialogs and the waiting go through StartupHost, so every branch is
// tested without windows.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class MonitorSettingsFile;

enum class WizardChoice { Restore, Setup };

class StartupHost {
 public:
  // One showing of the drive choice; the letter chosen with OK, else 0.
  virtual wchar_t AskForBackupDrive() = 0;
  // The choice between the two wizards (with the warning line when the
  // backup is someone else's); nothing when the user cancelled.
  virtual std::optional<WizardChoice> AskWhichWizard(bool foreignBackup) = 0;
  // The choice among several backup folders found; nothing when the user stopped.
  virtual std::optional<std::wstring> ChooseBackupFolder(const std::vector<std::wstring>& found) = 0;
  // "Another user's backup: go on?"; true for yes.
  virtual bool AcceptForeignBackup() = 0;
  // The start-up window's progress text.
  virtual void ShowProgress(std::wstring_view text) = 0;
  // Waits, letting messages run; returns early once the application ends.
  virtual void Wait(unsigned milliseconds) = 0;
  // The application was ended meanwhile (a close request, the end of the session).
  virtual bool Ended() = 0;
  // Writes the whole settings file, the window's trees and lists included.
  virtual void SaveSettings() = 0;

 protected:
  ~StartupHost() = default;
};

enum class StartupOutcome {
  Monitor,             // go on: the destination is settled
  End,                 // the process ends
  StartSetupWizard,    // Plandor.exe, then the process ends
  StartRestoreWizard,  // Mendaro.exe, then the process ends
};

class StartupDestination {
 public:
  StartupDestination(StartupHost& host, std::wstring iniName, std::wstring installIni, std::wstring settingsFile);

  // No settings file yet. Never Monitor.
  StartupOutcome FirstRun();
  // With the settings file open: the identity and the destination.
  StartupOutcome Confirm(MonitorSettingsFile& settings);
  // The identity this run uses (after Confirm).
  const std::wstring& Identity() const { return identity_; }

 private:
  StartupOutcome ChooseFirstDrive();
  void StoreFirstDrive(const std::wstring& destination);
  bool AcceptsForeignBackup(const std::wstring& destination);
  std::wstring CreateIdentity();
  StartupOutcome SearchForBackup(MonitorSettingsFile& settings);

  StartupHost& host_;
  std::wstring iniName_;
  std::wstring installIni_;
  std::wstring settingsFile_;
  std::wstring identity_;
};

// Writes this run's identity file into the destination's backup folder;
// false when it cannot (no destination, drive not ready, no backup folder).
bool WriteIdentityFile(std::wstring_view destination, std::wstring_view iniName, std::wstring_view identity);
// The registry exports of an earlier run of this Windows version are made
// again by this run; only a folder that carries this user's identity is touched.
void DeleteOldRegistrySnapshots(std::wstring_view destination, std::wstring_view iniName);
