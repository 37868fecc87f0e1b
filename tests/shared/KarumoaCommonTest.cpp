/*
 * Runs the shared routines on real folders, drives and stored values and checks what they leave on
 * disk. The Common fixture sets up a user with a known identity, and tests that need a backup disk
 * add the identity file themselves, because D: starts without one. Tree marking runs on FakeTree,
 * an in-memory TreeNodes whose node states are read back through Checked. Drives, stored values
 * and the current directory outlive a single test, so they have to be put back afterwards.
 */
#include "KarumoaCommon.h"

#include <gtest/gtest.h>

#include <regex>
#include <set>

#include "AnsiText.h"
#include "IniFile.h"
#include "PathText.h"
#include "TestSupport.h"
#include "TreeNodes.h"
#include "TreePaths.h"
#include "Win32Error.h"

using Harness::ScratchFolder;
using Harness::SetMakerValue;

namespace {

// A user's machine in miniature: AppData in a scratch folder, a known ini name
// and identity, and the backup disk D: holding this user's identity file.
class Common : public testing::Test {
 protected:
  void SetUp() override {
    appData_ = std::make_unique<ScratchFolder>();
    // Stored without the trailing backslash, so GetDataFolder has to add one;
    // DataFolderEndsInExactlyOneBackslash stores the other form as well.
    SetMakerValue(L"AppData", ExcludeTrailingBackslash(appData_->Path()));
    SetMakerValue(L"INIFName", L"alice");
    SetMakerValue(L"BackID", kIdentity);
    Harness::ResetDrive(L'D');
  }
  void TearDown() override {
    // nullopt clears a value. OSVersion is set by one test only, but clearing it here also covers
    // the case where that test stops early.
    for (const wchar_t* name : {L"AppData", L"INIFName", L"BackID", L"OSVersion"}) SetMakerValue(name, std::nullopt);
    Harness::ResetDrive(L'D');
  }
  // The root must end in a backslash, because the folder name is appended as it stands. The file
  // name has to agree with the INIFName value from SetUp.
  static void WriteIdentity(const std::wstring& root, std::string_view firstLines) {
    Harness::WriteFileBytes(root + L"karumoa\\alice.BID", firstLines);
  }

  static constexpr wchar_t kIdentity[] = L"{0A1B2C3D-0000-1111-2222-333344445555}";
  std::unique_ptr<ScratchFolder> appData_;
};

// Nodes in index order with parents; enough of a tree for the shared routines.
class FakeTree : public TreeNodes {
 public:
  struct Node {
    std::wstring caption;
    // Index of the parent in the same vector, or -1 for a root.
    int parent;
    // 1 is a box without a check, 2 a checked one; Checked looks for 2.
    int state = 1;
  };
  explicit FakeTree(std::vector<Node> nodes) : nodes_(std::move(nodes)) {}
  int NodeCount() const override { return static_cast<int>(nodes_.size()); }
  std::wstring NodeCaption(int i) const override { return nodes_[i].caption; }
  int NodeParent(int i) const override { return nodes_[i].parent; }
  int NodeState(int i) const override { return nodes_[i].state; }
  void SetNodeState(int i, int state) override { nodes_[i].state = state; }
  // Indexes come out in ascending order, so callers can compare them with a sorted list.
  std::vector<int> Checked() const {
    std::vector<int> out;
    for (int i = 0; i < NodeCount(); ++i)
      if (nodes_[i].state == 2) out.push_back(i);
    return out;
  }

 private:
  std::vector<Node> nodes_;
};

}  // namespace

TEST_F(Common, DataFolderEndsInExactlyOneBackslash) {
  const std::wstring base = appData_->Path();  // with trailing backslash
  EXPECT_EQ(GetDataFolder(), base + L"Quorvane Inc\\karumoa\\");
  // The same expected text must result when the stored value already ends in a backslash.
  SetMakerValue(L"AppData", base);
  EXPECT_EQ(GetDataFolder(), base + L"Quorvane Inc\\karumoa\\");
}

TEST_F(Common, OsVersionText) {
  SetMakerValue(L"OSVersion", L"4,10");
  EXPECT_EQ(GetOSVersionText(), L"4,10");
  SetMakerValue(L"OSVersion", L"5,1");
  EXPECT_EQ(GetOSVersionText(), L"5,1");
}

TEST_F(Common, WriteLogAppendsStampedAnsiLines) {
  const std::wstring log = GetDataFolder() + L"alice.Log";
  // CreateDirectoryW makes only the last folder of a path, so the two levels are made one after
  // the other.
  ASSERT_TRUE(CreateDirectoryW((appData_->Path() + L"Quorvane Inc").c_str(), nullptr));
  ASSERT_TRUE(CreateDirectoryW(GetDataFolder().c_str(), nullptr));
  WriteLog(L"Main:最初");
  WriteLog(L"Main:表ソ");
  const std::string text = Harness::ReadFileBytes(log);
  const std::regex line("[0-9]{4}/[0-9]{2}/[0-9]{2} [0-9]{2}:[0-9]{2}:[0-9]{2} Main:[^\r\n]*\r\n");
  // Each line is 31 bytes: 19 for the date and time, 1 space, 5 for "Main:", 4 for two double-byte
  // characters and 2 for the line end. The offsets 20 and 31 below follow from this.
  ASSERT_EQ(text.size(), 31u + 31u);
  EXPECT_TRUE(std::regex_match(text.substr(0, 31), line)) << text;
  EXPECT_TRUE(std::regex_match(text.substr(31), line)) << text;
  EXPECT_EQ(text.substr(20, 9), ToAnsi(L"Main:最初"));
  EXPECT_EQ(text.substr(31 + 20, 9), "Main:\x95\x5C\x83\x5C");  // Shift-JIS, 0x5C trail bytes intact
}

TEST_F(Common, WriteLogRaisesWhenTheLogCannotBeWritten) {
  // The data folder does not exist yet.
  EXPECT_THROW(WriteLog(L"Main:x"), Win32Error);
}

TEST_F(Common, CheckBackupIdComparesTheFirstLineExactly) {
  const struct {
    const char* file;  // nullptr: no identity file
    bool match;
  } cases[] = {
      {"{0A1B2C3D-0000-1111-2222-333344445555}\r\n5,1\r\n", true},
      {"{0A1B2C3D-0000-1111-2222-333344445555}", true},
      {"{0A1B2C3D-0000-1111-2222-333344445555}\n", true},
      {"{0a1b2c3d-0000-1111-2222-333344445555}\r\n", false},  // letter case counts
      {" {0A1B2C3D-0000-1111-2222-333344445555}\r\n", false},  // no trimming
      {"\r\n{0A1B2C3D-0000-1111-2222-333344445555}\r\n", false},
      {"", false},
      {"\x00\x01\xFF\xFE binary", false},
      {nullptr, false},
  };
  for (const auto& c : cases) {
    // Each case starts from a clean drive; otherwise the nullptr case would find the file of the
    // case before it.
    Harness::ResetDrive(L'D');
    if (c.file) WriteIdentity(L"D:\\", c.file);
    EXPECT_EQ(CheckBackupID(L"D:\\"), c.match) << (c.file ? c.file : "(none)");
  }
  WriteIdentity(L"D:\\", "{0A1B2C3D-0000-1111-2222-333344445555}\r\n");
  // The file on D: is valid at this point, so only the empty identity of the user can cause the
  // refusal.
  SetMakerValue(L"BackID", L"");
  EXPECT_FALSE(CheckBackupID(L"D:\\"));  // no identity of our own: never a match
  EXPECT_FALSE(CheckBackupID(L"G:\\"));  // no medium
}

TEST_F(Common, IsBackupFolderNeedsReadyDriveFolderAndIdentity) {
  WriteIdentity(L"D:\\", "{0A1B2C3D-0000-1111-2222-333344445555}\r\n5,1\r\n");
  CreateDirectoryW(L"D:\\表ソ", nullptr);
  const struct {
    const wchar_t* path;
    bool result;
  } cases[] = {
      {L"D:\\", true},
      {L"D:\\karumoa\\", true},
      {L"D:\\表ソ", true},
      {L"D:\\missing\\", false},
      {L"", false},
      {L"G:\\", false},  // removable drive without a medium
      {L"Q:\\", false},  // no such drive
      {L"\\\\server\\share\\", false},
      {L"d:\\", true},  // written by hand, or by the installer
      {L"d:\\karumoa\\", true},
      {L"E:\\", false},  // ready, but no identity file
  };
  // A folder counts through the identity file at the root of its drive: D:\表ソ holds none itself
  // and still passes, while E: is ready but fails.
  for (const auto& c : cases) EXPECT_EQ(IsBackupFolder(c.path), c.result) << c.path;
}

TEST_F(Common, DriveTests) {
  // A destination written by hand may carry a lower-case letter.
  const struct {
    wchar_t letter;
    bool ready;
  } drives[] = {{L'C', true},  {L'D', true},  {L'F', true},  {L'd', true},  {L'c', true},  {L'G', false},
                {L'Q', false}, {L'q', false}, {L'@', false}, {L'[', false}, {L'`', false}, {L'表', false}};
  // The characters '@', '[' and '`' sit directly beside the letter ranges A-Z and a-z, so an
  // off-by-one range check would show here. Printing the code as a number keeps 表 readable in a
  // failure message.
  for (const auto& d : drives) EXPECT_EQ(IsDriveReady(d.letter), d.ready) << static_cast<int>(d.letter);

  const struct {
    const wchar_t* letter;
    bool fixed;
  } cases[] = {{L"C", true},  {L"c", true},  {L"D", true},  {L"F", false}, {L"G", false},
               {L"H", false}, {L"N", false}, {L"Q", false}, {L"CD", false}, {L"", false}};
  // The argument is a text, so its length matters too: "CD" is refused although C is a fixed
  // drive, and so is the empty text. F is ready but not fixed.
  for (const auto& c : cases) EXPECT_EQ(IsFixedDrive(c.letter), c.fixed) << c.letter;
}

TEST_F(Common, DeleteRegFilesOnlyInsideABackupFolder) {
  const std::wstring reg = L"D:\\karumoa\\alice\\Reg\\5,1\\";
  Harness::WriteFileBytes(reg + L"Tcpip.Reg", "x");
  Harness::WriteFileBytes(reg + L"表.reg", "x");
  Harness::WriteFileBytes(reg + L"keep.txt", "x");
  Harness::WriteFileBytes(reg + L"sub\\Inner.Reg", "x");

  // True does not mean that files were deleted. A folder outside a backup disk also gives true, so
  // the files themselves have to be looked at.
  EXPECT_TRUE(DeleteRegFiles(reg));  // no identity file yet: nothing deleted
  EXPECT_EQ(Harness::ReadFileBytes(reg + L"Tcpip.Reg"), "x");

  WriteIdentity(L"D:\\", "{0A1B2C3D-0000-1111-2222-333344445555}\r\n");
  // This time the path has no trailing backslash; the routine must still look inside the folder
  // and not beside it.
  EXPECT_TRUE(DeleteRegFiles(L"D:\\karumoa\\alice\\Reg\\5,1"));
  EXPECT_EQ(GetFileAttributesW((reg + L"Tcpip.Reg").c_str()), INVALID_FILE_ATTRIBUTES);
  EXPECT_EQ(GetFileAttributesW((reg + L"表.reg").c_str()), INVALID_FILE_ATTRIBUTES);
  EXPECT_EQ(Harness::ReadFileBytes(reg + L"keep.txt"), "x");
  // Deletion stays in the folder itself: a .Reg file one level down survives, as does another file
  // type.
  EXPECT_EQ(Harness::ReadFileBytes(reg + L"sub\\Inner.Reg"), "x");
}

TEST(SplitPath, Elements) {
  const struct {
    const wchar_t* text;
    StringList list;
  } cases[] = {
      {L"", {L""}},
      {L"abc", {L"abc"}},
      {L"a//b/", {L"a", L"", L"b", L""}},
      {L"T/受信トレイ(Inbox.dbx)/ローカル フォルダ", {L"T", L"受信トレイ(Inbox.dbx)", L"ローカル フォルダ"}},
  };
  // The list starts with an entry and is reused for all cases, so SplitPath must replace the
  // contents and not append to them.
  StringList list{L"stale"};
  for (const auto& c : cases) {
    SplitPath(c.text, list);
    EXPECT_EQ(list, c.list) << c.text;
  }
}

TEST(MarkTreePath, ChecksTheFirstNodeWithTheCaptionChain) {
  // Read from the root down, node 1 is Top/Sub, 2 is Top/Sub/表, 4 is Other/Sub and 6 is Top/Sub
  // again. Items are written the other way round, leaf first, after the flag.
  const auto tree = [] {
    return FakeTree({{L"Top", -1}, {L"Sub", 0}, {L"表", 1}, {L"Other", -1}, {L"Sub", 3}, {L"Top", -1}, {L"Sub", 5}});
  };
  const struct {
    const wchar_t* item;
    std::vector<int> checked;
  } cases[] = {
      {L"T/Sub/Top", {1}},       // first of two equal chains
      {L"T/sub/TOP", {1}},       // letter case ignored
      {L"T/表/Sub/Top", {2}},
      {L"T/Sub/Other", {4}},
      {L"T/Top", {0}},
      {L"F/Sub/Top", {}},        // unchecked item
      {L"T", {}},                // nothing to match
      {L"", {}},
      {L"T/Sub", {}},            // Sub is never a root
      {L"X/Sub/Top", {1}},       // only "F" means unchecked
  };
  StringList all;
  std::set<int> union_;
  for (const auto& c : cases) {
    // A fresh tree per case keeps the marks of earlier items out of the comparison.
    FakeTree t = tree();
    StringList scratch;
    MarkTreePath(t, c.item, scratch);
    EXPECT_EQ(t.Checked(), c.checked) << c.item;
    all.push_back(c.item);
    union_.insert(c.checked.begin(), c.checked.end());
  }
  // The list form marks exactly what the items marked one by one.
  FakeTree t = tree();
  MarkTreePaths(t, all);
  // union_ is a sorted set without duplicates, so it can be compared directly with the ascending
  // indexes from Checked, even though several items name node 1.
  EXPECT_EQ(t.Checked(), std::vector<int>(union_.begin(), union_.end()));
}

// A damaged mail store can chain its folders 50,000 deep. Every node's path
// held whole would take tens of gigabytes; the index must stay linear.
TEST(MarkTreePath, AChainFiftyThousandDeepIsFoundInLinearSpace) {
  constexpr int kDepth = 50000;
  std::vector<FakeTree::Node> nodes;
  const auto caption = [](int i) { return L"受信トレイのサブフォルダ" + std::to_wstring(i % 7); };
  for (int i = 0; i < kDepth; ++i) nodes.push_back({caption(i), i - 1});
  // This node gets index 50000 and shares its parent with node 49999, so the two paths are equal
  // down to the last character.
  nodes.push_back({caption(kDepth - 1), kDepth - 2});  // the same path again: the first node wins
  FakeTree tree(std::move(nodes));
  const std::wstring deepest = L"T/" + LeafFirstPath(tree, kDepth - 1);
  const std::wstring middle = L"T/" + LeafFirstPath(tree, kDepth / 2);
  // A caption has 13 characters, so the path holds 50,000 captions and 49,999 separators, 699,999
  // characters, and "T/" makes it 700,001. The check makes sure that the test really works on a
  // path of that size.
  ASSERT_GT(deepest.size(), 700'000u);
  // The third text loses its last character, the digit of the root caption. It agrees with the
  // deepest path almost to the end and still must match nothing.
  MarkTreePaths(tree, {deepest, middle, deepest.substr(0, deepest.size() - 1)});
  // Nodes 25000 and 49999 are checked; the duplicate at 50000 stays as it was.
  EXPECT_EQ(tree.Checked(), (std::vector<int>{kDepth / 2, kDepth - 1}));
}

TEST(ReadFileMasks, ChecksFlagsAndDefaults) {
  const struct {
    const char* ini;
    StringList include, exclude;
  } cases[] = {
      {"", {L"*"}, {}},
      {"[CLB_Tar]\r\nCount=1\r\nITEM0=F/*.*\r\n", {L"*"}, {}},
      {"[CLB_Tar]\r\nCount=3\r\nITEM0=T/*.doc\r\nItem1=F/*.xls\r\nitem2=T/*.txt\r\nITEM3=T/stale\r\n"
       "[CLB_Neg]\r\nCount=1\r\nITEM0=T/~*.tmp\r\n",
       {L"*.doc", L"*.txt"},
       {L"~*.tmp"}},
      {"[CLB_Tar]\r\nCount=2147483647\r\nITEM0=T/*.doc\r\n", {L"*.doc"}, {}},
      {"[CLB_Tar]\r\nCount=2\r\nITEM0=T\r\nITEM1=\r\n", {L""}, {}},
  };
  for (const auto& c : cases) {
    IniFile ini(L"");
    ini.SetText(c.ini);
    StringList include, exclude;
    // Count limits which items are read, so ITEM3 is ignored with Count=3, while a huge Count adds
    // nothing for keys that do not exist. "*" stands in only when no include item is checked: a
    // bare "T" gives one empty mask, and that already keeps the default away. The exclude list has
    // no default.
    ReadFileMasks(ini, include, exclude);
    EXPECT_EQ(include, c.include) << c.ini;
    EXPECT_EQ(exclude, c.exclude) << c.ini;
  }
}

TEST(HasDriveFolders, OnlyOneLetterFolders) {
  const struct {
    std::vector<const wchar_t*> folders, files;
    bool result;
  } cases[] = {
      {{L"MYDOC", L"DR"}, {}, false},
      {{L"MyDoc", L"C"}, {}, true},
      {{L"mydoc"}, {L"C"}, false},  // a one-letter file does not count
      {{}, {}, false},
      {{L"表"}, {}, true},
  };
  for (const auto& c : cases) {
    ScratchFolder dir;
    for (const wchar_t* f : c.folders) CreateDirectoryW((dir / f).c_str(), nullptr);
    for (const wchar_t* f : c.files) Harness::WriteFileBytes(dir / f, "x");
    // The length is counted in characters, not bytes, so 表 passes as a one-letter name.
    EXPECT_EQ(HasDriveFolders(dir.Path()), c.result);
  }
  EXPECT_FALSE(HasDriveFolders(L"C:\\no such folder\\"));
}

TEST(CopyFolderTree, NeverOverwritesAndSkipsEmptyFolders) {
  ScratchFolder source, target;
  Harness::WriteFileBytes(source / L"a.txt", "new a");
  Harness::WriteFileBytes(source / L"表\\ソ.txt", "new so");
  Harness::WriteFileBytes(source / L"keep.txt", "new keep");
  CreateDirectoryW((source / L"empty").c_str(), nullptr);
  Harness::WriteFileBytes(target / L"keep.txt", "old keep");

  // The source ends in a backslash and the target does not; both forms have to work.
  EXPECT_TRUE(CopyFolderTree(source.Path(), ExcludeTrailingBackslash(target.Path())));
  EXPECT_EQ(Harness::ReadFileBytes(target / L"a.txt"), "new a");
  EXPECT_EQ(Harness::ReadFileBytes(target / L"表\\ソ.txt"), "new so");
  EXPECT_EQ(Harness::ReadFileBytes(target / L"keep.txt"), "old keep");
  EXPECT_EQ(GetFileAttributesW((target / L"empty").c_str()), INVALID_FILE_ATTRIBUTES);
  // A missing source is nothing to copy, not a failure.
  EXPECT_TRUE(CopyFolderTree(L"C:\\no such folder", target.Path()));

  // A place that cannot take the files fails the copy; the rest still arrives.
  ScratchFolder blocked;
  // This file has the name of a source folder, so the folder cannot be made and ソ.txt has nowhere
  // to go.
  Harness::WriteFileBytes(blocked / L"表", "a file where the folder would go");
  EXPECT_FALSE(CopyFolderTree(source.Path(), blocked.Path()));
  EXPECT_EQ(Harness::ReadFileBytes(blocked / L"a.txt"), "new a");
  EXPECT_EQ(Harness::ReadFileBytes(blocked / L"表"), "a file where the folder would go");
}

TEST_F(Common, RestoreDriveFoldersPutsFoldersBackOnTheirDrives) {
  ScratchFolder area;
  Harness::WriteFileBytes(area / L"D\\Data\\表.txt", "restored");
  Harness::WriteFileBytes(area / L"MyDoc\\letter.txt", "not a drive");
  // The live file is there before the restore and has the same name as the old one in the area; it
  // must win.
  Harness::WriteFileBytes(L"D:\\Data\\existing.txt", "live");
  Harness::WriteFileBytes(area / L"D\\Data\\existing.txt", "old");
  EXPECT_TRUE(RestoreDriveFolders(area.Path()));
  EXPECT_EQ(Harness::ReadFileBytes(L"D:\\Data\\表.txt"), "restored");
  EXPECT_EQ(Harness::ReadFileBytes(L"D:\\Data\\existing.txt"), "live");
  // MyDoc is longer than one letter, so it is no drive folder and its contents go nowhere.
  EXPECT_EQ(GetFileAttributesW(L"D:\\letter.txt"), INVALID_FILE_ATTRIBUTES);
}

// A folder text without a root would name the current drive's root: with D:
// current and a one-letter folder there, nothing may be read from or
// written to it.
TEST_F(Common, RootlessFolderTextsTouchNothing) {
  Harness::ResetDrive(L'E');
  // If "E" or an empty text were taken as relative to D:, this file would be seen as the contents
  // of a drive folder and land on E:.
  Harness::WriteFileBytes(L"D:\\E\\probe.txt", "on the current drive");
  ScratchFolder source, target;
  Harness::WriteFileBytes(source / L"new.txt", "new");
  wchar_t previous[MAX_PATH] = {};
  GetCurrentDirectoryW(MAX_PATH, previous);
  ASSERT_TRUE(SetCurrentDirectoryW(L"D:\\"));
  for (const wchar_t* text : {L"", L"/", L"\\", L"E", L"D:"}) {
    EXPECT_FALSE(HasDriveFolders(text)) << ToAnsi(text);
    // A refused text counts as nothing to do, so these calls give true; the checks after the loop
    // show that nothing moved.
    EXPECT_TRUE(RestoreDriveFolders(text));
    EXPECT_TRUE(CopyFolderTree(text, target.Path()));
    EXPECT_TRUE(CopyFolderTree(source.Path(), text));
  }
  // The current directory belongs to the whole process. It goes back before the checks, which use
  // full paths and do not depend on it.
  SetCurrentDirectoryW(previous);
  EXPECT_EQ(GetFileAttributesW(L"E:\\probe.txt"), INVALID_FILE_ATTRIBUTES);
  // Would exist if an empty source text had been read as the root of the current drive.
  EXPECT_EQ(GetFileAttributesW((target / L"E").c_str()), INVALID_FILE_ATTRIBUTES);
  EXPECT_EQ(GetFileAttributesW(L"D:\\new.txt"), INVALID_FILE_ATTRIBUTES);
  // Would exist if the target text "E" had been taken as a folder below the current directory.
  EXPECT_EQ(GetFileAttributesW(L"D:\\E\\new.txt"), INVALID_FILE_ATTRIBUTES);
  Harness::ResetDrive(L'E');
}

// (Wine shows a link to a file as a plain file, so folder links are tried here.)
TEST(CopyFolderTree, FollowsNoLinkOrJunction) {
  ScratchFolder source, target, outside;
  Harness::WriteFileBytes(outside / L"secret\\secret.txt", "outside");
  Harness::WriteFileBytes(source / L"plain.txt", "plain");
  Harness::WriteFileBytes(source / L"sub\\new.txt", "through the link");
  // ln runs on the host and needs host paths, hence the two conversions. The lambda has to return
  // void, because ASSERT_EQ leaves it with a plain return.
  const auto link = [](const std::wstring& to, const std::wstring& name) {
    ASSERT_EQ(Harness::RunHost("ln -s '" + Harness::WindowsToHost(to) + "' '" + Harness::WindowsToHost(name) + "'"), 0);
  };
  link(outside / L"secret", source / L"linked");
  // Here the link is on the target side: the source has a real folder named sub, and copying into
  // this one would write new.txt outside the target.
  link(outside.Path(), target / L"sub");
  // Links are skipped, not counted as errors, so the copy still reports success.
  EXPECT_TRUE(CopyFolderTree(source.Path(), target.Path()));
  EXPECT_EQ(Harness::ReadFileBytes(target / L"plain.txt"), "plain");
  EXPECT_EQ(GetFileAttributesW((target / L"linked").c_str()), INVALID_FILE_ATTRIBUTES);
  EXPECT_EQ(GetFileAttributesW((outside / L"new.txt").c_str()), INVALID_FILE_ATTRIBUTES);
}

TEST_F(Common, BadInputNeverCrashes) {
  // The long texts are far beyond MAX_PATH, and the emoji is a surrogate pair, two wchar_t units
  // in one character.
  const std::wstring odd[] = {L"", std::wstring(5000, L'x'), std::wstring(300, L'\\'), L"\U0001F600/é/\x7F", L"/"};
  for (const std::wstring& text : odd) {
    FakeTree tree({{L"Top", -1}});
    StringList scratch, list;
    MarkTreePath(tree, text, scratch);
    SplitPath(text, list);
    // SplitPath gives at least one element, even for an empty text, so callers may read the first
    // one without a check.
    EXPECT_FALSE(list.empty());
    EXPECT_FALSE(IsBackupFolder(text));
    EXPECT_FALSE(CheckBackupID(text));
    EXPECT_FALSE(IsFixedDrive(text));
    EXPECT_FALSE(HasDriveFolders(text));
    EXPECT_TRUE(DeleteRegFiles(text));
  }
}
