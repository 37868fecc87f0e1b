/*
 * Shows the backup as a tree of folders, a virtual file list and a list of versions, and restores
 * or opens what the user picks. Building the index, searching and restoring run as background
 * tasks; each posts a window message when done, and its handler takes the result. A new index
 * refills the tree, and selecting a tree node shows that folder's rows. The rows point into the
 * current index, so they are replaced along with it. A finished restore starts the indexing again.
 */
#include "FileBrowserForm.h"

#include <shellapi.h>

#include <algorithm>

#include "Application.h"
#include "FileSystem.h"
#include "KarumoaCommon.h"
#include "MessageBox.h"
#include "Messages.h"
#include "PathText.h"
#include "RestoreResources.h"
#include "SelTreeFolder.h"
#include "Text.h"

namespace {

constexpr wchar_t kClassName[] = L"TFRM_FileRestore";
constexpr wchar_t kCaption[] = L"ファイルの復元";
constexpr wchar_t kDeletedMark[] = L" (削除済み)";
constexpr wchar_t kIndexing[] = L"バックアップを読み込んでいます…";
constexpr wchar_t kFilesInBackup[] = L" 個のファイルがバックアップにあります。";
constexpr wchar_t kSearching[] = L"検索しています…";
constexpr wchar_t kFound[] = L" 件見つかりました。";
constexpr wchar_t kFoundFirst[] = L"件目までを表示しています。名前をもっと詳しく入力してください。";
constexpr wchar_t kRestoring[] = L"復元しています…";
constexpr wchar_t kChooseFirst[] = L"復元するファイルかフォルダを一覧で選んでください。";
constexpr wchar_t kChooseOne[] = L"開くファイルを一覧で選んでください。";
constexpr wchar_t kOpenFailed[] = L"バックアップのファイルを開けませんでした: ";
constexpr wchar_t kTargetCaption[] = L"復元先のフォルダ";
constexpr wchar_t kMirrorCopy[] = L"最新のバックアップ";
constexpr wchar_t kVersionCopy[] = L"以前の版";
constexpr wchar_t kResultRestored[] = L" 個のファイルを復元しました。";
constexpr wchar_t kResultUnchanged[] = L" 個のファイルはすでにバックアップと同じでした。";
constexpr wchar_t kResultFailed[] = L" 個のファイルを復元できませんでした:";
constexpr wchar_t kResultCancelled[] = L"復元を中止しました。";
constexpr wchar_t kResultKept[] = L"内容の違うファイルを置き換えたときは、そのファイルを以前の版に残してあります。";
constexpr wchar_t kOpenFolder[] = L"カルモア\\開いたバックアップ\\";
constexpr size_t kShownFound = 1000;   // search results shown at most
constexpr size_t kFailuresListed = 10;  // failed files named in the result box

enum : UINT {
  IDC_PLACES = 10,
  IDC_SEARCHLABEL,
  IDC_SEARCH,
  IDC_FILES,
  IDC_VERSIONSLABEL,
  IDC_VERSIONS,
  IDC_PROGRESS,
  IDC_RESTOREHERE,
  IDC_RESTORETO,
  IDC_OPEN,
  IDC_STATUS,
};
constexpr UINT WM_INDEXREADY = Ui::kFirstProgramMessage + 1;
constexpr UINT WM_SEARCHDONE = Ui::kFirstProgramMessage + 2;
constexpr UINT WM_RESTOREDONE = Ui::kFirstProgramMessage + 3;
constexpr UINT_PTR kProgressTimer = 1;

// As Explorer shows sizes: whole kilobytes, rounded up.
std::wstring SizeText(ULONGLONG bytes) { return GroupedCount((bytes + 1023) / 1024) + L" KB"; }

// Gives an empty text when the time cannot be converted. The null time zone stands for the one set
// on this machine.
std::wstring LocalTimeText(const FILETIME& utc) {
  SYSTEMTIME utcParts{}, local{};
  if (!FileTimeToSystemTime(&utc, &utcParts) || !SystemTimeToTzSpecificLocalTime(nullptr, &utcParts, &local))
    return L"";
  wchar_t text[32];
  swprintf(text, 32, L"%04u/%02u/%02u %02u:%02u:%02u", local.wYear, local.wMonth, local.wDay, local.wHour,
           local.wMinute, local.wSecond);
  return text;
}

std::wstring DisplayName(const IndexedFile& file) {
  return std::wstring(file.Name()) + (file.deletedAtSource ? kDeletedMark : L"");
}

std::wstring ReportText(const FileBrowserForm::RestoreReport& report) {
  std::wstring text;
  if (report.cancelled) text += std::wstring(kResultCancelled) + L"\r\n";
  text += GroupedCount(report.restored) + kResultRestored;
  if (report.unchanged) text += L"\r\n" + GroupedCount(report.unchanged) + kResultUnchanged;
  if (!report.failed.empty()) {
    text += L"\r\n\r\n" + GroupedCount(report.failed.size()) + kResultFailed;
    // The heading above counts all failures while the list stops at kFailuresListed: with 12
    // failures, 10 are named and an ellipsis line follows.
    for (size_t i = 0; i < report.failed.size() && i < kFailuresListed; ++i) text += L"\r\n  " + report.failed[i];
    if (report.failed.size() > kFailuresListed) text += L"\r\n  …";
  }
  if (report.restored) text += std::wstring(L"\r\n\r\n") + kResultKept;
  return text;
}

}  // namespace

// Runs on the background thread and works only with its arguments. done and cancel are shared with
// the window, which is why they are atomic.
FileBrowserForm::RestoreReport FileBrowserForm::RunRestore(const std::wstring& userFolder, const LiveLocations& live,
                                                           const std::vector<RestoreJob>& jobs, std::atomic<size_t>& done,
                                                           const std::atomic<bool>& cancel) {
  RestoreReport report;
  // Read once, so every file of one run is restored with the same time.
  const UtcSeconds now = UtcNow();
  for (const RestoreJob& job : jobs) {
    // Asked only between files: the file in hand is finished first, and the report still holds
    // what was done until then.
    if (cancel) {
      report.cancelled = true;
      break;
    }
    const std::wstring target = job.base + job.relative;
    // Only a single chosen file brings its copy along. For the others the copies are looked up
    // here, one job at a time, so choosing a large folder does not hold up the window.
    const std::optional<KeptCopy> copy = job.copy ? job.copy : CopyAt(KeptCopiesOf(userFolder, job.livePath, live), std::nullopt);
    // With no copy left, or when PassesThroughLink objects to the target, RestoreKeptCopy is not
    // called and the file is reported as failed.
    const CopyRestore outcome = !copy || PassesThroughLink(job.base, job.relative)
                                    ? CopyRestore::Failed
                                    : RestoreKeptCopy(userFolder, *copy, target, now);
    // Counts failures too, so the progress bar reaches its end whatever the outcomes.
    ++done;
    if (outcome == CopyRestore::Restored) ++report.restored;
    else if (outcome == CopyRestore::Unchanged) ++report.unchanged;
    else report.failed.push_back(target);
  }
  return report;
}


// places_ is built from the member live_, because the parameter has been moved from by then; live_
// therefore has to be declared before places_.
FileBrowserForm::FileBrowserForm(std::wstring userFolder, LiveLocations live, std::vector<std::wstring> specifiedFolders)
    : Dialog(Options{kClassName, 0, LoadIconW(Ui::Application::Instance(), MAKEINTRESOURCEW(IDI_RESTORE)), kCaption,
                     WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX, WS_EX_APPWINDOW, 768, 534}),
      userFolder_(std::move(userFolder)),
      live_(std::move(live)),
      places_(BrowsePlacesOf(live_, specifiedFolders)),
      restoredSoFar_(std::make_shared<std::atomic<size_t>>(0)),
      cancel_(std::make_shared<std::atomic<bool>>(false)) {}

FileBrowserForm::~FileBrowserForm() {
  // A restore under way stops at its next file; the threads own what they touch.
  *cancel_ = true;
}

void FileBrowserForm::OnInit() {
  TV_Places.Create(hwnd_, IDC_PLACES, {8, 8, 220, 458});
  LBL_Search.Create(hwnd_, IDC_SEARCHLABEL, L"名前で検索:", {236, 12, 74, 16});
  ED_Search.Create(hwnd_, IDC_SEARCH, L"", {312, 8, 448, 22});
  LV_Files.CreateVirtual(hwnd_, IDC_FILES, {236, 36, 524, 258},
                  {{L"名前", 188}, {L"サイズ", 56, true}, {L"更新日時", 136}, {L"版の数", 48, true}, {L"フォルダ", 72}});
  LV_Files.AllowManySelected();
  // Has to be set before IconOf assigns an image list, since a list view without this style
  // destroys its lists along with itself.
  SetWindowLongPtrW(LV_Files.Handle(), GWL_STYLE, GetWindowLongPtrW(LV_Files.Handle(), GWL_STYLE) | LVS_SHAREIMAGELISTS);
  LBL_Versions.Create(hwnd_, IDC_VERSIONSLABEL, L"選んだファイルの版:", {236, 302, 300, 16});
  LV_Versions.Create(hwnd_, IDC_VERSIONS, {236, 320, 524, 146},
                     {{L"更新日時", 130}, {L"サイズ", 80, true}, {L"種類", 290}});
  PB_Restore.Create(hwnd_, IDC_PROGRESS, {8, 478, 168, 18});
  PB_Restore.Hide();
  BTN_RestoreHere.Create(hwnd_, IDC_RESTOREHERE, L"元の場所に復元(&R)", {184, 474, 130, 26});
  BTN_RestoreTo.Create(hwnd_, IDC_RESTORETO, L"フォルダを指定して復元(&F)...", {320, 474, 170, 26});
  BTN_Open.Create(hwnd_, IDC_OPEN, L"バックアップを開く(&O)", {496, 474, 150, 26});
  BTN_Close.Create(hwnd_, IDCANCEL, L"閉じる", {670, 474, 90, 26});
  SB.Create(hwnd_, IDC_STATUS);
  CenterOnScreen();
}

void FileBrowserForm::OnShow() { StartIndex(); }

void FileBrowserForm::OnDpiChanged(UINT) {
  LV_Files.ScaleColumns();
  LV_Versions.ScaleColumns();
}

void FileBrowserForm::StartIndex() {
  ShowStatus(kIndexing);
  // The tasks capture the handle by value rather than this, so they need nothing from the form
  // object when they finish.
  const HWND window = hwnd_;
  indexing_.Start(
      [userFolder = userFolder_, places = places_, live = live_]() -> std::shared_ptr<const BackupIndex> {
        // The shell loads its pictures once per process: here, not when the window shows the first folder.
        SHFILEINFOW info{};
        // With SHGFI_USEFILEATTRIBUTES the name is only an example: no folder called "folder" has
        // to exist.
        SHGetFileInfoW(L"folder", FILE_ATTRIBUTE_DIRECTORY, &info, sizeof info,
                       SHGFI_USEFILEATTRIBUTES | SHGFI_SYSICONINDEX | SHGFI_SMALLICON);
        return std::make_shared<const BackupIndex>(BackupIndex::Build(userFolder, places, live));
      },
      [window] { PostMessageW(window, WM_INDEXREADY, 0, 0); });
}

void FileBrowserForm::IndexReady() {
  std::optional<std::shared_ptr<const BackupIndex>> index = indexing_.Take();
  // Without a result to take, the index and tree stay as they are.
  if (!index) return;
  index_ = std::move(*index);
  ShowStatus(GroupedCount(index_->FileCount()) + kFilesInBackup);
  FillTree();
  // Covers text typed before the first index was there, when StartSearch returned early, and
  // repeats a search whose results pointed into the index just replaced.
  if (!ED_Search.Text().empty()) StartSearch();
}

void FileBrowserForm::FillTree() {
  // Saved first, because shownNode_ is reset below and deleting the items can itself change the
  // selection.
  const std::optional<size_t> shown = shownNode_;
  TreeView_DeleteAllItems(TV_Places.Handle());
  // The tree items carry positions in nodes_, so both are emptied together and filled again from
  // zero.
  nodes_.clear();
  rows_.clear();
  LV_Files.Clear();
  LV_Versions.Clear();
  shownNode_.reset();
  HTREEITEM first = nullptr;
  for (size_t place = 0; place < places_.size(); ++place) {
    const HTREEITEM item = AddNode(TVI_ROOT, places_[place].title, place, places_[place].liveFolder);
    if (!first) first = item;
  }
  // After a rebuild the place shown before stays in view; deeper folders close.
  if (shown && *shown < places_.size()) {
    // The places are added before any subfolder, so a node number below places_.size() is also the
    // position among the root items. With 5 places, node 3 is the fourth root item, while node 7
    // was a subfolder and the first place is selected instead.
    HTREEITEM item = TreeView_GetRoot(TV_Places.Handle());
    for (size_t i = 0; item && i < *shown; ++i) item = TreeView_GetNextSibling(TV_Places.Handle(), item);
    if (item) first = item;
  }
  // The selection sends TVN_SELCHANGEDW, and HandleMessage then sets shownNode_ and fills the
  // list.
  if (first) TreeView_SelectItem(TV_Places.Handle(), first);
}

HTREEITEM FileBrowserForm::AddNode(HTREEITEM parent, const std::wstring& title, size_t place, std::wstring folder) {
  // Worked out before folder is moved into the node. It only decides whether the item can be
  // expanded; the children themselves are added by ListChildren on the first expansion.
  const bool hasFolders = index_ && !folder.empty() && !index_->List(place, folder).folders.empty();
  nodes_.push_back(std::make_unique<Node>(Node{place, std::move(folder), false}));
  TVINSERTSTRUCTW insert{};
  insert.hParent = parent;
  insert.hInsertAfter = TVI_LAST;
  insert.item.mask = TVIF_TEXT | TVIF_PARAM | TVIF_CHILDREN;
  // The structure wants a writable pointer, hence the copy of the const title; the tree keeps its
  // own text after the insertion.
  std::wstring text = title;
  insert.item.pszText = text.data();
  insert.item.cChildren = hasFolders ? 1 : 0;
  // The node was appended just above, so its number is the last one.
  insert.item.lParam = static_cast<LPARAM>(nodes_.size() - 1);
  return TreeView_InsertItem(TV_Places.Handle(), &insert);
}

void FileBrowserForm::ListChildren(HTREEITEM item) {
  TVITEMW tv{};
  tv.mask = TVIF_PARAM;
  tv.hItem = item;
  if (!TreeView_GetItem(TV_Places.Handle(), &tv) || !index_) return;
  // The reference survives the AddNode calls below: nodes_ may move its pointers when it grows,
  // but not the nodes they own.
  Node& node = *nodes_[static_cast<size_t>(tv.lParam)];
  // A second expansion must not add the same children again.
  if (node.listed || node.folder.empty()) return;
  node.listed = true;
  const size_t place = node.place;
  const std::wstring base = IncludeTrailingBackslash(node.folder);
  for (const std::wstring& name : index_->List(place, node.folder).folders) AddNode(item, name, place, base + name);
}

void FileBrowserForm::ShowFolder(const Node& node) {
  if (!index_) return;
  const BackupIndex::Listing listing = index_->List(node.place, node.folder);
  std::vector<Row> rows;
  const std::wstring base = IncludeTrailingBackslash(node.folder);
  // A row without a file is a subfolder and carries its full path. For a node without a folder,
  // List returns no subfolders, so base goes unused.
  for (const std::wstring& name : listing.folders) rows.push_back({nullptr, base + name});
  for (const IndexedFile* file : listing.files) rows.push_back({file, L""});
  ShowRows(std::move(rows), node.folder.empty());
}

// withFolders: the folder column names each file's folder (search results, the specified files).
// The list asks for the cells it shows (CellOf), so any number of rows is shown at once.
void FileBrowserForm::ShowRows(std::vector<Row> rows, bool withFolders) {
  LV_Files.Clear();
  LV_Versions.Clear();
  // These belong to the selection in the old rows; kept, they could be offered for a file that is
  // no longer chosen.
  copies_.clear();
  // The rows have to be in place before the count is set, because from then on the list view asks
  // for cells by position in rows_.
  rows_ = std::move(rows);
  withFolders_ = withFolders;
  LV_Files.SetVirtualRowCount(static_cast<int>(rows_.size()));
}

std::wstring FileBrowserForm::CellOf(const Row& row, int column) const {
  // Subfolder rows fill the name column only.
  if (!row.file) return column == 0 ? LastComponent(row.folder) : L"";
  switch (column) {
    case 0: return DisplayName(*row.file);
    case 1: return SizeText(row.file->size);
    case 2: return LocalTimeText(row.file->lastWrite);
    case 3: return std::to_wstring(row.file->copies);
    case 4: return withFolders_ ? std::wstring(row.file->Folder()) : L"";
    default: return L"";
  }
}

void FileBrowserForm::GiveCell(LVITEMW& item) {
  // The row number comes from the control, so it is checked against the rows held now.
  if (item.iItem < 0 || static_cast<size_t>(item.iItem) >= rows_.size()) return;
  const Row& row = rows_[static_cast<size_t>(item.iItem)];
  if ((item.mask & LVIF_TEXT) && item.pszText && item.cchTextMax > 0) {
    const std::wstring text = CellOf(row, item.iSubItem);
    // Cuts text that is too long for the control's buffer and still ends it with a null.
    lstrcpynW(item.pszText, text.c_str(), item.cchTextMax);
  }
  // Only the first column gets a picture; the others say I_IMAGENONE.
  if (item.mask & LVIF_IMAGE)
    item.iImage = item.iSubItem != 0 ? I_IMAGENONE : row.file ? IconOf(row.file->Name(), false) : IconOf(row.folder, true);
}

// The system's list of small pictures is shared by the process: the list view must not destroy it.
int FileBrowserForm::IconOf(std::wstring_view name, bool folder) {
  const size_t dot = name.rfind(L'.');
  // One picture is kept per extension: "a.txt" and "B.TXT" share ".TXT", and names without a dot
  // share the empty key. No extension can contain a backslash, so the folder key cannot clash with
  // one.
  const std::wstring key = folder ? L"\\" : dot == std::wstring_view::npos ? L"" : UpperCase(name.substr(dot));
  if (const auto known = icons_.find(key); known != icons_.end()) return known->second;
  SHFILEINFOW info{};
  // A made-up name such as "file.TXT" is enough, since the shell is told to go by the name and
  // attributes instead of looking at the disk.
  const std::wstring probe = folder ? L"folder" : L"file" + key;
  const auto images = reinterpret_cast<HIMAGELIST>(
      SHGetFileInfoW(probe.c_str(), folder ? FILE_ATTRIBUTE_DIRECTORY : FILE_ATTRIBUTE_NORMAL, &info, sizeof info,
                     SHGFI_USEFILEATTRIBUTES | SHGFI_SYSICONINDEX | SHGFI_SMALLICON));
  if (images) LV_Files.SetImages(images);
  // A failure is remembered as -1 as well, so the shell is not asked again for that extension.
  return icons_[key] = images ? info.iIcon : -1;
}

void FileBrowserForm::StartSearch() {
  const std::wstring query = ED_Search.Text();
  if (!index_) return;  // searched once the index is there
  if (query.empty()) {
    // The empty task posts no message, so the folder is shown right here. SearchDone also drops
    // any result that arrives while the box is empty.
    searching_.Start([] { return Found{}; }, [] {});
    ShowStatus(GroupedCount(index_->FileCount()) + kFilesInBackup);
    if (shownNode_) ShowFolder(*nodes_[*shownNode_]);
    return;
  }
  ShowStatus(kSearching);
  const HWND window = hwnd_;
  // The search shares the index, so a rebuild meanwhile leaves it valid.
  searching_.Start([index = index_, query] { return Found{index, index->Search(query, kShownFound + 1)}; },
                   [window] { PostMessageW(window, WM_SEARCHDONE, 0, 0); });
}

void FileBrowserForm::SearchDone() {
  std::optional<Found> found = searching_.Take();
  // A search of an index since replaced is dropped: the new one searches again.
  if (!found || found->index != index_ || ED_Search.Text().empty()) return;
  // The search asks for one file more than is shown: 1001 hits prove there are more, while exactly
  // 1000 are a complete result.
  const bool more = found->files.size() > kShownFound;
  if (more) found->files.resize(kShownFound);
  std::vector<Row> rows;
  for (const IndexedFile* file : found->files) rows.push_back({file, L""});
  ShowRows(std::move(rows), true);
  // rows was moved into ShowRows, so the number is read from rows_.
  ShowStatus(more ? GroupedCount(kShownFound) + kFoundFirst : GroupedCount(rows_.size()) + kFound);
}

// A subfolder opened in the list is selected in the tree, as Explorer does.
void FileBrowserForm::OpenSubfolder(const std::wstring& folder) {
  const HWND tree = TV_Places.Handle();
  // Folder rows come from the node selected in the tree, so the opened folder is one of its
  // children.
  const HTREEITEM parent = TreeView_GetSelection(tree);
  if (!parent) return;
  // Expanding for the first time sends TVN_ITEMEXPANDINGW, and ListChildren adds the children
  // during this call, before the loop looks for them.
  TreeView_Expand(tree, parent, TVE_EXPAND);
  for (HTREEITEM child = TreeView_GetChild(tree, parent); child; child = TreeView_GetNextSibling(tree, child)) {
    TVITEMW tv{};
    tv.mask = TVIF_PARAM;
    tv.hItem = child;
    // Both paths are put together from the same parent folder and the same listed name, so an
    // exact comparison is enough.
    if (TreeView_GetItem(tree, &tv) && nodes_[static_cast<size_t>(tv.lParam)]->folder == folder) {
      TreeView_SelectItem(tree, child);
      return;
    }
  }
}

// Null unless exactly one row is selected and that row is a file. The pointer belongs to the
// current index.
const IndexedFile* FileBrowserForm::ChosenFile() const {
  const std::vector<int> selected = LV_Files.SelectedRows();
  if (selected.size() != 1) return nullptr;
  return rows_[static_cast<size_t>(selected.front())].file;
}

void FileBrowserForm::ShowVersions() {
  LV_Versions.Clear();
  copies_.clear();
  const IndexedFile* file = ChosenFile();
  if (!file) return;
  // Read from the backup at this moment, not from the index, which holds only the number of copies
  // and the newest one's data.
  copies_ = KeptCopiesOf(userFolder_, file->livePath, live_);
  // Puts the newest copy on top. The rows are added in the order of copies_, so a row number is
  // also a position in copies_, as ChosenCopy assumes.
  std::reverse(copies_.begin(), copies_.end());
  for (const KeptCopy& copy : copies_)
    LV_Versions.AddRow({LocalTimeText(copy.lastWrite), SizeText(copy.size), copy.version ? kVersionCopy : kMirrorCopy});
  if (!copies_.empty()) LV_Versions.SelectRow(0);
}

std::optional<KeptCopy> FileBrowserForm::ChosenCopy() const {
  if (!ChosenFile() || copies_.empty()) return std::nullopt;
  const int row = LV_Versions.SelectedRow();
  // With no version selected, the first and therefore newest copy is taken.
  return copies_[row < 0 ? 0 : static_cast<size_t>(row)];
}

std::vector<FileBrowserForm::RestoreJob> FileBrowserForm::ChosenJobs() const {
  std::vector<RestoreJob> jobs;
  if (!index_) return jobs;
  // Only a single chosen file honours the version picked in the lower list; with several rows
  // selected, each job leaves its copy open for RunRestore to find.
  if (ChosenFile()) {
    jobs.push_back({ChosenFile()->livePath, std::wstring(ChosenFile()->Name()), ChosenCopy(), {}});
    return jobs;
  }
  for (int selected : LV_Files.SelectedRows()) {
    const Row& row = rows_[static_cast<size_t>(selected)];
    if (row.file) {
      jobs.push_back({row.file->livePath, std::wstring(row.file->Name()), std::nullopt, {}});
      continue;
    }
    // A folder: every file below it, under the folder's own name.
    const size_t place = nodes_[*shownNode_]->place;
    // Keeps the folder's own name in the relative path: for D:\Work\Plans, the file
    // D:\Work\Plans\a\b.txt becomes Plans\a\b.txt.
    const size_t skip = ExtractFilePath(row.folder).size();
    for (const IndexedFile* file : index_->FilesBelow(place, row.folder))
      jobs.push_back({file->livePath, file->livePath.substr(skip), std::nullopt, {}});
  }
  return jobs;
}

void FileBrowserForm::RestoreChosen(bool intoFolder) {
  std::vector<RestoreJob> jobs = ChosenJobs();  // every base still to be set
  if (jobs.empty()) {
    Ui::ShowMessage(hwnd_, kChooseFirst, Ui::MessageIcon::Information);
    return;
  }
  std::wstring folder;
  if (intoFolder) {
    TFRM_SelTreeFolder dialog(kTargetCaption);
    // Leaving the folder dialog without OK ends here, before any counter or button has changed.
    if (dialog.ShowModal(hwnd_) != IDOK) return;
    folder = IncludeTrailingBackslash(dialog.Path());
  }
  // For the original place the base is the live path without its relative end:
  // D:\Work\Plans\a\b.txt less Plans\a\b.txt leaves D:\Work\, and RunRestore joins the two again.
  for (RestoreJob& job : jobs)
    job.base = intoFolder ? folder : job.livePath.substr(0, job.livePath.size() - job.relative.size());
  // Read before jobs is moved into the task. It and the two shared values are set before the
  // start, so the timer and the thread begin with fresh numbers.
  restoreTotal_ = jobs.size();
  *restoredSoFar_ = 0;
  *cancel_ = false;
  SetBusy(true);
  const HWND window = hwnd_;
  // The task gets copies of the data and shares ownership of the counter and the cancel flag, so
  // these stay valid even if the form is destroyed first.
  restoring_.Start(
      [userFolder = userFolder_, live = live_, jobs = std::move(jobs), done = restoredSoFar_, cancel = cancel_] {
        return RunRestore(userFolder, live, jobs, *done, *cancel);
      },
      [window] { PostMessageW(window, WM_RESTOREDONE, 0, 0); });
}

void FileBrowserForm::RestoreDone() {
  std::optional<RestoreReport> report = restoring_.Take();
  if (!report) return;
  // Comes before the message box, which waits for the user: the timer is stopped and the progress
  // bar hidden while the report is read.
  SetBusy(false);
  const bool failed = !report->failed.empty();
  Ui::ShowMessage(hwnd_, ReportText(*report), failed ? Ui::MessageIcon::Warning : Ui::MessageIcon::Information);
  // The restore moved replaced files into Versions: the counts of versions changed.
  StartIndex();
}

void FileBrowserForm::SetBusy(bool busy) {
  // Keeps a second restore from starting while one runs. The close button stays usable because it
  // serves to stop the restore.
  for (const Ui::Window* control : {&BTN_RestoreHere, &BTN_RestoreTo, &BTN_Open})
    control->Enable(!busy);
  BTN_Close.SetText(busy ? L"中止" : L"閉じる");
  PB_Restore.SetPosition(0);
  PB_Restore.Show(busy ? SW_SHOW : SW_HIDE);
  if (busy) {
    ShowStatus(kRestoring);
    // The window looks at the shared counter ten times a second, so the thread need not send a
    // message for each file.
    SetTimer(hwnd_, kProgressTimer, 100, nullptr);
  } else {
    KillTimer(hwnd_, kProgressTimer);
  }
}

void FileBrowserForm::OnTimer(UINT_PTR id) {
  // The total guards the division. Multiplying first matters with whole numbers: 50 of 200 files
  // gives a quarter of kRange, whereas 50 / 200 would already be 0.
  if (id == kProgressTimer && restoreTotal_ > 0)
    PB_Restore.SetPosition(static_cast<int>(*restoredSoFar_ * Ui::ProgressBar::kRange / restoreTotal_));
}

// The copy is opened from a read-only copy of its own, so no program can change the backup.
void FileBrowserForm::OpenCopy() {
  const std::optional<KeptCopy> copy = ChosenCopy();
  if (!copy) {
    Ui::ShowMessage(hwnd_, kChooseOne, Ui::MessageIcon::Information);
    return;
  }
  wchar_t temp[MAX_PATH + 1] = {};
  GetTempPathW(MAX_PATH, temp);
  const std::wstring folder = std::wstring(temp) + kOpenFolder;
  // A version is opened under a name formed with its version, the mirror copy under its plain file
  // name.
  const std::wstring name = copy->version ? VersionName(ExtractFileName(copy->mirrorPath), *copy->version)
                                          : ExtractFileName(copy->mirrorPath);
  const std::wstring opened = folder + name;
  ForceDirectories(folder);
  // A copy left from an earlier opening is read-only, and CopyFileW would refuse to overwrite it.
  // When there is none, this call fails and its result is not needed.
  SetFileAttributesW(opened.c_str(), FILE_ATTRIBUTE_NORMAL);
  // Counts as copied only once the read-only attribute is set too; otherwise nothing is opened.
  const bool copied = CopyFileW(ExtendedLengthPath(copy->path).c_str(), opened.c_str(), FALSE) &&
                      SetFileAttributesW(opened.c_str(), FILE_ATTRIBUTE_READONLY);
  // ShellExecuteW reports success with a value above 32, so anything up to 32 gets the same
  // message as a failed copy.
  if (!copied || reinterpret_cast<INT_PTR>(ShellExecuteW(hwnd_, nullptr, opened.c_str(), nullptr, folder.c_str(),
                                                         SW_SHOWNORMAL)) <= 32)
    Ui::ShowMessage(hwnd_, kOpenFailed + copy->path, Ui::MessageIcon::Warning);
}

void FileBrowserForm::OnCommand(UINT id, UINT code, HWND control) {
  switch (id) {
    case IDC_SEARCH:
      // EN_CHANGE also arrives when HandleMessage empties the box, which is how choosing a folder
      // ends a search.
      if (code == EN_CHANGE) StartSearch();
      return;
    case IDC_RESTOREHERE: return RestoreChosen(false);
    case IDC_RESTORETO: return RestoreChosen(true);
    case IDC_OPEN: return OpenCopy();
    default: Dialog::OnCommand(id, code, control);
  }
}

// 中止 while a restore runs: it stops at its next file and reports what it did.
void FileBrowserForm::OnCancel() {
  // The window stays open at this point, so RestoreDone can still receive the result and show the
  // report.
  if (restoring_.Pending()) {
    *cancel_ = true;
    return;
  }
  Dialog::OnCancel();
}

INT_PTR FileBrowserForm::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INDEXREADY: IndexReady(); return TRUE;
    case WM_SEARCHDONE: SearchDone(); return TRUE;
    case WM_RESTOREDONE: RestoreDone(); return TRUE;
    case WM_NOTIFY: {
      // Every notification structure begins with an NMHDR, so sender and code can be read first;
      // they decide which larger structure lParam is cast to below.
      const auto* header = reinterpret_cast<const NMHDR*>(lParam);
      if (header->hwndFrom == TV_Places.Handle() && header->code == TVN_ITEMEXPANDINGW) {
        ListChildren(reinterpret_cast<const NMTREEVIEWW*>(lParam)->itemNew.hItem);
      } else if (header->hwndFrom == TV_Places.Handle() && header->code == TVN_SELCHANGEDW) {
        const auto* change = reinterpret_cast<const NMTREEVIEWW*>(lParam);
        // There is no new item when the selection is merely lost.
        if (!change->itemNew.hItem) break;
        // Set before the box is emptied below, because the resulting StartSearch call shows the
        // folder of shownNode_.
        shownNode_ = static_cast<size_t>(change->itemNew.lParam);
        // A folder the user chooses replaces the search results (emptying the box shows it); the
        // tree made anew after a restore leaves them.
        const bool byUser = change->action == TVC_BYMOUSE || change->action == TVC_BYKEYBOARD;
        if (ED_Search.Text().empty()) ShowFolder(*nodes_[*shownNode_]);
        else if (byUser) ED_Search.SetText(L"");
      } else if (header->hwndFrom == LV_Files.Handle() && header->code == LVN_GETDISPINFOW) {
        GiveCell(reinterpret_cast<NMLVDISPINFOW*>(lParam)->item);
        return TRUE;
      } else if (header->hwndFrom == LV_Files.Handle() && header->code == LVN_ODSTATECHANGED) {
        // A virtual list reports a state change over a range of rows with this one notification
        // instead of one per row.
        ShowVersions();
      } else if (header->hwndFrom == LV_Files.Handle() && header->code == LVN_ITEMCHANGED) {
        const auto* change = reinterpret_cast<const NMLISTVIEW*>(lParam);
        // The XOR leaves the bits that changed, so moving the focus alone does not read the
        // versions from the backup again.
        if ((change->uChanged & LVIF_STATE) && ((change->uOldState ^ change->uNewState) & LVIS_SELECTED)) ShowVersions();
      } else if (header->hwndFrom == LV_Files.Handle() && header->code == NM_DBLCLK) {
        const int row = LV_Files.SelectedRow();
        // Only subfolder rows react to a double click; a file row is left alone.
        if (row >= 0 && !rows_[static_cast<size_t>(row)].file) OpenSubfolder(rows_[static_cast<size_t>(row)].folder);
      }
      break;
    }
  }
  return Dialog::HandleMessage(message, wParam, lParam);
}
