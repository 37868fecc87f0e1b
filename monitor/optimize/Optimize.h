#pragma once
// The optimizer's work without windows: bringing the user backup folder in
// line with the selection by deleting copies of what is no longer protected
// or no longer exists at its source. It never copies.
//
// Deletion is confined to the user backup folder: a path that is not
// strictly below it, that names "." or ".." or that passes through a link or
// junction is never deleted, and a link met on a walk is neither followed
// nor removed. A folder that cannot be emptied stays, with whatever could
// not be deleted in it; only the removal of an unselected item reports it.
//
// With previous versions kept, a copy of a kind that keeps them
// (BackupVersions.h) is not deleted but moved into Versions, as a version
// displaced when the optimization began: the retention deletes it once it
// is old enough, and until then it can be brought back. A whole unprotected
// folder goes into Versions file by file.
//
// The file system is reached through BackupFileSystem, so tests can show
// the pruner links that the platform here cannot make.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "BackupVersions.h"
#include "ProtectedKinds.h"

using StringList = std::vector<std::wstring>;

struct BackupEntry {
  std::wstring name;
  bool folder = false;
  bool link = false;  // a symbolic link or junction (any reparse point)
};

class BackupFileSystem {
 public:
  // Every entry but "." and "..", of any attributes.
  virtual std::vector<BackupEntry> List(const std::wstring& folder) = 0;
  // The path itself is a link or junction.
  virtual bool IsLink(const std::wstring& path) = 0;
  virtual bool FileExists(const std::wstring& path) = 0;
  virtual bool FolderExists(const std::wstring& path) = 0;
  virtual bool PathExists(const std::wstring& path) = 0;
  // Resets the file's attributes to normal and deletes it.
  virtual bool RemoveFile(const std::wstring& path) = 0;
  // Removes an empty folder.
  virtual bool RemoveFolder(const std::wstring& path) = 0;
  // Creates a folder with its parents; true when it exists afterwards.
  virtual bool MakeFolder(const std::wstring& path) = 0;
  // Renames a file on its volume, never over an existing one.
  virtual MoveOutcome MoveAside(const std::wstring& from, const std::wstring& to) = 0;

 protected:
  ~BackupFileSystem() = default;
};

// The Win32 file system.
BackupFileSystem& SystemBackupFileSystem();

// What the optimizer needs to know of the selection and the machine.
struct OptimizeSelection {
  std::wstring destination;  // D, as the settings window shows it
  std::wstring userFolder;   // D\karumoa\<ini name>\ (with a trailing backslash)
  std::function<bool(ProtectedKind kind)> isItemSelected;
  std::function<std::wstring(std::wstring_view code)> backupFolderText;  // GetBackupFolder(backup code, D)
  std::function<std::wstring(std::wstring_view name)> regFolder;         // GetRegFolder
  StringList mailFiles;           // the mail file list of the watch list
  StringList specifiedFiles;      // full paths
  StringList checkedPaths;        // folder tree nodes checked, ending in a backslash
  StringList partialPaths;        // folder tree nodes partly checked
  bool keepVersions = true;       // "以前の版を残す"
};

class BackupPruner {
 public:
  BackupPruner(BackupFileSystem& files, std::wstring userFolder, std::function<void()> letMessagesRun = {});

  // From now on the copies of kinds that keep versions move into Versions,
  // as versions displaced at now, instead of being deleted.
  void KeepVersions(UtcSeconds now);
  // The kind whose backup the next removals belong to.
  void SetKind(ProtectedKind kind) { kind_ = kind; }

  // True when path may be deleted: strictly below the user backup folder,
  // without "." or ".." and through no link (the user folder included).
  bool MayDelete(const std::wstring& path);
  // Deletes a file, or moves it into Versions; false when it is outside,
  // or could be neither deleted nor moved.
  bool RemoveFile(const std::wstring& path);
  // Deletes a folder with everything in it; links inside are left alone,
  // and so is the folder holding them. False when anything stays.
  bool DeleteTree(const std::wstring& path);

  // Keeps of B what still exists at S.
  void MirrorPrune(const std::wstring& backup, const std::wstring& source);
  // Keeps of B the folders some checked path reaches and the files that exist at S.
  void PruneToChecked(const std::wstring& backup, const std::wstring& source, const StringList& checkedPaths);
  // Deletes the files directly in folder; subfolders stay.
  void DeleteFilesIn(const std::wstring& folder);

 private:
  void Walked();
  // A file found deletable: moved into Versions or deleted.
  bool Discard(const std::wstring& path);

  BackupFileSystem& files_;
  std::wstring userFolder_;
  std::function<void()> letMessagesRun_;
  std::optional<UtcSeconds> versionsAt_;  // when copies move into Versions, the time they carry
  std::optional<ProtectedKind> kind_;  // none: every removal deletes
};

// One row of the optimizer, by the kind whose backup code it carries (the
// folders' row is My Documents', whose area holds the drive folders too);
// false when an unselected item could not be removed. Sets the pruner's kind.
bool OptimizeItem(ProtectedKind kind, const OptimizeSelection& selection, BackupPruner& pruner,
                  BackupFileSystem& files);
void OptimizeMail(const std::wstring& folder, const StringList& mailFiles, BackupPruner& pruner, BackupFileSystem& files);
void OptimizeFiles(const OptimizeSelection& selection, BackupPruner& pruner, BackupFileSystem& files);
void OptimizeFolders(const OptimizeSelection& selection, BackupPruner& pruner, BackupFileSystem& files);
