#pragma once
// TFRM_Main: the copy worker. It reads the settings, checks the backup
// destination, makes one pass over this user's spool entries, copies what
// they name into the user backup folder and reports on the transfer channel.
// Its hidden top-level window (class "TApplication", title "Transfer") tells
// the monitor that a worker runs and receives the shutdown query.
#include <windows.h>

#include <exception>
#include <string>
#include <string_view>

#include "FileCopy.h"
#include "MemoryMap.h"

class TFRM_Main : private CopyHost {
 public:
  explicit TFRM_Main(HINSTANCE instance);
  ~TFRM_Main();
  TFRM_Main(const TFRM_Main&) = delete;
  TFRM_Main& operator=(const TFRM_Main&) = delete;

  // Settings file, destination, channel and masks; sets the abort flag when
  // there is nothing this run can do.
  void ReadSettings();
  bool Aborted() const { return flags_.abort; }
  void RunSpoolPass();
  // "TTerminate" twice: the channel keeps only the latest text.
  void PostTerminate();
  // Runs the pending window messages (channel updates, shutdown query);
  // rethrows what a handler could not deal with.
  void ProcessMessages() override;

 private:
  void Post(std::wstring_view message) override;
  bool ConfirmSmallerCopy(const std::wstring& source) override;

  void OnChannelUpdate(int slot);
  LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam);
  static LRESULT CALLBACK WindowProc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam);

  void ProcessEntries(const std::wstring& spoolFolder);
  void HandleEntry(const std::wstring& path, std::wstring_view fileName);
  void HandleMailStore();
  void HandleAddressBook();
  void HandleSpecifiedFiles();
  void HandleUserDic();
  void HandleBrowserFolder(std::wstring_view progress, bool history);
  void HandleDriveFolder();
  void HandleMyDocFolder();
  void HandleRegistry(bool netTrans);

  HINSTANCE instance_;
  HWND wnd_ = nullptr;
  MemMapEvt channel_;
  WorkerFlags flags_;
  Copier copier_;
  std::wstring iniName_;
  std::wstring destination_;  // "BackupFolder" with a trailing backslash
  std::wstring userFolder_;   // destination + "karumoa\" + ini name + "\"
  StringList work_;           // lines of the entry being handled
  std::exception_ptr pendingError_;
};
