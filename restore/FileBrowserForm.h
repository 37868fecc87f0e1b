#pragma once
// FileBrowserForm, "ファイルの復元" (Restore.exe /BROWSE): the places the
// user protects as a tree of folders, the files the backup keeps of the
// chosen folder (or those a search by part of a name finds anywhere), the
// copies of the chosen file with their dates, and the restore of what is
// chosen to its place or into a folder. The index of the backup is built,
// and searched, on threads of their own; restores run on one too, with a
// progress bar and 中止. A file a restore would replace is kept in Versions
// first (RestoreKeptCopy).
#include <windows.h>
#include <commctrl.h>

#include <atomic>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "BackgroundWork.h"
#include "BackupCatalog.h"
#include "BackupIndex.h"
#include "Controls.h"
#include "Dialog.h"
#include "ReportView.h"

class FileBrowserForm : public Ui::Dialog {
 public:
  // userFolder: the user backup folder browsed (with its trailing backslash).
  FileBrowserForm(std::wstring userFolder, LiveLocations live, std::vector<std::wstring> specifiedFolders);
  ~FileBrowserForm() override;

  // What one restore did; the texts of the result box.
  struct RestoreReport {
    size_t restored = 0;
    size_t unchanged = 0;
    std::vector<std::wstring> failed;  // target paths
    bool cancelled = false;
  };

 protected:
  void OnInit() override;
  void OnShow() override;
  void OnCommand(UINT id, UINT code, HWND control) override;
  void OnCancel() override;
  void OnTimer(UINT_PTR id) override;
  void OnDpiChanged(UINT dpi) override;
  INT_PTR HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  // A row of the file list: a subfolder of the shown folder, or a file.
  // A search's answer, with the index its files belong to.
  struct Found {
    std::shared_ptr<const BackupIndex> index;
    std::vector<const IndexedFile*> files;
  };
  struct Row {
    const IndexedFile* file = nullptr;
    std::wstring folder;  // the subfolder's live path when no file
  };
  struct Node {
    size_t place = 0;
    std::wstring folder;  // live path; empty for the specified files
    bool listed = false;
  };
  // One file to put back: the copy chosen, or its newest when none, as base + relative.
  struct RestoreJob {
    std::wstring livePath;
    std::wstring relative;  // the file's name, or its path below a chosen folder's parent
    std::optional<KeptCopy> copy;
    std::wstring base;      // with its trailing backslash: the original place's or the folder chosen
  };

  void StartIndex();
  void IndexReady();
  void FillTree();
  HTREEITEM AddNode(HTREEITEM parent, const std::wstring& title, size_t place, std::wstring folder);
  void ListChildren(HTREEITEM item);
  void ShowFolder(const Node& node);
  void OpenSubfolder(const std::wstring& folder);
  void StartSearch();
  void SearchDone();
  void ShowRows(std::vector<Row> rows, bool withFolders);
  std::wstring CellOf(const Row& row, int column) const;
  // Answers the file list's LVN_GETDISPINFO.
  void GiveCell(LVITEMW& item);
  void ShowVersions();
  const IndexedFile* ChosenFile() const;
  std::optional<KeptCopy> ChosenCopy() const;
  std::vector<RestoreJob> ChosenJobs() const;
  void RestoreChosen(bool intoFolder);
  // On the restore's thread: every job in turn until cancel, done counting them.
  static RestoreReport RunRestore(const std::wstring& userFolder, const LiveLocations& live,
                                  const std::vector<RestoreJob>& jobs, std::atomic<size_t>& done,
                                  const std::atomic<bool>& cancel);
  void RestoreDone();
  void OpenCopy();
  void SetBusy(bool busy);
  void ShowStatus(std::wstring_view text) const { SB.SetText(text); }
  // The shell's small picture of a folder or of a file of that name's type.
  int IconOf(std::wstring_view name, bool folder);

  std::wstring userFolder_;
  LiveLocations live_;
  std::vector<BrowsePlace> places_;
  std::shared_ptr<const BackupIndex> index_;
  Ui::BackgroundResult<std::shared_ptr<const BackupIndex>> indexing_;
  Ui::BackgroundResult<Found> searching_;
  Ui::BackgroundResult<RestoreReport> restoring_;
  std::shared_ptr<std::atomic<size_t>> restoredSoFar_;
  std::shared_ptr<std::atomic<bool>> cancel_;
  size_t restoreTotal_ = 0;
  std::vector<std::unique_ptr<Node>> nodes_;
  std::optional<size_t> shownNode_;
  std::vector<Row> rows_;
  bool withFolders_ = false;
  std::vector<KeptCopy> copies_;  // of the chosen file, newest first as listed
  std::map<std::wstring, int> icons_;  // by upper-case extension; "\\" for a folder

  Ui::TreeView TV_Places;
  Ui::Label LBL_Search;
  Ui::Edit ED_Search;
  Ui::ReportView LV_Files;
  Ui::Label LBL_Versions;
  Ui::ReportView LV_Versions;
  Ui::ProgressBar PB_Restore;
  Ui::Button BTN_RestoreHere;
  Ui::Button BTN_RestoreTo;
  Ui::Button BTN_Open;
  Ui::Button BTN_Close;
  Ui::StatusBar SB;
};
