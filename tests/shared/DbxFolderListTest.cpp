/*
 * Checks the reader that walks the node tree of a folder store and hands out one record per
 * folder. Each test lays out a store in memory with DbxBuilder, objects and child nodes before the
 * nodes that point to them, then sets the root and the item count and runs ReadAll. That collects
 * the records in the order they arrive and notes whether the reader gave up with DbxReadError. The
 * cases cover the order of the walk, cycles, absent or wrong offsets, cut files and input that
 * would make the work explode.
 */
#include "DbxFolderList.h"

#include <gtest/gtest.h>

#include "DbxBuilder.h"

using Entry = DbxBuilder::Entry;
using Folder = DbxBuilder::Folder;

namespace {

struct Walk {
  std::vector<DbxFolderRecord> records;
  bool failed = false;
};

Walk ReadAll(const std::string& bytes) {
  Walk walk;
  DbxMemorySource source(bytes);
  try {
    // Records are stored as they arrive, so those read before an error are kept in the result.
    ReadDbxFolderRecords(source, [&](DbxFolderRecord&& r) { walk.records.push_back(std::move(r)); });
  } catch (const DbxReadError&) {
    walk.failed = true;
  }
  return walk;
}

std::vector<int> Indexes(const Walk& walk) {
  std::vector<int> out;
  for (const auto& r : walk.records) out.push_back(r.index);
  return out;
}

uint32_t AddFolder(DbxBuilder& file, int index) { return file.AddFolder({index, 1, std::string("f").append(std::to_string(index)), "f.dbx"}); }

// Nodes hold signed offsets, and one with the top bit set turns negative, which the reader takes
// as absent.
int32_t Off(uint32_t offset) { return static_cast<int32_t>(offset); }

// The count only has to be above zero and need not match: the first test reads five folders with a
// count of 1.
std::string Finish(DbxBuilder& file, uint32_t root, int32_t count = 1) {
  file.SetRootNode(root);
  file.SetItemCount(count);
  return file.Bytes();
}

}  // namespace

// Each node: the node at +12 first, then the one at +8, then its entries in
// order, each entry's object before the entry's child node.
TEST(DbxFolderList, WalksFirstBranchSecondBranchThenEntries) {
  DbxBuilder file;
  const uint32_t first = file.AddNode({{Off(AddFolder(file, 10))}});
  const uint32_t second = file.AddNode({{Off(AddFolder(file, 11))}});
  const uint32_t child = file.AddNode({{Off(AddFolder(file, 13))}});
  // Here 10 and 11 come from the two branches, then 12 with its child node 13, and 14 last.
  const uint32_t root =
      file.AddNode({{Off(AddFolder(file, 12)), Off(child)}, {Off(AddFolder(file, 14))}}, Off(first), Off(second));
  EXPECT_EQ(Indexes(ReadAll(Finish(file, root))), (std::vector<int>{10, 11, 12, 13, 14}));
}

TEST(DbxFolderList, StoresOfEveryShapeComeOutInListOrder) {
  std::vector<Folder> folders;
  for (int i = 0; i < 40; ++i) folders.push_back({100 + i, i % 5, std::string("名前").append(std::to_string(i)), i % 3 ? "x.dbx" : ""});
  // The fan-out changes only how the folders are spread over nodes; the records must come out the
  // same each time.
  for (size_t fanOut : {0, 1, 2, 7, 50}) {
    SCOPED_TRACE(fanOut);
    const Walk walk = ReadAll(DbxBuilder::Store(folders, fanOut));
    ASSERT_FALSE(walk.failed);
    ASSERT_EQ(walk.records.size(), folders.size());
    for (size_t i = 0; i < folders.size(); ++i) {
      EXPECT_EQ(walk.records[i].index, folders[i].index);
      EXPECT_EQ(walk.records[i].parentIndex, folders[i].parent);
      EXPECT_EQ(walk.records[i].name, folders[i].name);
      EXPECT_EQ(walk.records[i].fileName, folders[i].fileName);
    }
  }
}

TEST(DbxFolderList, CyclesThroughBranchesAndEntriesEnd) {
  struct Case {
    const char* name;
    bool viaFirst, viaSecond, viaEntry;
  };
  for (const Case c : {Case{"first branch", true, false, false}, Case{"second branch", false, true, false},
                       Case{"entry child", false, false, true}, Case{"all three", true, true, true}}) {
    SCOPED_TRACE(c.name);
    DbxBuilder file;
    // Reserving both nodes first gives them offsets, so that each can point to the other.
    const uint32_t root = file.ReserveNode(1);
    const uint32_t other = file.ReserveNode(1);
    const int32_t back = Off(root);
    file.SetNode(other, {{Off(AddFolder(file, 20)), c.viaEntry ? back : 0}}, c.viaFirst ? back : 0,
                 c.viaSecond ? back : 0);
    file.SetNode(root, {{Off(AddFolder(file, 10)), Off(other)}}, c.viaFirst ? Off(other) : 0);
    const Walk walk = ReadAll(Finish(file, root));
    EXPECT_FALSE(walk.failed);
    // By the first branch the other node is read before the root's own entry, giving 20, 10;
    // otherwise it is reached as the entry's child, giving 10, 20. In the first case the entry
    // points to it as well, but a node already visited is not read again.
    EXPECT_EQ(Indexes(walk), c.viaFirst ? (std::vector<int>{20, 10}) : (std::vector<int>{10, 20}));
  }
}

TEST(DbxFolderList, NothingIsReadUnlessTheItemCountIsAboveZero) {
  for (int32_t count : {0, -1, INT32_MIN}) {
    DbxBuilder file;
    const uint32_t root = file.AddNode({{Off(AddFolder(file, 10))}});
    EXPECT_TRUE(ReadAll(Finish(file, root, count)).records.empty()) << count;
  }
  DbxBuilder small;
  small.SetItemCount(0);
  small.SetRootNode(0x7FFFFFF0);  // never looked at
  EXPECT_FALSE(ReadAll(small.Bytes()).failed);
}

TEST(DbxFolderList, OnlyObjectsWithField03Or06MakeRecords) {
  using F = DbxBuilder;
  struct Case {
    const char* name;
    std::vector<DbxBuilder::Field> fields;
    bool record;
    std::string name2, fileName;
  };
  // Field 0x02 fills the name and 0x03 the file name, and the last one of a kind wins. 0x06 only
  // makes the object count: its text zz turns up nowhere. 0x83 is not the same as 0x03 and leaves
  // the file name empty.
  const std::vector<Case> cases = {
      {"name only", {F::Value(0x80, 10), F::Text(0x02, "a")}, false, "", ""},
      {"0x06 without 0x03", {F::Value(0x80, 10), F::Text(0x02, "a"), F::Text(0x06, "zz")}, true, "a", ""},
      {"0x03", {F::Value(0x80, 10), F::Text(0x02, "a"), F::Text(0x03, "a.dbx")}, true, "a", "a.dbx"},
      {"later field wins", {F::Text(0x02, "a"), F::Text(0x03, "x"), F::Text(0x02, "b"), F::Text(0x03, "y")}, true, "b",
       "y"},
      {"other ids ignored", {F::Text(0x04, "a"), F::Value(0x83, 3), F::Text(0x06, "")}, true, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DbxBuilder file;
    const uint32_t root = file.AddNode({{Off(file.AddObject(c.fields))}});
    const Walk walk = ReadAll(Finish(file, root));
    ASSERT_EQ(walk.records.size(), c.record ? 1u : 0u);
    if (!c.record) continue;
    EXPECT_EQ(walk.records[0].name, c.name2);
    EXPECT_EQ(walk.records[0].fileName, c.fileName);
  }
}

TEST(DbxFolderList, DirectValuesAreTheUpper24Bits) {
  DbxBuilder file;
  // The id takes the low byte, so the first word is 0xABCDEF80. Its top bit is set, yet the value
  // must come out positive.
  const uint32_t object = file.AddObject({DbxBuilder::Value(0x80, 0xABCDEF), DbxBuilder::Value(0x81, 0x000102),
                                          DbxBuilder::Text(0x03, "x.dbx")});
  const Walk walk = ReadAll(Finish(file, file.AddNode({{Off(object)}})));
  ASSERT_EQ(walk.records.size(), 1u);
  EXPECT_EQ(walk.records[0].index, 0xABCDEF);
  EXPECT_EQ(walk.records[0].parentIndex, 0x102);
}

// Bytes +17 to +19 hold the count; byte +16 is not part of it.
TEST(DbxFolderList, EntryCountsAbove255) {
  DbxBuilder file;
  std::vector<Entry> entries;
  for (int i = 0; i < 300; ++i) entries.push_back({Off(AddFolder(file, 1000 + i))});
  const uint32_t root = file.AddNode(entries);
  // 300 is 0x12C, so +17 holds 0x2C and +18 holds 1. The 0xFF put before them would show if the
  // reader took it in.
  file.PutByte(root + 16, 0xFF);
  EXPECT_EQ(file.Bytes()[root + 18], 1);
  const Walk walk = ReadAll(Finish(file, root));
  ASSERT_EQ(walk.records.size(), 300u);
  EXPECT_EQ(walk.records.back().index, 1299);
}

TEST(DbxFolderList, OffsetsWithTheTopBitSetCountAsAbsent) {
  DbxBuilder file;
  // Read as unsigned this is 0x80000300, far past the end, and would fail the walk instead of
  // being skipped.
  const int32_t absent = INT32_MIN + 0x300;
  const uint32_t root = file.AddNode({{absent, absent}, {Off(AddFolder(file, 10)), absent}}, absent, -1);
  const Walk walk = ReadAll(Finish(file, root));
  EXPECT_FALSE(walk.failed);
  EXPECT_EQ(Indexes(walk), std::vector<int>{10});
}

TEST(DbxFolderList, WrongMarkersArePassedOverAndSharedObjectsReadTwice) {
  DbxBuilder file;
  const uint32_t shared = AddFolder(file, 30);
  const uint32_t badObject = AddFolder(file, 99);
  // Nodes and objects begin with their own offset as a marker. One more than that makes this
  // object invalid, and the walk passes over it without an error.
  file.PutU32(badObject, badObject + 1);
  const uint32_t badNode = file.AddNode({{Off(AddFolder(file, 98))}});
  file.PutU32(badNode, 0);
  // An offset into the middle of a node: its bytes there are no marker.
  const uint32_t whole = file.AddNode({{Off(AddFolder(file, 31))}});
  const uint32_t root = file.AddNode({{Off(shared), Off(badNode)},
                                      {Off(badObject), Off(whole + 4)},
                                      {Off(shared), Off(whole)},
                                      {Off(badObject + 8)}});
  EXPECT_EQ(Indexes(ReadAll(Finish(file, root))), (std::vector<int>{30, 30, 31}));
}

TEST(DbxFolderList, TruncatedFilesFailKeepingWhatWasRead) {
  struct Case {
    const char* name;
    std::function<uint32_t(DbxBuilder&)> damage;  // returns the root node
  };
  const std::vector<Case> cases = {
      {"root past the end", [](DbxBuilder& f) { return f.Size() + 100; }},
      // The root node (24 bytes) comes next: a head at its +8 is cut by the end of the file.
      {"node head cut", [](DbxBuilder& f) { return f.Size() + 8; }},
      {"entry table past the end",
       [](DbxBuilder& f) {
         const uint32_t node = f.AddNode({{}});
         f.PutU32(node + 16, 0xFFFFFF00);  // 16 million entries
         return node;
       }},
      {"child node past the end",
       [](DbxBuilder& f) { return f.AddNode({{Off(AddFolder(f, 11)), 0x7FFFFFF0}}); }},
      {"object past the end", [](DbxBuilder& f) { return f.AddNode({{Off(AddFolder(f, 11))}, {0x7FFFFFF0}}); }},
      {"data area past the end",
       [](DbxBuilder& f) {
         const uint32_t object = AddFolder(f, 12);
         f.PutU32(object + 4, 0xFFFFFFF0);
         return f.AddNode({{Off(AddFolder(f, 11))}, {Off(object)}});
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DbxBuilder file;
    const uint32_t early = file.AddNode({{Off(AddFolder(file, 10))}});
    const uint32_t damaged = c.damage(file);
    // The good node is the first branch and the damaged one the second, so record 10 is always
    // read before the failure.
    const uint32_t root = file.AddNode({}, Off(early), Off(damaged));
    const Walk walk = ReadAll(Finish(file, root));
    EXPECT_TRUE(walk.failed);
    ASSERT_FALSE(walk.records.empty());
    EXPECT_EQ(walk.records[0].index, 10);
  }
  // A count read from these bytes would be above zero, so so short a file must fail and not pass
  // as an empty store.
  EXPECT_TRUE(ReadAll(std::string(0xC7, '\x01')).failed);
}

TEST(DbxFolderList, TextsNeverReachOutsideTheDataArea) {
  DbxBuilder file;
  // A length one short leaves the name's zero outside the area, where an X
  // follows: the name ends with the area.
  const uint32_t unterminated =
      file.AddObject({DbxBuilder::Text(0x06, ""), DbxBuilder::Text(0x02, "abc"), DbxBuilder::Value(0x80, 1)});
  // The length covers the index table, 3 * 4 bytes, and 4 bytes of text: the zero of the empty
  // text and abc. The byte after them, at 12 + 12 + 4, becomes the X.
  file.PutU32(unterminated + 4, 3 * 4 + 4);
  file.PutByte(unterminated + 12 + 3 * 4 + 4, 'X');
  // A text position beyond the area.
  const uint32_t beyond = file.AddObject({DbxBuilder::Text(0x03, "x.dbx"), DbxBuilder::Value(0x80, 2)});
  // The shift binds tighter than the or: id 0x03 with text position 0x100. The text comes out
  // empty, but the record is still made.
  file.PutU32(beyond + 12, 0x03 | 0x100 << 8);
  // A length smaller than the index table: no data area at all.
  const uint32_t shortLength = file.AddObject(
      {DbxBuilder::Text(0x02, "name"), DbxBuilder::Text(0x03, "f.dbx"), DbxBuilder::Value(0x81, 7)});
  // Both texts come out empty, while the direct value 7 survives because it sits in the index
  // table itself.
  file.PutU32(shortLength + 4, 2);

  const Walk walk = ReadAll(Finish(file, file.AddNode({{Off(unterminated)}, {Off(beyond)}, {Off(shortLength)}})));
  ASSERT_FALSE(walk.failed);
  ASSERT_EQ(walk.records.size(), 3u);
  EXPECT_EQ(walk.records[0].name, "abc");
  EXPECT_EQ(walk.records[0].index, 1);
  EXPECT_EQ(walk.records[1].fileName, "");
  EXPECT_EQ(walk.records[1].index, 2);
  EXPECT_EQ(walk.records[2].name, "");
  EXPECT_EQ(walk.records[2].fileName, "");
  EXPECT_EQ(walk.records[2].parentIndex, 7);
}

// A few bytes that send the walk over one big object again and again must not
// turn into gigabytes of records.
TEST(DbxFolderList, RepeatedReadingOfTheSameBytesIsStopped) {
  DbxBuilder file;
  const uint32_t big = file.AddFolder({10, 1, std::string(20000, 'n'), "f.dbx"});
  // 5000 entries times 20000 characters would make 100 million. Objects may be shared, so what
  // stops the walk has to be the amount read, not a repeated offset.
  std::vector<Entry> entries(5000, Entry{Off(big)});
  const Walk walk = ReadAll(Finish(file, file.AddNode(entries)));
  EXPECT_TRUE(walk.failed);
  EXPECT_LT(walk.records.size(), 100u);
}

TEST(DbxFolderList, LongChainsOfNodesDoNotExhaustTheStack) {
  DbxBuilder file;
  int32_t next = 0;
  // Each node has the one before it as its first branch, so the walk goes 200000 levels down
  // before it reaches the only record. One recursive call per level would use up the stack.
  for (int i = 0; i < 200000; ++i) next = Off(file.AddNode({}, next));
  const uint32_t last = file.AddNode({{Off(AddFolder(file, 10))}}, next);
  const Walk walk = ReadAll(Finish(file, last));
  EXPECT_FALSE(walk.failed);
  EXPECT_EQ(Indexes(walk), std::vector<int>{10});
}
