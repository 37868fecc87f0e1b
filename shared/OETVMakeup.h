#pragma once
// The mail tree: the check-box tree in which the user picks the Outlook
// Express mail folders to protect, built from the mail store's folder list,
// and its check marks, kept in section "OETV" of the settings file.
#include <string>
#include <string_view>
#include <unordered_map>

#include "CheckTreeModel.h"
#include "uoexpress.h"

class IniFile;

// Folder index -> the first node, in absolute order, that carries it: what a
// list of folder indexes kept parallel to the nodes would answer, without
// searching such a list for every folder.
class MailFolderIndex {
 public:
  using NodeId = CheckTreeModel::NodeId;
  void Add(const CheckTreeModel& tree, int folderIndex, NodeId node);
  NodeId Find(int folderIndex) const;

 private:
  std::unordered_map<int, NodeId> first_;
};

// Refills the tree from the store: copies liveName over copyName in the store
// folder, reads the copy into folders (cleared first) and adds the nodes.
// False when the copy cannot be read (the mail program holds the store):
// the tree then stays empty, and the caller's window tells the user
// kMailStoreBusyText (ui/MailTreeCommands.h).
bool BuildMailTree(CheckTreeModel& tree, Toe5_FolderList& folders, std::wstring_view liveName,
                   std::wstring_view copyName);
inline constexpr wchar_t kMailStoreBusyText[] = L"OutlookExpressが起動している場合は終了してください。";
// The fixed nodes and the folder records, then the tree fully expanded.
void FillMailTree(CheckTreeModel& tree, const Toe5_FolderList& folders);
// "Outlook Express", "ローカル フォルダ" and the five standard local folders.
void AddFixedMailNodes(CheckTreeModel& tree, MailFolderIndex& index);
// The folder's name, followed by its .dbx file name in parentheses when it has one.
std::wstring MailFolderCaption(const Toe5_FolderInfo& folder);

// Applies the stored checks; with checkAll, then checks every folder and saves.
void LoadMailChecks(CheckTreeModel& tree, IniFile& settings, bool checkAll);
// Stores the checked nodes and writes the settings file. An empty tree (the
// store could not be read) leaves the stored selection as it is.
void SaveMailChecks(const CheckTreeModel& tree, IniFile& settings);
void CheckAllMailFolders(CheckTreeModel& tree);    // every node of level 2 or deeper
void UncheckAllMailFolders(CheckTreeModel& tree);  // every node of level 2 or deeper

// "False", "True" or the caption of the stored item's node.
std::wstring ReadCheckItem(const IniFile& settings, std::wstring_view section, std::wstring_view key);
