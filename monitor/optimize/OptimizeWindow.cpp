// MonitorForm's optimizer (MonitorForm.h): the tool button "最適化" opens TFRM_Opt
// over the settings window with what the window selects now.
#include "Application.h"
#include "BackupLayout.h"
#include "DRTVMakeup.h"
#include "FileSystem.h"
#include "KarumoaCommon.h"
#include "MainLog.h"
#include "OptimizeDialog.h"
#include "ProgramNames.h"
#include "SettingsSchema.h"
#include "SupportLib.h"
#include "MonitorForm.h"

namespace {

// An index past the end of the tree reads as not selected, and so does a node in a state other
// than kChecked.
bool NodeChecked(const CheckTreeModel& tree, int index) {
  return index < tree.Count() && tree.State(tree.NodeAt(index)) == CheckTreeModel::kChecked;
}

bool AnyNodeChecked(const CheckTreeModel& tree) {
  for (int index = 0; index < tree.Count(); ++index)
    if (tree.State(tree.NodeAt(index)) == CheckTreeModel::kChecked) return true;
  return false;
}

}  // namespace

OptimizeSelection MonitorForm::CurrentOptimizeSelection() {
  OptimizeSelection selection;
  selection.destination = settings_->Destination();
  selection.userFolder = UserBackupFolder(selection.destination, iniName_);
  // Captures the form and reads the trees at each call, so the answer follows the controls at that
  // moment and the form must outlive the selection. The checked and partial paths below are
  // instead gathered once, here.
  selection.isItemSelected = [this](ProtectedKind kind) {
    const CheckTreeModel& setup = controls_.MailSetup();
    const CheckTreeModel& browser = controls_.Trees().browser;
    switch (kind) {
      case ProtectedKind::AddressBook: return NodeChecked(setup, Settings::kAddressBookNode);
      case ProtectedKind::Accounts: return NodeChecked(setup, Settings::kAccountsNode);
      case ProtectedKind::Rules: return NodeChecked(setup, Settings::kRulesNode);
      // The all-folders choice is enough by itself, even with no single folder node checked.
      case ProtectedKind::MailStore: return controls_.AllMailFolders() || AnyNodeChecked(controls_.MailFolders());
      case ProtectedKind::Favorites: return NodeChecked(browser, Settings::kFavoritesNode);
      case ProtectedKind::History: return NodeChecked(browser, Settings::kHistoryNode);
      case ProtectedKind::Cookies: return NodeChecked(browser, Settings::kCookiesNode);
      // MyDocuments and SpecifiedFiles end up here; what the window selects for them travels in
      // the path lists and specifiedFiles.
      default: return false;
    }
  };
  // Holds its own copy of the destination, because the local selection is gone by the time this is
  // called.
  selection.backupFolderText = [destination = selection.destination](std::wstring_view code) {
    return Support::GetBackupFolder(code, destination);
  };
  selection.regFolder = [](std::wstring_view name) { return Support::GetRegFolder(name); };
  selection.mailFiles = spooler_->MailFiles();
  selection.specifiedFiles = controls_.SpecifiedFiles();
  const CheckTreeModel& folders = controls_.FolderTree().Model();
  CollectCheckedPaths(folders, FolderTreeRoot(folders), selection.checkedPaths);
  CollectPartialPaths(folders, FolderTreeRoot(folders), selection.partialPaths);
  selection.keepVersions = options_.keepVersions;
  return selection;
}

void MonitorForm::TB_OptClick() {
  // A non-null optDlg_ keeps a second optimizer from opening. The wait for the folder tree stands
  // last, so it is not entered when an earlier test already fails.
  if (!settings_ || !spooler_ || optDlg_ || !WaitForFolderTree()) return;
  controls_.toolbar.EnableRunButtons(false);
  SaveSettings();
  spooler_->BuildWatchList(StoreFiles());
  Ui::Application::ProcessMessages();
  TFRM_Opt::Host host;
  // Through the shell: the restore wizard asks an administrator for rights.
  host.startRestoreWizard = [this] {
    const std::wstring path = ProgramFolder() + kRestoreWizardProgram;
    // Results up to 32 mean failure, as with ShellExecute; this is logged and the optimizer stays
    // open.
    if (Support::ExecSHProg(hwnd_, path, L"/MAIN") <= 32) LogMain(kNotStarted + path);
  };
  host.finished = [this] {
    controls_.SetStatusText(L"最適化を完了しました。");
    StartAutoHide();
  };
  TFRM_Opt dialog(CurrentOptimizeSelection(), IsBackupFolder(settings_->Destination()), std::move(host));
  // Points to a local object, so it is valid only while ShowModal runs and is cleared right after;
  // OptimizeState then reports Closed.
  optDlg_ = &dialog;
  dialog.ShowModal(hwnd_);
  optDlg_ = nullptr;
  controls_.toolbar.EnableRunButtons(true);
}

OptimizeDialogState MonitorForm::OptimizeState() const {
  return optDlg_ ? optDlg_->State() : OptimizeDialogState::Closed;
}

void MonitorForm::CloseOptimizeDialog() {
  // Calls Close directly, so OnCancel's test for Working does not apply and the caller must know
  // the state. AutoHideSampler asks for this close only in Finished.
  if (optDlg_) optDlg_->Close(IDCANCEL);
}
