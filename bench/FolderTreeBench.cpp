// Benchmark of the folder tree, under Wine (bench/folder-tree.sh makes the
// folders and runs it). Two modes, one line of output each:
//
//   foldertree_bench.exe disk N FOLDER
//     FOLDER is a My Documents holding N folders. Lists them without a tree
//     (the file system's share), builds the folder tree over them into the
//     model alone and into a real tree-view control, clicks the
//     top node "マイドキュメント" in the model alone (checking all N folders)
//     and in the control (checking them, then unchecking them), loads one
//     stored check and collects the checked paths. Each phase is measured after one unmeasured build, so the file
//     system's listing comes from the cache in every phase alike.
//
//   foldertree_bench.exe shapes N
//     Checks the top node of trees of N nodes made in memory with one click:
//     N children of the top node, a chain N deep, and fan-out 8. A click that
//     recomputed the ancestors of every node it changes would cost N * depth
//     on the chain.
//
// Time per node should stay flat as N grows.
#include <windows.h>
#include <commctrl.h>
#include <psapi.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "CheckTreeView.h"
#include "DRTVMakeup.h"
#include "IniFile.h"

namespace {

using NodeId = CheckTreeModel::NodeId;

template <typename Work>
double Milliseconds(Work&& work) {
  const auto start = std::chrono::steady_clock::now();
  work();
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

double PeakProcessMegabytes() {
  PROCESS_MEMORY_COUNTERS counters{};
  GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters);
  return counters.PeakPagefileUsage / 1048576.0;
}

std::wstring Wide(const char* text) {
  const int size = MultiByteToWideChar(CP_UTF8, 0, text, -1, nullptr, 0);
  std::wstring out(static_cast<size_t>(size), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text, -1, out.data(), size);
  out.resize(static_cast<size_t>(size > 0 ? size - 1 : 0));
  return out;
}

// Lists every folder below folder the way the build does, without a tree:
// what the file system alone costs.
int ListFolders(const std::wstring& folder) {
  int found = 0;
  std::vector<std::wstring> pending{folder + L"\\"};
  while (!pending.empty()) {
    const std::wstring path = std::move(pending.back());
    pending.pop_back();
    WIN32_FIND_DATAW data;
    HANDLE find = FindFirstFileExW((path + L"*").c_str(), FindExInfoBasic, &data, FindExSearchLimitToDirectories,
                                   nullptr, FIND_FIRST_EX_LARGE_FETCH);
    if (find == INVALID_HANDLE_VALUE) continue;
    do {
      const std::wstring_view name = data.cFileName;
      if (!(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) || name == L"." || name == L"..") continue;
      ++found;
      pending.push_back(path + data.cFileName + L"\\");
    } while (FindNextFileW(find, &data));
    FindClose(find);
  }
  return found;
}

// The support library takes My Documents from its per-user key when it is set there.
bool PointMyDocumentsAt(const std::wstring& folder) {
  return RegSetKeyValueW(HKEY_CURRENT_USER, L"Software\\Quorvane Inc.\\karumoa", L"MyDoc", REG_SZ, folder.c_str(),
                         static_cast<DWORD>((folder.size() + 1) * sizeof(wchar_t))) == ERROR_SUCCESS;
}

void Line(const char* what, int n, double ms) {
  std::printf(" | %s %8.1f ms %6.2f us/node", what, ms, 1000 * ms / n);
}

int Disk(int count, const std::wstring& folder) {
  if (!PointMyDocumentsAt(folder)) {
    std::fprintf(stderr, "cannot set the My Documents folder\n");
    return 1;
  }
  const IniFile settings(L"");  // no stored entries or checks: My Documents alone
  CheckTreeModel model(true);
  BuildFolderTree(model, settings);  // warms the file system's cache
  int listed = 0;
  const double list = Milliseconds([&] { listed = ListFolders(folder); });
  const double build = Milliseconds([&] { BuildFolderTree(model, settings); });
  const NodeId modelTop = model.Children(FolderTreeRoot(model)).front();
  const double checkModel = Milliseconds([&] { model.Click(modelTop); });
  if (model.Count() != count + 2 || listed != count) {
    std::fprintf(stderr, "expected %d folders, listed %d and got %d nodes\n", count, listed, model.Count());
    return 1;
  }

  WNDCLASSW cls{};
  cls.lpfnWndProc = DefWindowProcW;
  cls.hInstance = GetModuleHandleW(nullptr);
  cls.lpszClassName = L"FolderTreeBench";
  RegisterClassW(&cls);
  HWND frame = CreateWindowW(cls.lpszClassName, L"bench", WS_OVERLAPPEDWINDOW, 0, 0, 400, 400, nullptr, nullptr,
                             cls.hInstance, nullptr);
  double view = 0, check = 0, uncheck = 0, load = 0, collect = 0;
  size_t collected = 0;
  {
    CheckTreeView tree(frame, 1, RECT{0, 0, 380, 380}, true);
    CheckTreeModel& shown = tree.Model();
    view = Milliseconds([&] { BuildFolderTree(shown, settings); });
    const NodeId top = shown.Children(FolderTreeRoot(shown)).front();
    check = Milliseconds([&] { shown.Click(top); });
    uncheck = Milliseconds([&] { shown.Click(top); });

    IniFile stored(L"");
    stored.WriteInteger(L"DRTV", L"Count", 1);
    stored.WriteString(L"DRTV", L"ITEM0", L"T/" + std::wstring(kMyDocumentsCaption) + L"/" + kFolderTreeRootCaption);
    load = Milliseconds([&] { LoadFolderChecks(shown, stored); });
    StringList paths;
    collect = Milliseconds([&] { CollectCheckedPaths(shown, FolderTreeRoot(shown), paths); });
    collected = paths.size();
    if (static_cast<int>(TreeView_GetCount(tree.Handle())) != count + 2) {
      std::fprintf(stderr, "the control shows %u items\n", TreeView_GetCount(tree.Handle()));
      return 1;
    }
  }
  DestroyWindow(frame);
  if (collected != static_cast<size_t>(count) + 1) {
    std::fprintf(stderr, "expected %d checked paths, got %zu\n", count + 1, collected);
    return 1;
  }
  std::printf("%7d folders", count);
  Line("list only", count, list);
  Line("build model", count, build);
  Line("build control", count, view);
  Line("check top: model", count, checkModel);
  Line("with control", count, check);
  Line("uncheck", count, uncheck);
  Line("load check", count, load);
  Line("collect paths", count, collect);
  std::printf(" | peak %5.1f MB\n", PeakProcessMegabytes());
  return 0;
}

// The top node's click in trees of count nodes below it, built in memory.
int Shapes(int count) {
  struct Shape {
    const char* name;
    NodeId (*parentOf)(const std::vector<NodeId>& nodes, int i);  // i from 0, nodes[0] is the top node
  };
  const Shape shapes[] = {
      {"wide", [](const std::vector<NodeId>& nodes, int) { return nodes[0]; }},
      {"chain", [](const std::vector<NodeId>& nodes, int i) { return nodes[i]; }},
      {"fan-out 8", [](const std::vector<NodeId>& nodes, int i) { return nodes[i / 8]; }},
  };
  std::printf("%7d nodes", count);
  for (const Shape& shape : shapes) {
    CheckTreeModel tree(true);
    const NodeId root = tree.AddChild(CheckTreeModel::kNoNode, kFolderTreeRootCaption, CheckTreeModel::kNoBox);
    std::vector<NodeId> nodes{tree.AddChild(root, kMyDocumentsCaption, CheckTreeModel::kUnchecked)};
    for (int i = 0; i < count; ++i)
      nodes.push_back(tree.AddChild(shape.parentOf(nodes, i), L"f" + std::to_wstring(i), CheckTreeModel::kUnchecked));
    const double ms = Milliseconds([&] { tree.Click(nodes[0]); });
    if (tree.State(nodes[count]) != CheckTreeModel::kChecked) {
      std::fprintf(stderr, "%s: the click did not reach the last node\n", shape.name);
      return 1;
    }
    Line(shape.name, count, ms);
  }
  std::printf("\n");
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string mode = argc > 1 ? argv[1] : "";
  if (mode == "disk" && argc == 4) return Disk(std::atoi(argv[2]), Wide(argv[3]));
  if (mode == "shapes" && argc == 3) return Shapes(std::atoi(argv[2]));
  std::fprintf(stderr, "usage: foldertree_bench disk N FOLDER | shapes N\n");
  return 2;
}
