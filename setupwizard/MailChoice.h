#pragma once
// The wizard's work on the mail tree (a CheckTreeModel filled by
// BuildMailTree): the store files of the checked folders, and the two ways
// the wizard narrows the mail when space is short (the inbox and the sent
// items, or the 「カルモア重要」 folders). No windows.
#include <string>
#include <string_view>

#include "CheckTreeModel.h"

// "ローカル フォルダ", the second node; kNoNode while the tree has no such node.
CheckTreeModel::NodeId LocalFoldersNode(const CheckTreeModel& tree);

// The store file of a mail tree caption: "受信トレイ(受信トレイ.dbx)" gives
// "受信トレイ.dbx" (the text after the first "(" without the caption's last
// character); empty when the caption has no "(".
std::wstring DbxNameOf(std::wstring_view caption);

// The store files of the checked nodes below node (kNoNode: of the whole
// tree), a node before its children, as a comma text; folders without a file
// are left out.
std::wstring CheckedMailNames(const CheckTreeModel& tree, CheckTreeModel::NodeId node);

// Checks the inbox and the sent items below localFolders, each with
// everything below it.
void CheckInboxAndSent(CheckTreeModel& tree, CheckTreeModel::NodeId localFolders);
// Checks every folder below localFolders, at any depth, whose caption holds
// 「カルモア重要」; false when there is none.
bool MarkImportantMail(CheckTreeModel& tree, CheckTreeModel::NodeId localFolders);
