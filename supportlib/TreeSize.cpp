#include "TreeSize.h"

#include <windows.h>

#include <algorithm>
#include <vector>

#include "AnsiText.h"
#include "CommaText.h"
#include "Wildcard.h"

namespace {

struct Masks {
  std::vector<std::wstring> include, exclude;

  bool Accepts(std::wstring_view name) const {
    bool in = include.empty();
    for (const auto& m : include) in = in || MatchesWildcard(name, m);
    if (!in) return false;
    for (const auto& m : exclude)
      if (MatchesWildcard(name, m)) return false;
    return true;
  }
};

// Paths beyond MAX_PATH need the extended-length form.
std::wstring LongPath(const std::wstring& path) {
  if (path.size() < MAX_PATH - 12 || path.rfind(L"\\\\", 0) == 0) return path;
  return L"\\\\?\\" + path;
}

class Walker {
 public:
  explicit Walker(const Masks& masks) : masks_(masks) {}

  long long Walk(const std::wstring& folder) {
    HANDLE dir = OpenFolder(folder);
    if (dir == INVALID_HANDLE_VALUE) return 0;
    BY_HANDLE_FILE_INFORMATION info{};
    const unsigned long long id =
        GetFileInformationByHandle(dir, &info) ? (static_cast<unsigned long long>(info.nFileIndexHigh) << 32) |
                                                     info.nFileIndexLow
                                               : 0;
    long long total = WalkOpen(dir, folder, id);
    CloseHandle(dir);
    return total;
  }

 private:
  static HANDLE OpenFolder(const std::wstring& folder) {
    return CreateFileW(LongPath(folder).c_str(), FILE_LIST_DIRECTORY,
                       FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                       FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  }

  // Lists the folder through its handle, which gives each entry's file id, so a
  // folder that leads back to one of its ancestors is recognised without opening it.
  long long WalkOpen(HANDLE dir, const std::wstring& folder, unsigned long long id) {
    chain_.push_back(id);
    struct Sub {
      std::wstring name;
      unsigned long long id;
    };
    std::vector<Sub> subfolders;
    long long total = 0;
    alignas(8) static thread_local BYTE buffer[64 * 1024];
    FILE_INFO_BY_HANDLE_CLASS cls = FileIdBothDirectoryRestartInfo;
    while (GetFileInformationByHandleEx(dir, cls, buffer, sizeof buffer)) {
      cls = FileIdBothDirectoryInfo;
      auto* entry = reinterpret_cast<FILE_ID_BOTH_DIR_INFO*>(buffer);
      for (;;) {
        const std::wstring_view name(entry->FileName, entry->FileNameLength / sizeof(wchar_t));
        if (entry->FileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
          if (name != L"." && name != L".." && !(entry->FileAttributes & FILE_ATTRIBUTE_REPARSE_POINT))
            subfolders.push_back({std::wstring(name), static_cast<unsigned long long>(entry->FileId.QuadPart)});
        } else if (masks_.Accepts(name)) {
          total += entry->EndOfFile.QuadPart;
        }
        if (entry->NextEntryOffset == 0) break;
        entry = reinterpret_cast<FILE_ID_BOTH_DIR_INFO*>(reinterpret_cast<BYTE*>(entry) + entry->NextEntryOffset);
      }
    }
    for (const Sub& sub : subfolders) {
      if (sub.id != 0 && std::find(chain_.begin(), chain_.end(), sub.id) != chain_.end()) continue;
      const std::wstring path = folder + sub.name + L"\\";
      HANDLE child = OpenFolder(path);
      if (child == INVALID_HANDLE_VALUE) continue;
      total += WalkOpen(child, path, sub.id);
      CloseHandle(child);
    }
    chain_.pop_back();
    return total;
  }

  const Masks& masks_;
  std::vector<unsigned long long> chain_;
};

}  // namespace

long long TreeSize(std::wstring_view folder, std::wstring_view fileName, std::wstring_view includeMasks,
                   std::wstring_view excludeMasks) {
  if (folder.empty()) return 0;
  Masks masks{SplitCommaText(includeMasks), SplitCommaText(excludeMasks)};
  const std::wstring root = IncludeTrailingBackslash(folder);
  if (!fileName.empty()) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    const std::wstring path = LongPath(root + std::wstring(fileName));
    if (!GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data) ||
        (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) || !masks.Accepts(fileName))
      return 0;
    return (static_cast<long long>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
  }
  Walker walker(masks);
  return walker.Walk(root);
}
