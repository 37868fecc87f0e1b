// Seed inputs for the fuzz target: small stores of several shapes, and one
// store of a few megabytes whose folders are chained very deep.
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "DbxBuilder.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: dbx_seeds FOLDER\n");
    return 2;
  }
  const std::string folder = argv[1];
  const auto write = [&](const std::string& name, const std::string& bytes) {
    std::ofstream(folder + "/" + name, std::ios::binary) << bytes;
  };

  std::vector<DbxBuilder::Folder> folders;
  for (int i = 0; i < 12; ++i)
    folders.push_back({9 + i, i < 3 ? (i ? 1 : 0) : 9 + i / 2, "f" + std::to_string(i), i % 4 ? "f.dbx" : ""});
  write("flat", DbxBuilder::Store(folders, 0));
  write("tree3", DbxBuilder::Store(folders, 3));
  write("chain", DbxBuilder::Store(folders, 1));
  write("empty", DbxBuilder::Store({}, 0));

  // A damaged store: every folder the parent of the next, 50,000 deep.
  std::vector<DbxBuilder::Folder> chain;
  for (int i = 0; i < 50000; ++i) chain.push_back({9 + i, i ? 8 + i : 1, "folder" + std::to_string(i), "f.dbx"});
  write("deep", DbxBuilder::Store(chain, 0));

  DbxBuilder branches;
  const uint32_t first = branches.AddNode({{static_cast<int32_t>(branches.AddFolder({9, 1, "a", "a.dbx"}))}});
  const uint32_t root = branches.ReserveNode(1);
  branches.SetNode(root, {{static_cast<int32_t>(branches.AddFolder({10, 9, "b", ""})), static_cast<int32_t>(root)}},
                   static_cast<int32_t>(first), static_cast<int32_t>(root));
  branches.SetRootNode(root);
  branches.SetItemCount(2);
  write("branches", branches.Bytes());
  return 0;
}
