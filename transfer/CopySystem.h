#pragma once
// The system calls of a copy, one method a step, so the copy engine's tests
// can make one step fail the way the disks here cannot on demand: a full
// disk, a source that changes between two blocks, a refused rename, a
// destination over its allowance. What a failure means is the copy
// engine's (FileCopy.h); these only do and report. Every path is taken in
// the extended-length form when it needs it, so paths past MAX_PATH work.
#include <windows.h>

#include <string>
#include <vector>

#include "BackupVersions.h"
#include "ScopedHandle.h"

// Last-write time and size of a file.
struct FileStamp {
  FILETIME written{};
  ULONGLONG size = 0;
};

// A change must never go unnoticed, so the time is compared exactly.
inline bool SameStamp(const FileStamp& a, const FileStamp& b) {
  return CompareFileTime(&a.written, &b.written) == 0 && a.size == b.size;
}

class CopySystem {
 public:
  virtual ~CopySystem() = default;

  // By name, without opening the file; false for a folder or a missing file.
  virtual bool Stamp(const std::wstring& path, FileStamp& stamp);
  // Of an open file: two cheap queries (GetFileInformationByHandle would
  // also ask for the volume, which costs more than copying a block).
  virtual bool Stamp(HANDLE file, FileStamp& stamp);
  // The source, for reading while other programs read and write it; empty
  // when it cannot be opened (missing, or held exclusively).
  virtual ScopedHandle OpenSource(const std::wstring& path);
  // A new temporary file, replacing an older one, for this program alone;
  // empty with the system's error when it cannot be made.
  virtual ScopedHandle CreateTemporary(const std::wstring& path, DWORD& error);
  // An existing temporary file (made by the shell copy) for finishing.
  virtual ScopedHandle OpenTemporary(const std::wstring& path);
  // The verify pass reads only. The live file is opened so that every
  // other program may go on reading, writing, renaming and deleting it;
  // empty when it cannot be opened (missing, or held exclusively).
  virtual ScopedHandle OpenLiveToVerify(const std::wstring& path);
  // The backup copy, read from the disk itself, past the system's cache,
  // where the volume allows it: a copy written a moment ago would otherwise
  // come back from memory. Reads then take a buffer and sizes in whole
  // pages. Empty with the system's error when it cannot be opened.
  virtual ScopedHandle OpenCopyToVerify(const std::wstring& path, DWORD& error);
  virtual bool Read(HANDLE file, char* buffer, DWORD size, DWORD& read);
  // Writes all bytes; a short write is followed by another, so a full disk
  // shows as its own error rather than as a missing count.
  virtual bool Write(HANDLE file, const char* data, DWORD size, DWORD& error);
  // Gives the written file its time and puts data and time on the disk;
  // kept is the time the file carries afterwards (a volume may round it).
  virtual bool Finish(HANDLE file, const FILETIME& time, FILETIME& kept, DWORD& error);
  // One rename that replaces target, written through: a crash or a power
  // loss leaves the old file or the new one, never neither. A read-only
  // target is made writable first.
  virtual bool Replace(const std::wstring& temporary, const std::wstring& target);
  // One rename on the same volume that never replaces (NameTaken when to
  // exists), written through: how a copy moves into Versions and back.
  virtual MoveOutcome MoveAside(const std::wstring& from, const std::wstring& to);
  // A file, read-only or not; true when it is gone.
  virtual bool Delete(const std::wstring& path);
  virtual bool MakeFolder(const std::wstring& folder);
  // An empty folder.
  virtual bool RemoveFolder(const std::wstring& folder);
  // The names of the files in folder that match pattern (the system's wildcards).
  virtual std::vector<std::wstring> FileNames(const std::wstring& folder, const std::wstring& pattern);
  // The time now, in UTC.
  virtual FILETIME Now();

  // The drive's free and total bytes (root such as "D:\"); no system box.
  virtual bool DriveSpace(const std::wstring& root, ULARGE_INTEGER& available, ULARGE_INTEGER& total);
  // The bytes the backup may take of the drive (the support library's GetBackupPossibleSizeEx).
  virtual long long BackupAllowance(wchar_t drive);
};
