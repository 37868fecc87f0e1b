/*
 * Checks the folder tree of the settings: how it is built from the folder list in DRTVL1, how its
 * checks go to and from the DRTV section, and how nodes and stored items turn into paths. A test
 * makes folders and entries in scratch folders, builds the tree, clicks or loads checks, saves,
 * and compares a text dump or the lists read back. Checks are loaded only into a tree already
 * built, since stored items are matched against the captions of its nodes. The removal test alone
 * needs a real tree view, with a second thread answering its message boxes.
 */
#include "DRTVMakeup.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <future>
#include <map>
#include <memory>

#include "AnsiText.h"
#include "Application.h"
#include "CheckTreeView.h"
#include "FileSystem.h"
#include "FolderTreeCommands.h"
#include "IniFile.h"
#include "PathText.h"
#include "SettingsSchema.h"
#include "TestSupport.h"
#include "Text.h"
#include "TreePaths.h"

using Harness::ScratchFolder;
using Harness::SetMakerValue;
using NodeId = CheckTreeModel::NodeId;

namespace {

constexpr NodeId kNone = CheckTreeModel::kNoNode;
const std::wstring kRoot = kFolderTreeRootCaption;
const std::wstring kDocs = kMyDocumentsCaption;
const wchar_t kMissingText[] = L"ディレクトリが見つかりません。監視対象から除外しました。";

// One line per node: indentation by level, state, caption. Children of
// level-1 nodes and below are sorted, since the file system picks their order.
void DumpNode(const CheckTreeModel& tree, NodeId node, std::wstring& out) {
  // The state digits are 0 for the root, which has no box, 1 for unchecked, 2 for checked and 3
  // for partly checked.
  out += std::wstring(2 * tree.Level(node), L' ') + std::to_wstring(tree.State(node)) + L" " + tree.Caption(node) + L"\n";
  // A copy, so that sorting for the dump leaves the order in the tree alone.
  std::vector<NodeId> children = tree.Children(node);
  // The children of a root are not sorted: they follow the order of the entries in the settings,
  // and the dump has to show it.
  if (tree.Level(node) >= 1)
    std::sort(children.begin(), children.end(),
              [&](NodeId a, NodeId b) { return tree.Caption(a) < tree.Caption(b); });
  for (NodeId child : children) DumpNode(tree, child, out);
}

std::wstring Dump(const CheckTreeModel& tree) {
  std::wstring out;
  for (NodeId root : tree.Roots()) DumpNode(tree, root, out);
  return out;
}

// The node reached from the root by captions joined with "/" ("" is the root).
NodeId Find(const CheckTreeModel& tree, const std::wstring& chain) {
  NodeId node = FolderTreeRoot(tree);
  StringList parts;
  SplitPath(chain, parts);
  for (const std::wstring& part : parts) {
    // An empty part is passed over, so "<docs>/", made from an empty click, still ends at My
    // Documents. Once a caption is not found, the node stays kNone for the rest of the chain.
    if (part.empty() || node == kNone) continue;
    const auto& children = tree.Children(node);
    const auto it = std::find_if(children.begin(), children.end(), [&](NodeId c) { return tree.Caption(c) == part; });
    node = it == children.end() ? kNone : *it;
  }
  return node;
}

StringList ListItems(const IniFile& settings, const wchar_t* section) {
  StringList items;
  const int count = settings.ReadInteger(section, L"Count", -1);
  for (int n = 0; n < count; ++n) items.push_back(settings.ReadString(section, Settings::ItemKey(n), L"<none>"));
  return items;
}

void MakeFolders(const ScratchFolder& base, std::initializer_list<const wchar_t*> folders) {
  // A failed ASSERT leaves only this helper, and the calling test goes on.
  for (const wchar_t* folder : folders) ASSERT_TRUE(ForceDirectories(base / folder)) << folder;
}

// My Documents, the data folder (for the log) and the settings file of the
// user alice, all in scratch folders; the folder tree in recursive mode.
class FolderTree : public testing::Test {
 protected:
  // The values come first because GetDataFolder depends on AppData. The folder it names must
  // exist, or the build cannot write its log.
  void SetUp() override {
    SetMakerValue(L"AppData", ExcludeTrailingBackslash(appData_.Path()));
    SetMakerValue(L"INIFName", L"alice");
    SetMakerValue(L"MyDoc", ExcludeTrailingBackslash(docs_.Path()));
    ASSERT_TRUE(ForceDirectories(GetDataFolder()));
  }
  // Runs before the scratch folders are destroyed, so that no later test picks up a value pointing
  // into them.
  void TearDown() override {
    for (const wchar_t* name : {L"AppData", L"INIFName", L"MyDoc"}) SetMakerValue(name, std::nullopt);
  }

  std::wstring SettingsFile() const { return appData_ / L"alice.ini"; }
  std::wstring Log() const { return FromAnsi(Harness::ReadFileBytes(GetDataFolder() + L"alice.Log")); }
  std::wstring DocsPath() const { return ExcludeTrailingBackslash(docs_.Path()); }
  // Keys from an earlier, longer list stay in the section; Count alone says how many entries are
  // valid.
  void SetEntries(IniFile& settings, const StringList& entries) {
    settings.WriteInteger(L"DRTVL1", L"Count", static_cast<int>(entries.size()));
    for (size_t n = 0; n < entries.size(); ++n) settings.WriteString(L"DRTVL1", Settings::ItemKey(int(n)), entries[n]);
  }
  void SetChecks(IniFile& settings, const StringList& items) {
    settings.WriteInteger(L"DRTV", L"Count", static_cast<int>(items.size()));
    for (size_t n = 0; n < items.size(); ++n) settings.WriteString(L"DRTV", Settings::ItemKey(int(n)), items[n]);
  }

  ScratchFolder appData_;
  ScratchFolder docs_;
  ScratchFolder other_;
  CheckTreeModel tree_{true};
};

}  // namespace

// Each existing entry becomes a node below the root with its subfolders beneath it. Hidden and
// system folders are listed, while plain files, links and folders named MyDoc in any letter case
// are not: MYDOC\x in the documents and 仕事\MyDoc are both absent from the expected dump.
TEST_F(FolderTree, BuildListsMyDocumentsAndTheSpecifiedFoldersToTheirFullDepth) {
  MakeFolders(docs_, {L"写真\\2023", L"表ソ\\深い\\もっと", L"MYDOC\\x", L".隠し", L"システム"});
  // Hidden on Windows by its attribute, under Wine also by the leading dot.
  SetFileAttributesW((docs_ / L".隠し").c_str(), FILE_ATTRIBUTE_HIDDEN);
  // Makes sure the attribute was really set; otherwise the test would say nothing about hidden
  // folders.
  ASSERT_TRUE(GetFileAttributesW((docs_ / L".隠し").c_str()) & FILE_ATTRIBUTE_HIDDEN);
  SetFileAttributesW((docs_ / L"システム").c_str(), FILE_ATTRIBUTE_SYSTEM);
  Harness::WriteFileBytes(docs_ / L"memo.txt", "not a folder");
  MakeFolders(other_, {L"仕事\\a", L"仕事\\MyDoc", L"資料", L"後"});
  // Links are not listed: this one would lead back into the tree for ever.
  ASSERT_EQ(Harness::RunHost("ln -s .. '" + Harness::WindowsToHost(docs_ / L"写真\\2023") + "/loop'"), 0);
  IniFile settings(SettingsFile());
  // Placed before an existing entry, so that dropping it must not cost the one after it.
  const std::wstring missing = other_ / L"消えた";
  SetEntries(settings, {kDocs, other_ / L"仕事", missing, other_ / L"資料"});
  settings.WriteString(L"DRTVL1", L"ITEM4", other_ / L"後");  // beyond Count

  BuildFolderTree(tree_, settings);
  const std::wstring expected = L"0 " + kRoot + L"\n" +
                                L"  1 " + kDocs + L"\n"
                                L"    1 .隠し\n"
                                L"    1 システム\n"
                                L"    1 写真\n"
                                L"      1 2023\n"
                                L"    1 表ソ\n"
                                L"      1 深い\n"
                                L"        1 もっと\n"
                                L"  1 " + other_ / L"仕事" + L"\n"
                                L"    1 a\n"
                                L"  1 " + other_ / L"資料" + L"\n";
  EXPECT_EQ(Dump(tree_), expected);
  const std::wstring log = Log();
  EXPECT_NE(log.find(std::wstring(kMissingText) + missing + L"\r\n"), std::wstring::npos) << log;
  // One line in all: the folders left out for other reasons are not logged.
  EXPECT_EQ(std::count(log.begin(), log.end(), L'\n'), 1) << log;

  BuildFolderTree(tree_, settings);
  EXPECT_EQ(Dump(tree_), expected) << "a rebuild replaces the tree";
}

TEST_F(FolderTree, ABuildThatCannotLogStillKeepsEveryExistingEntry) {
  MakeFolders(other_, {L"a", L"b"});
  IniFile settings(SettingsFile());
  SetEntries(settings, {kDocs, other_ / L"gone", other_ / L"a", other_ / L"b"});
  // Moves the data folder to a place that does not exist, so the log cannot be written.
  // SettingsFile is not affected, as it uses the scratch folder itself. The missing entry stands
  // second, so a build that stopped at the failed log would lose both a and b.
  SetMakerValue(L"AppData", other_ / L"no data folder");

  BuildFolderTree(tree_, settings);
  SaveFolderChecks(tree_, settings);
  EXPECT_EQ(ListItems(IniFile(SettingsFile()), L"DRTVL1"), (StringList{kDocs, other_ / L"a", other_ / L"b"}));
}

TEST_F(FolderTree, AFolderListWithGapsKeepsItsFolders) {
  MakeFolders(other_, {L"五"});
  IniFile settings(SettingsFile());
  // Count is 9 but only ITEM0 and ITEM5 exist. The empty places are passed over, not taken as the
  // end of the list, and saving closes the gap: Count becomes 2 and the folder moves from ITEM5 to
  // ITEM1.
  settings.SetText(ToAnsi(L"[DRTVL1]\r\nCount=9\r\nITEM0=" + kDocs + L"\r\nITEM5=" + other_ / L"五" + L"\r\n"));

  BuildFolderTree(tree_, settings);
  SaveFolderChecks(tree_, settings);
  EXPECT_EQ(ListItems(settings, L"DRTVL1"), (StringList{kDocs, other_ / L"五"}));
}

// The recursion rules on a real tree: "one" has one subfolder, "two" has two.
TEST_F(FolderTree, ClicksFollowTheRecursionRulesAndOnlyTopCheckedNodesAreStored) {
  MakeFolders(docs_, {L"one\\only", L"two\\a", L"two\\b"});
  // The digits in a row's states follow this order, the root first.
  const StringList nodes = {L"", kDocs, kDocs + L"/one", kDocs + L"/one/only", kDocs + L"/two", kDocs + L"/two/a",
                            kDocs + L"/two/b"};
  struct Case {
    const char* name;
    StringList clicks;
    const char* states;  // of the nodes above
    StringList stored;   // leaf first, without "/<docs>/<root>"
  };
  // A parent turns 2 when both of its two children are checked, but a sole child leaves it at 3.
  // So clicking one/only gives 3 for "one" and stores only/one, while clicking two/a and two/b
  // gives 2 for "two" and stores just two, which covers both. A click on a partly checked node
  // clears its whole subtree.
  const Case cases[] = {
      {"only child checked: parent partly", {L"one/only"}, "0 3 3 2 1 1 1", {L"only/one"}},
      {"one of two children", {L"two/a"}, "0 3 1 1 3 2 1", {L"a/two"}},
      {"both of two children: parent checked", {L"two/a", L"two/b"}, "0 3 1 1 2 2 2", {L"two"}},
      {"a node with one child checked itself", {L"one"}, "0 3 2 2 1 1 1", {L"one"}},
      {"every folder", {L"one/only", L"two"}, "0 3 3 2 2 2 2", {L"only/one", L"two"}},
      {"top node checks its subtree", {L""}, "0 2 2 2 2 2 2", {L""}},
      {"top node, then one child off", {L"", L"two/b"}, "0 3 2 2 3 2 1", {L"one", L"a/two"}},
      {"unchecking a partly checked node", {L"two/a", L"two"}, "0 1 1 1 1 1 1", {}},
      {"the root has no box", {L"/"}, "0 1 1 1 1 1 1", {}},
  };
  for (const Case& c : cases) {
    // A fresh build clears the clicks of the row before. In the first round there is no settings
    // file yet, and My Documents is listed all the same.
    BuildFolderTree(tree_, IniFile(SettingsFile()));
    for (const std::wstring& click : c.clicks) tree_.Click(Find(tree_, click == L"/" ? L"" : kDocs + L"/" + click));
    std::string states;
    for (const std::wstring& node : nodes) {
      if (!states.empty()) states += ' ';
      states += std::to_string(tree_.State(Find(tree_, node)));
    }
    EXPECT_EQ(states, c.states) << c.name;

    IniFile settings(SettingsFile());
    // Rows that store fewer items than the one before depend on Count being written anew, down to
    // 0 when nothing is checked.
    SaveFolderChecks(tree_, settings);
    // Sorted: the file system decides whether "one" or "two" comes first.
    StringList expected, stored = ListItems(IniFile(SettingsFile()), L"DRTV");
    // An empty item means My Documents itself and gives T/<docs>/<root>, while a/two gives
    // T/a/two/<docs>/<root>.
    for (const std::wstring& item : c.stored)
      expected.push_back(L"T/" + item + (item.empty() ? L"" : L"/") + kDocs + L"/" + kRoot);
    std::sort(expected.begin(), expected.end());
    std::sort(stored.begin(), stored.end());
    EXPECT_EQ(stored, expected) << c.name;
  }
}

TEST_F(FolderTree, ChecksSurviveSaveAndLoadWithJapaneseNames) {
  Harness::ResetDrive(L'D');
  MakeFolders(docs_, {L"表計算\\ソフト", L"表計算\\他", L"予定"});
  ASSERT_TRUE(ForceDirectories(L"D:\\表ソ\\サブ"));
  IniFile settings(SettingsFile());
  SetEntries(settings, {kDocs, L"D:\\表ソ"});
  settings.WriteString(L"DRTV", L"ITEM7", L"T/stale");
  BuildFolderTree(tree_, settings);
  tree_.Click(Find(tree_, kDocs + L"/表計算/ソフト"));
  tree_.Click(Find(tree_, L"D:\\表ソ"));
  SaveFolderChecks(tree_, settings);

  // Shift-JIS on disk, the 0x5C trail bytes of 表 and ソ left whole.
  const std::string text = Harness::ReadFileBytes(SettingsFile());
  EXPECT_NE(text.find("ITEM1=D:\\\x95\x5C\x83\x5C\r\n"), std::string::npos) << text;
  // A hex escape ends at the first character that is no hex digit, so \x83t is the byte 83 and the
  // letter t, together the two bytes of フ. The item runs from the leaf up, which puts ソフト before
  // 表計算.
  EXPECT_NE(text.find("=T/\x83\x5C\x83t\x83g/\x95\x5C\x8Cv\x8EZ/"), std::string::npos) << text;
  const IniFile written(SettingsFile());
  EXPECT_EQ(ListItems(written, L"DRTVL1"), (StringList{kDocs, L"D:\\表ソ"}));
  EXPECT_EQ(ListItems(written, L"DRTV"), (StringList{L"T/ソフト/表計算/" + kDocs + L"/" + kRoot,
                                                     L"T/D:\\表ソ/" + kRoot}));
  EXPECT_EQ(written.ReadString(L"DRTV", L"ITEM7", L""), L"T/stale") << "stale keys are left in place";

  // A second model shows that the checks come from the file alone and not from the clicks above.
  CheckTreeModel loaded(true);
  BuildFolderTree(loaded, written);
  LoadFolderChecks(loaded, written);
  EXPECT_EQ(Dump(loaded), Dump(tree_));
  StringList top;
  CollectTopCheckedPaths(loaded, FolderTreeRoot(loaded), top);
  // サブ is checked too but not listed, because the checked folder above it already covers it.
  EXPECT_EQ(top, (StringList{docs_.Path() + L"表計算\\ソフト\\", L"D:\\表ソ\\"}));
  Harness::ResetDrive(L'D');
}

// Loading compares captions without regard to case, and saving writes them as they stand in the
// tree, so sub/MARKED comes back as Sub/Marked. The F item checks nothing, and the item for the
// missing folder Gone disappears with the next save.
TEST_F(FolderTree, StoredItemsMatchInAnyLetterCaseAndUnmatchedOnesAreDropped) {
  MakeFolders(docs_, {L"Marked\\Sub", L"Other"});
  MakeFolders(other_, {L"Extra"});
  IniFile settings(SettingsFile());
  SetEntries(settings, {kDocs, other_ / L"Extra"});
  SetChecks(settings, {L"T/sub/MARKED/" + kDocs + L"/" + kRoot,
                       L"F/Other/" + kDocs + L"/" + kRoot,
                       L"T/Gone/" + kDocs + L"/" + kRoot,
                       L"T/" + UpperCase(other_ / L"extra") + L"/" + kRoot});
  BuildFolderTree(tree_, settings);
  LoadFolderChecks(tree_, settings);
  EXPECT_EQ(tree_.State(Find(tree_, kDocs + L"/Marked/Sub")), 2);
  EXPECT_EQ(tree_.State(Find(tree_, kDocs + L"/Marked")), 3);
  EXPECT_EQ(tree_.State(Find(tree_, kDocs + L"/Other")), 1);
  EXPECT_EQ(tree_.State(Find(tree_, other_ / L"Extra")), 2);

  SaveFolderChecks(tree_, settings);
  EXPECT_EQ(ListItems(IniFile(SettingsFile()), L"DRTV"),
            (StringList{L"T/Sub/Marked/" + kDocs + L"/" + kRoot, L"T/" + other_ / L"Extra" + L"/" + kRoot}));
}

TEST_F(FolderTree, AnEmptyTreeSavesNothing) {
  IniFile settings(SettingsFile());
  SetEntries(settings, {kDocs, L"D:\\kept"});
  // Puts the entries on disk first, so there is something that a wrong save could overwrite.
  settings.UpdateFile();
  const std::string before = Harness::ReadFileBytes(SettingsFile());
  // tree_ was never built here. Saving its zero entries would wipe the folder list, so the file
  // has to stay the same byte for byte.
  SaveFolderChecks(tree_, settings);
  EXPECT_EQ(Harness::ReadFileBytes(SettingsFile()), before);
}

TEST_F(FolderTree, NodePathsAndCollectedPaths) {
  const NodeId root = tree_.AddChild(kNone, kRoot, 0);
  const NodeId docs = tree_.AddChild(root, kDocs, 1);
  const NodeId a = tree_.AddChild(docs, L"a", 1);
  tree_.AddChild(a, L"a1", 1);
  tree_.AddChild(docs, L"表", 1);
  // This caption already ends in a backslash, and the path must not get a second one.
  const NodeId drive = tree_.AddChild(root, L"D:\\", 1);
  const NodeId x = tree_.AddChild(drive, L"x", 1);
  const NodeId work = tree_.AddChild(root, L"E:\\Work", 1);
  tree_.AddChild(tree_.AddChild(work, L"y", 1), L"y1", 1);
  // Setting a state spreads both ways. Checking a1 makes its parent a and My Documents partly
  // checked, and checking E:\Work checks y and y1 below it.
  tree_.SetState(Find(tree_, kDocs + L"/a/a1"), 2);
  tree_.SetState(work, 2);
  const std::wstring m = docs_.Path();

  EXPECT_EQ(NodeToPath(tree_, root), L"");
  EXPECT_EQ(NodeToPath(tree_, kNone), L"");
  EXPECT_EQ(NodeToPath(tree_, docs), m);
  EXPECT_EQ(NodeToPath(tree_, Find(tree_, kDocs + L"/a/a1")), m + L"a\\a1\\");
  EXPECT_EQ(NodeToPath(tree_, drive), L"D:\\");
  EXPECT_EQ(NodeToPath(tree_, x), L"D:\\x\\");

  const StringList all = {m, m + L"a\\", m + L"a\\a1\\", m + L"表\\", L"D:\\", L"D:\\x\\",
                          L"E:\\Work\\", L"E:\\Work\\y\\", L"E:\\Work\\y\\y1\\"};
  const std::pair<void (*)(const CheckTreeModel&, NodeId, StringList&), StringList> cases[] = {
      {CollectNodePaths, all},
      {CollectCheckedPaths, {m + L"a\\a1\\", L"E:\\Work\\", L"E:\\Work\\y\\", L"E:\\Work\\y\\y1\\"}},
      {CollectPartialPaths, {m, m + L"a\\"}},
      {CollectTopCheckedPaths, {m + L"a\\a1\\", L"E:\\Work\\"}},
  };
  // The four collectors share one signature and append to the list, so what it held before must
  // still be in front.
  for (const auto& [collect, expected] : cases) {
    StringList list{L"kept"};
    collect(tree_, root, list);
    StringList withKept{L"kept"};
    withKept.insert(withKept.end(), expected.begin(), expected.end());
    EXPECT_EQ(list, withKept);
  }
  // The start node itself is left out: from a only a1 is collected, and from the root no empty
  // path.
  StringList below;
  CollectNodePaths(tree_, a, below);
  EXPECT_EQ(below, StringList{m + L"a\\a1\\"}) << "from a node below the top";
  // Position 0 is the root, so path i belongs to the node at i + 1; the collected paths follow the
  // order of the tree.
  for (NodeId i = 0; i < static_cast<NodeId>(all.size()); ++i)
    EXPECT_EQ(NodeToPath(tree_, tree_.NodeAt(i + 1)), all[i]) << "one way to a path";
}

// The first part is the prefix and the last the root caption; what lies between is turned round
// and joined with backslashes. T/b/a/<docs>/<root> gives <docs path>\a\b. Unlike the paths of
// nodes, the result has no backslash at the end, except for a bare drive such as D:\. Nothing
// between the two, or a missing key, gives an empty path.
TEST_F(FolderTree, StoredItemToPathTable) {
  IniFile settings(SettingsFile());
  const std::wstring tail = L"/" + kRoot;
  const std::pair<std::wstring, std::wstring> cases[] = {
      {L"T/" + kDocs + tail, DocsPath()},
      {L"T/b/a/" + kDocs + tail, DocsPath() + L"\\a\\b"},
      {L"T/既存\\新規/" + kDocs + tail, DocsPath() + L"\\既存\\新規"},
      {L"T/表ソ/D:\\仕事" + tail, L"D:\\仕事\\表ソ"},
      {L"T/E:\\Work" + tail, L"E:\\Work"},
      {L"T/sub/D:\\" + tail, L"D:\\sub"},
      {L"T/D:\\" + tail, L"D:\\"},
      {L"F/x/E:\\Work" + tail, L"E:\\Work\\x"},      // the prefix is not looked at
      {L"T/x/まいどきゅめんと" + tail, L"まいどきゅめんと\\x"},  // only the exact caption means My Documents
      {L"T" + tail, L""},
      {L"T", L""},
      {L"", L""},
  };
  int n = 0;
  for (const auto& [item, path] : cases) {
    settings.WriteString(L"DRTV", Settings::ItemKey(n), item);
    EXPECT_EQ(StoredItemToPath(settings, L"DRTV", Settings::ItemKey(n)), path) << item;
    ++n;
  }
  EXPECT_EQ(StoredItemToPath(settings, L"DRTV", L"ITEM99"), L"");
}

TEST_F(FolderTree, AddedFoldersGoBelowMyDocumentsOrTheRootChecked) {
  MakeFolders(docs_, {L"既存"});
  BuildFolderTree(tree_, IniFile(SettingsFile()));
  // Made after the build, so the tree does not know these folders yet.
  MakeFolders(docs_, {L"既存\\新規\\子"});
  MakeFolders(other_, {L"外\\下"});

  // A folder inside My Documents goes directly below that node, with the rest of its path, 既存\新規,
  // as a single caption. Others go below the root with the full path. Both come checked, with
  // their subfolders.
  const NodeId inside = AddFolderNode(tree_, docs_ / L"既存\\新規");
  const NodeId outside = AddFolderNode(tree_, other_ / L"外");
  EXPECT_EQ(Dump(tree_), L"0 " + kRoot + L"\n" +
                             L"  3 " + kDocs + L"\n"
                             L"    1 既存\n"
                             L"    2 既存\\新規\n"
                             L"      2 子\n"
                             L"  2 " + other_ / L"外" + L"\n"
                             L"    2 下\n");
  EXPECT_EQ(NodeToPath(tree_, inside), docs_ / L"既存\\新規\\");
  EXPECT_EQ(NodeToPath(tree_, outside), other_ / L"外\\");

  IniFile settings(SettingsFile());
  SaveFolderChecks(tree_, settings);
  const IniFile written(SettingsFile());
  // Only the nodes directly below the root go into this list, so the folder inside My Documents is
  // remembered by its check alone.
  EXPECT_EQ(ListItems(written, L"DRTVL1"), (StringList{kDocs, other_ / L"外"}));
  EXPECT_EQ(StoredItemToPath(written, L"DRTV", L"ITEM0"), docs_ / L"既存\\新規");

  // Rebuilt, the folder is an ordinary subfolder and no node has the stored caption.
  BuildFolderTree(tree_, written);
  LoadFolderChecks(tree_, written);
  EXPECT_EQ(tree_.State(Find(tree_, kDocs + L"/既存/新規")), 1);
  EXPECT_EQ(tree_.State(Find(tree_, other_ / L"外")), 2);
}

namespace {

struct BoxSeen {
  std::wstring text, caption;
  bool informationIcon = false;
  bool yesNo = false;
};

BOOL CALLBACK FindIconStatic(HWND child, LPARAM found) {
  // The static type is a number in the low bits, not a flag, so it has to be masked out before
  // comparing. Returning TRUE goes on to the next child, and FALSE stops at the first icon.
  if ((GetWindowLongW(child, GWL_STYLE) & SS_TYPEMASK) != SS_ICON) return TRUE;
  *reinterpret_cast<HWND*>(found) = child;
  return FALSE;
}

// Waits for a message box of this process, reads it and presses answer.
std::future<BoxSeen> AnswerBox(int answer) {
  // Call this before the code that opens the box, which blocks the test thread until someone
  // answers. The async policy forces a thread of its own: a deferred call would first run at
  // get(), which is not reached while the box is open. If no box appears within ten seconds, the
  // empty result makes the text comparison fail.
  return std::async(std::launch::async, [answer] {
    BoxSeen seen;
    HWND box = Harness::WaitForDialog(L"", 10000, GetCurrentProcessId());
    if (!box) return seen;
    seen.text = Harness::WindowText(GetDlgItem(box, 0xFFFF));
    seen.caption = Harness::WindowText(box);
    seen.yesNo = GetDlgItem(box, IDYES) && GetDlgItem(box, IDNO);
    HWND icon = nullptr;
    EnumChildWindows(box, FindIconStatic, reinterpret_cast<LPARAM>(&icon));
    // System icons are shared, so loading the same one again gives a handle that can be compared.
    seen.informationIcon =
        icon && reinterpret_cast<HICON>(SendMessageW(icon, STM_GETICON, 0, 0)) == LoadIconW(nullptr, IDI_INFORMATION);
    // Posted, not sent, so this thread does not wait while the box handles the button and closes.
    PostMessageW(box, WM_COMMAND, answer, 0);
    return seen;
  });
}

}  // namespace

TEST_F(FolderTree, RemoveRefusesTheTopEntriesAndAsksBeforeRemovingOthers) {
  Ui::Application::Initialize(GetModuleHandleW(nullptr));
  Ui::Application::SetTitle(L"カルモア");
  MakeFolders(docs_, {L"sub\\deeper", L"other"});
  MakeFolders(other_, {L"extra\\in"});
  IniFile settings(SettingsFile());
  SetEntries(settings, {kDocs, other_ / L"extra"});

  WNDCLASSW cls{};
  cls.lpfnWndProc = DefWindowProcW;
  cls.hInstance = GetModuleHandleW(nullptr);
  cls.lpszClassName = L"FolderTreeFrame";
  RegisterClassW(&cls);
  HWND frame = CreateWindowW(L"FolderTreeFrame", L"指定フォルダ", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 400, 400,
                             nullptr, nullptr, cls.hInstance, nullptr);
  ASSERT_TRUE(frame);
  {
    // The inner block ends the life of the view before its parent window is destroyed.
    CheckTreeView view(frame, 1, RECT{0, 0, 380, 360}, true);
    BuildFolderTree(view.Model(), settings);
    CheckTreeModel& model = view.Model();
    // Takes the focus away from the tree, so that the first case can see it move there.
    SetFocus(frame);

    struct Case {
      const wchar_t* select;  // nullptr: nothing selected
      int answer;
      const wchar_t* text;
      bool removed;
    };
    // The rows keep bare pointers into these two strings, which must outlive the table.
    const std::wstring extra = other_ / L"extra";
    const std::wstring extraText = extra + L"をリストから削除します。";
    // The order counts: the same folder is first kept with No and then removed with Yes, after
    // which it can no longer be found.
    const Case cases[] = {
        {nullptr, IDOK, L"指定フォルダリストでリストから削除する項目を選択してください。", false},
        {L"", IDOK, L"トップ項目は削除できません。", false},
        {kMyDocumentsCaption, IDOK, L"マイドキュメント項目は削除できません。チェックを外してください。", false},
        {extra.c_str(), IDNO, extraText.c_str(), false},
        {extra.c_str(), IDYES, extraText.c_str(), true},
    };
    for (const Case& c : cases) {
      const NodeId node = c.select ? Find(model, c.select) : kNone;
      TreeView_SelectItem(view.Handle(), c.select ? view.ItemOf(node) : nullptr);
      auto box = AnswerBox(c.answer);
      EXPECT_EQ(RemoveSpecifiedFolder(view), c.removed) << c.text;
      const BoxSeen seen = box.get();
      EXPECT_EQ(seen.text, c.text);
      EXPECT_EQ(seen.caption, L"カルモア");
      EXPECT_TRUE(seen.informationIcon) << c.text;
      EXPECT_EQ(seen.yesNo, c.answer != IDOK) << c.text;
      // Also holds for the first row, where node is kNone and no node at all.
      EXPECT_EQ(model.IsNode(node), c.select && !c.removed) << c.text;
      if (!c.select) {
        EXPECT_EQ(GetFocus(), view.Handle()) << "the tree gets the focus";
      }
    }
    // The control and the model must lose the same items, the subfolder "in" included.
    EXPECT_EQ(TreeView_GetCount(view.Handle()), static_cast<UINT>(model.Count()));

    // A subfolder goes too, its parent recomputed; it returns at the next build.
    const NodeId sub = Find(model, kDocs + L"/sub");
    // With sub gone, "other" is the sole child and checked, so My Documents stays at 3 by the rule
    // for single children and does not turn 2.
    model.SetState(Find(model, kDocs + L"/other"), 2);
    TreeView_SelectItem(view.Handle(), view.ItemOf(sub));
    auto box = AnswerBox(IDYES);
    EXPECT_TRUE(RemoveSpecifiedFolder(view));
    EXPECT_EQ(box.get().text, L"subをリストから削除します。");
    EXPECT_EQ(Find(model, kDocs + L"/sub/deeper"), kNone);
    EXPECT_EQ(model.State(Find(model, kDocs)), 3) << "one child left, checked";
    // Removal touched neither the folders on disk nor the entries in settings, so building again
    // brings the subfolder back.
    BuildFolderTree(model, settings);
    EXPECT_NE(Find(model, kDocs + L"/sub/deeper"), kNone);
  }
  DestroyWindow(frame);
}
