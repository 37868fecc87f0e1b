#pragma once
// The user's settings file, open for the whole run of the monitor: the file
// itself (kept whole, unknown sections included) and the monitor's values
// from it. MonitorSettings here is the one owner of the backup destination;
// the settings window shows and edits it through this object.
//
// The check marks of the four trees live in the trees' models, which the
// settings window shows; Load fills them from the file and Save writes them
// back. Every write replaces the file whole, and a failed write loses
// nothing: the object keeps everything for the next one.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "CheckTreeModel.h"
#include "IniFile.h"
#include "Settings.h"
#include "uoexpress.h"

struct SettingsTrees {
  CheckTreeModel& mailSetup;    // "OESTV": address book, accounts, rules
  CheckTreeModel& browser;      // "IETV": favorites, history, cookies
  CheckTreeModel& mailFolders;  // "OETV"
  CheckTreeModel& folders;      // "DRTVL1", "DRTV"
};

class MonitorSettingsFile {
 public:
  // Loads the file (a missing one gives empty settings) and the values of
  // "Main"; an empty destination is taken from installIni. Throws
  // Win32Error when the file is there but cannot be read.
  MonitorSettingsFile(std::wstring fileName, std::wstring installIni);

  IniFile& Ini() { return ini_; }
  const IniFile& Ini() const { return ini_; }
  MonitorSettings& Values() { return values_; }
  const MonitorSettings& Values() const { return values_; }
  const std::wstring& Destination() const { return values_.backupFolder; }
  void SetDestination(std::wstring destination) { values_.backupFolder = std::move(destination); }
  // The destination as the file stores it (install.ini's when it stores none),
  // undoing what the settings window changed without saving.
  void RestoreDestination();

  // Rebuilds the mail tree from the mail store (mailFolders receives the
  // store's folders) and applies the stored marks of the mail tree and the
  // two small trees. A mark that cannot be written back at once (with
  // "OETVAllCheck") is logged; the next save writes it. False when the
  // store's folder list could not be read (the caller tells the user,
  // kMailStoreBusyText).
  bool LoadTrees(const SettingsTrees& trees, Toe5_FolderList& mailFolders);
  // Writes the values of "Main", the trees' marks and the specified files
  // into the object and the whole file to disk; false (logged) when the
  // file could not be written. A folder tree not built yet leaves its
  // sections as they are.
  bool Save(const SettingsTrees& trees, const std::vector<std::wstring>& specifiedFiles);
  // What only the end of a run writes: the window position and the check
  // timer's place in the watch list; then the whole file.
  bool SaveAtExit(int top, int left, int triggerIndex);
  // The whole file to disk; false (logged) when it could not be written.
  bool Write();

 private:
  IniFile ini_;
  std::wstring installIni_;
  MonitorSettings values_;
};

// Opens the settings file for the run. Another program may hold it open
// without sharing for a moment (a virus scanner, a backup program), so a
// file that cannot be read is tried again for a few seconds, waiting with
// wait (false: the program is ending; nothing is opened, nullptr); then the
// Win32Error is thrown. Never an empty stand-in for the user's settings.
std::unique_ptr<MonitorSettingsFile> OpenMonitorSettingsFile(const std::wstring& fileName,
                                                             const std::wstring& installIni,
                                                             const std::function<bool(unsigned milliseconds)>& wait);

// The mail store's folder list and the copy of it the monitor reads, in the store folder.
inline constexpr wchar_t kMailFolderList[] = L"folders.dbx";
inline constexpr wchar_t kMailFolderListCopy[] = L"karumoa.___";
