/*
 * Changes the folder tree's model after a dialog with the user: both commands return false and
 * leave the model alone unless the user agrees.
 */
#include "FolderTreeCommands.h"

#include "CheckTreeView.h"
#include "DRTVMakeup.h"
#include "MessageBox.h"
#include "SelFolder.h"

namespace {

HWND OwnerOf(const CheckTreeView& tree) { return GetAncestor(tree.Handle(), GA_ROOT); }

void Tell(const CheckTreeView& tree, const wchar_t* text) {
  Ui::ShowMessage(OwnerOf(tree), text, Ui::MessageIcon::Information);
}

}  // namespace

bool AddSpecifiedFolder(CheckTreeView& tree, std::wstring_view backupDestination) {
  TFRM_SelFolder dialog(tree.Model(), backupDestination);
  if (dialog.ShowModal(OwnerOf(tree)) != IDOK) return false;
  AddFolderNode(tree.Model(), dialog.Path());
  return true;
}

bool RemoveSpecifiedFolder(CheckTreeView& tree) {
  CheckTreeModel& model = tree.Model();
  const CheckTreeModel::NodeId node = tree.SelectedNode();
  // Checked first because the level and caption tests below need an existing node; without one the
  // focus goes to the tree so the user can pick an entry.
  if (!model.IsNode(node)) {
    Tell(tree, L"指定フォルダリストでリストから削除する項目を選択してください。");
    SetFocus(tree.Handle());
    return false;
  }
  if (model.Level(node) == 0) {
    Tell(tree, L"トップ項目は削除できません。");
    return false;
  }
  // The level is part of the test, so a deeper folder with the same caption can still be removed.
  if (model.Level(node) == 1 && model.Caption(node) == kMyDocumentsCaption) {
    Tell(tree, L"マイドキュメント項目は削除できません。チェックを外してください。");
    return false;
  }
  const std::wstring question = model.Caption(node) + L"をリストから削除します。";
  if (Ui::ShowMessage(OwnerOf(tree), question, Ui::MessageIcon::Information, Ui::MessageButtons::YesNo) !=
      Ui::MessageResult::Yes)
    return false;
  model.Remove(node);
  return true;
}
