#pragma once
// The folder tree: the check-box tree in which the user picks My Documents,
// other specified folders and any of their subfolders for protection; its
// entries and check marks, kept in sections "DRTVL1" and "DRTV" of the
// settings file; and the folder paths its nodes and stored items stand for.
//
// Layout: the root "作成したファイルのあるフォルダ" (no box); below it
// "マイドキュメント", always first, and one node per specified folder with
// the folder's full path as caption; below those every subfolder by name.
// The tree is a recursive CheckTreeModel: a node checked or unchecked takes
// its whole subtree along, and its ancestors are recomputed from their
// children.
//
// A node's folder path is the folder of its level-1 node (the My Documents
// folder for "マイドキュメント", else the caption) followed by the captions
// below it, each with a trailing backslash, so the path of every node but
// the root (whose path is empty) ends in a backslash.
//
// All routines work on the model, without windows; adding and removing a
// specified folder with the user's help are in ui/FolderTreeCommands.h.
#include <string>
#include <string_view>
#include <vector>

#include "CheckTreeModel.h"
#include "KarumoaCommon.h"

class IniFile;

inline constexpr wchar_t kFolderTreeRootCaption[] = L"作成したファイルのあるフォルダ";
inline constexpr wchar_t kMyDocumentsCaption[] = L"マイドキュメント";
// The levels a view of the tree holds before the user opens a folder: it is
// shown with the root opened one level (CheckTreeView's heldLevels).
inline constexpr int kFolderTreeShownLevels = 2;

// The root node; kNoNode while the tree is empty.
CheckTreeModel::NodeId FolderTreeRoot(const CheckTreeModel& tree);

// Rebuilds the tree from disk and "DRTVL1", every box unchecked, inside one
// tree update; the root ends expanded one level. A specified folder that no
// longer exists is left out and logged. The same as FillFolderTree of
// ListFolderTree below.
void BuildFolderTree(CheckTreeModel& tree, const IniFile& settings);
// Adds the subfolders of folder below parent, the whole depth, unchecked, in
// the order the file system lists them; folders named "MYDOC" (any case) are
// left out.
void AddSubfolders(CheckTreeModel& tree, std::wstring_view folder, CheckTreeModel::NodeId parent);

// The build in two steps, so that the listing, which takes long in a large
// My Documents, can run away from the window's thread: the folders read
// from disk without a tree, then the nodes made from them.
struct FolderListing {
  std::wstring name;  // a subfolder's name; a specified folder's full path
  std::vector<FolderListing> subfolders;
};
struct FolderTreeListing {
  std::vector<FolderListing> myDocuments;  // the subfolders of My Documents
  std::vector<FolderListing> specified;    // the specified folders that exist
  StringList missing;                      // the specified folders that do not
};
// The specified folders that "DRTVL1" holds after My Documents.
StringList StoredSpecifiedFolders(const IniFile& settings);
// Reads only the disk; safe on any thread.
FolderTreeListing ListFolderTree(std::wstring_view myDocuments, const StringList& specified);
std::vector<FolderListing> ListSubfolders(std::wstring_view folder);
// Makes the tree of a listing as BuildFolderTree does, logging the missing folders.
void FillFolderTree(CheckTreeModel& tree, const FolderTreeListing& listing);

// Checks the node of every stored "DRTV" item (items in any letter case;
// items beginning "F" and items matching no node are passed over).
void LoadFolderChecks(CheckTreeModel& tree, const IniFile& settings);
// Rewrites "DRTVL1" (the root's children) and "DRTV" (the top-most checked
// nodes) and writes the settings file to disk; an empty tree changes
// nothing. Throws Win32Error when the file cannot be written.
void SaveFolderChecks(const CheckTreeModel& tree, IniFile& settings);

// Adds a chosen folder: a folder inside My Documents goes below
// "マイドキュメント" with its path relative to My Documents as caption, any
// other below the root with its full path; its subfolders are added and it
// is checked. Returns the new node.
CheckTreeModel::NodeId AddFolderNode(CheckTreeModel& tree, std::wstring_view folder);

// The node's folder path (see above); empty for the root and for kNoNode.
std::wstring NodeToPath(const CheckTreeModel& tree, CheckTreeModel::NodeId node);
// Append the paths of the nodes below node (not node itself), depth first,
// a node before its children:
void CollectNodePaths(const CheckTreeModel& tree, CheckTreeModel::NodeId node, StringList& list);  // all
void CollectCheckedPaths(const CheckTreeModel& tree, CheckTreeModel::NodeId node, StringList& list);  // state 2
void CollectPartialPaths(const CheckTreeModel& tree, CheckTreeModel::NodeId node, StringList& list);  // state 3
// For each child of node: checked, its path is appended; partly checked, the
// same is done for its children; otherwise it is passed over. So only the
// top-most checked folders are listed.
void CollectTopCheckedPaths(const CheckTreeModel& tree, CheckTreeModel::NodeId node, StringList& list);

// The folder of one stored "DRTV" item (section, key) without a trailing
// backslash (a drive root keeps its own), or empty when the key is missing
// or names no folder below the root.
std::wstring StoredItemToPath(const IniFile& settings, std::wstring_view section, std::wstring_view key);
