// Builds a mail store of N folders (a tree of index nodes as the mail program
// keeps it, folders nested below earlier ones), reads it and builds the mail
// tree from it, and prints one line: the file size, then for reading and for
// building the time, the time per folder and the peak heap growth.
//
//   mailtree_bench N            natively: reads from memory, builds the tree model
//   mailtree_bench.exe N        under Wine: reads the file from disk as the programs
//                               do, and fills a real tree-view control
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "DbxBuilder.h"
#include "DbxFolderList.h"
#include "OETVMakeup.h"

#ifdef _WIN32
#include <windows.h>
#include <psapi.h>

#include "CheckTreeView.h"
#include "uoexpress.h"
#else
#include <sys/resource.h>
#endif

// Heap accounting: every allocation of this program carries its size in front.
namespace {

std::atomic<size_t> g_heapNow{0};
std::atomic<size_t> g_heapPeak{0};
constexpr size_t kHeader = 16;

void* Allocate(size_t size) {
  auto* block = static_cast<unsigned char*>(std::malloc(size + kHeader));
  if (!block) throw std::bad_alloc();
  *reinterpret_cast<size_t*>(block) = size;
  const size_t now = g_heapNow += size;
  size_t peak = g_heapPeak.load();
  while (now > peak && !g_heapPeak.compare_exchange_weak(peak, now)) {
  }
  return block + kHeader;
}

void Release(void* pointer) {
  if (!pointer) return;
  auto* block = static_cast<unsigned char*>(pointer) - kHeader;
  g_heapNow -= *reinterpret_cast<size_t*>(block);
  std::free(block);
}

}  // namespace

void* operator new(size_t size) { return Allocate(size); }
void* operator new[](size_t size) { return Allocate(size); }
void operator delete(void* pointer) noexcept { Release(pointer); }
void operator delete[](void* pointer) noexcept { Release(pointer); }
void operator delete(void* pointer, size_t) noexcept { Release(pointer); }
void operator delete[](void* pointer, size_t) noexcept { Release(pointer); }

namespace {

struct Phase {
  double ms = 0;
  size_t peakGrowth = 0;
};

template <typename Work>
Phase Measure(Work&& work) {
  const size_t before = g_heapNow.load();
  g_heapPeak = before;
  const auto start = std::chrono::steady_clock::now();
  work();
  const auto end = std::chrono::steady_clock::now();
  return {std::chrono::duration<double, std::milli>(end - start).count(), g_heapPeak.load() - before};
}

// Folders 9, 10, ... below "local folders" (1) or below an earlier folder, so
// every one of them is shown.
std::vector<DbxBuilder::Folder> MakeFolders(int count) {
  std::vector<DbxBuilder::Folder> folders;
  folders.reserve(count);
  for (int i = 0; i < count; ++i) {
    const int parent = i < 16 ? 1 : 9 + static_cast<int>((static_cast<unsigned long long>(i) * 2654435761u) % i);
    const std::string name = "Folder" + std::to_string(i);
    folders.push_back({9 + i, parent, name, name + ".dbx"});
  }
  return folders;
}

double PeakProcessMegabytes() {
#ifdef _WIN32
  PROCESS_MEMORY_COUNTERS counters{};
  GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters);
  return counters.PeakPagefileUsage / 1048576.0;
#else
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss / 1024.0;
#endif
}

#ifdef _WIN32
Phase ReadStore(const std::string& bytes, Toe5_FolderList& folders) {
  wchar_t temp[MAX_PATH];
  GetTempPathW(MAX_PATH, temp);
  const std::wstring path = std::wstring(temp) + L"karumoa-bench.___";
  HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  DWORD written = 0;
  WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
  CloseHandle(file);
  const Phase phase = Measure([&] { ReadFolderListFile(path, folders); });
  DeleteFileW(path.c_str());
  return phase;
}

// A hidden window as the settings window holds it, with the tree inside.
Phase BuildTree(const Toe5_FolderList& folders, int& nodes) {
  WNDCLASSW cls{};
  cls.lpfnWndProc = DefWindowProcW;
  cls.hInstance = GetModuleHandleW(nullptr);
  cls.lpszClassName = L"MailTreeBench";
  RegisterClassW(&cls);
  HWND frame = CreateWindowW(cls.lpszClassName, L"bench", WS_OVERLAPPEDWINDOW, 0, 0, 400, 400, nullptr, nullptr,
                             cls.hInstance, nullptr);
  Phase phase;
  {
    CheckTreeView view(frame, 1, RECT{0, 0, 380, 380});
    phase = Measure([&] {
      TreeUpdate update(view.Model());
      view.Model().Clear();
      FillMailTree(view.Model(), folders);
    });
    nodes = static_cast<int>(TreeView_GetCount(view.Handle()));
  }
  DestroyWindow(frame);
  return phase;
}
#else
Phase ReadStore(const std::string& bytes, Toe5_FolderList& folders) {
  return Measure([&] {
    DbxMemorySource source(bytes);
    ReadDbxFolderRecords(source, [&](DbxFolderRecord&& r) {
      folders.push_back({r.index, r.parentIndex, std::wstring(r.name.begin(), r.name.end()),
                         std::wstring(r.fileName.begin(), r.fileName.end())});
    });
  });
}

Phase BuildTree(const Toe5_FolderList& folders, int& nodes) {
  CheckTreeModel tree;
  const Phase phase = Measure([&] { FillMailTree(tree, folders); });
  nodes = tree.Count();
  return phase;
}
#endif

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: mailtree_bench FOLDERS\n");
    return 2;
  }
  const int count = std::atoi(argv[1]);
  const std::string bytes = DbxBuilder::Store(MakeFolders(count), 30);

  Toe5_FolderList folders;
  const Phase read = ReadStore(bytes, folders);
  int nodes = 0;
  const Phase tree = BuildTree(folders, nodes);
  if (static_cast<int>(folders.size()) != count || nodes != count + 7) {
    std::fprintf(stderr, "expected %d folders and %d nodes, got %zu and %d\n", count, count + 7, folders.size(), nodes);
    return 1;
  }
  std::printf("%8d folders  file %8.1f KB | read %8.1f ms %6.2f us/folder  heap +%7.1f KB (%.1fx file) |"
              " tree %8.1f ms %6.2f us/folder  heap +%8.1f KB | process peak %6.1f MB\n",
              count, bytes.size() / 1024.0, read.ms, 1000 * read.ms / count, read.peakGrowth / 1024.0,
              double(read.peakGrowth) / bytes.size(), tree.ms, 1000 * tree.ms / count, tree.peakGrowth / 1024.0,
              PeakProcessMegabytes());
  return 0;
}
