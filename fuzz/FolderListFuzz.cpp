// Any bytes as a folder list: the walk must end, stay inside the bytes, keep
// its records within a small multiple of the input, and the mail tree built
// from whatever it yields must hold together.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "DbxFolderList.h"
#include "OETVMakeup.h"

namespace {

std::wstring Widen(const std::string& bytes) { return std::wstring(bytes.begin(), bytes.end()); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  DbxMemorySource source(std::string_view(reinterpret_cast<const char*>(data), size));
  Toe5_FolderList folders;
  size_t recordBytes = 0;
  const size_t bound = 16 * size + (1 << 20);
  try {
    ReadDbxFolderRecords(source, [&](DbxFolderRecord&& record) {
      recordBytes += sizeof(Toe5_FolderInfo) + record.name.size() + record.fileName.size();
      if (recordBytes > bound) std::abort();  // records out of all proportion to the file
      folders.push_back({record.index, record.parentIndex, Widen(record.name), Widen(record.fileName)});
    });
  } catch (const DbxReadError&) {
  }

  CheckTreeModel tree;
  FillMailTree(tree, folders);
  if (tree.Count() < 7 || tree.Count() > static_cast<int>(folders.size()) + 7) std::abort();
  for (int i = 0; i < tree.Count(); ++i) {
    const int parent = tree.NodeParent(i);
    if (parent >= i) std::abort();  // parents always come first
  }
  CheckAllMailFolders(tree);
  return 0;
}
