#pragma once
// What the tests of the restore programs share: a user's machine as the
// restore meets it after a reinstallation (ini name, AppData and the shell
// folders in scratch folders, a settings file naming D:\ as the backup
// destination, the user backup folder on D: to fill), and the shell opening
// ".Reg" files with a stand-in registry editor that records what it merges.
#include <windows.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "BackupCatalog.h"
#include "TestSupport.h"

namespace RestoreTesting {

inline constexpr wchar_t kIniName[] = L"restoretest";
inline constexpr wchar_t kOsVersion[] = L"5,1";
inline constexpr wchar_t kUserFolder[] = L"D:\\karumoa\\restoretest\\";
inline constexpr wchar_t kRunOnceKey[] = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\RunOnce";

class Machine {
 public:
  Machine();
  ~Machine();
  Machine(const Machine&) = delete;
  Machine& operator=(const Machine&) = delete;

  // The live shell folders: Favorites, History, Cookies, My Documents.
  std::wstring Favorites() const { return live_ / L"Favorites\\"; }
  std::wstring History() const { return live_ / L"History\\"; }
  std::wstring Cookies() const { return live_ / L"Cookies\\"; }
  std::wstring MyDocuments() const { return live_ / L"My Documents\\"; }
  std::wstring SettingsFile() const;
  // The suite's log, where the restore tool notes what did not answer in time.
  std::wstring LogFile() const;
  // A program folder of its own (install.ini, and what a test copies there).
  const Harness::ScratchFolder& Program() const { return program_; }
  // A file in the user backup folder.
  static std::wstring Backup(std::wstring_view relative) { return kUserFolder + std::wstring(relative); }

 private:
  Harness::ScratchFolder appData_;
  Harness::ScratchFolder live_;
  Harness::ScratchFolder program_;
};

// The copies the user backup folder keeps of a user's live files, where the
// layout's own functions put them.
class UserBackup {
 public:
  explicit UserBackup(const LiveLocations& live) : live_(live) {}
  std::wstring MirrorOf(const std::wstring& livePath) const;
  std::wstring VersionOf(const std::wstring& livePath, UtcSeconds displaced) const;
  // The contents of every copy kept of a live file, oldest first.
  std::vector<std::string> Kept(const std::wstring& livePath) const;

 private:
  const LiveLocations& live_;
};

// Value of the machine's (or the user's) RunOnce key, nothing when absent.
std::optional<std::wstring> RunOnceValue(std::wstring_view name, HKEY root = HKEY_LOCAL_MACHINE);
// The tool's RunOnce values, under both keys.
void DeleteRunOnceValues();

// The user's log, line by line without the time stamps.
std::vector<std::wstring> LogLines();

// While it lives, the shell opens ".Reg" files with RegEditStandIn.exe in
// mode ("boxes", "silent", "mute"), copied into a folder of its own where it
// records each merged file.
class StandInRegistryEditor {
 public:
  explicit StandInRegistryEditor(std::wstring_view mode);
  ~StandInRegistryEditor();
  StandInRegistryEditor(const StandInRegistryEditor&) = delete;
  StandInRegistryEditor& operator=(const StandInRegistryEditor&) = delete;

  // The paths of the merged files, in the order merged.
  std::vector<std::wstring> Merged() const;
  // The bytes of the n-th merged file (from 0), as it was when merged.
  std::string MergedBytes(size_t n) const;

 private:
  Harness::ScratchFolder folder_;
};

// The ".Reg" association of the shell is removed: no program opens such files.
void RemoveRegAssociation();

}  // namespace RestoreTesting
