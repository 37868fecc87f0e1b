// The least a Windows program can do under Wine for the copy worker's two
// jobs and the restore tool's, as the floor their figures are measured against:
//
//   TransferFloor.exe                      start and end only
//   TransferFloor.exe walk SOURCE BACKUP   list both trees folder by folder and
//                                          compare the files' times in memory
//   TransferFloor.exe copy FOLDER TARGET   copy every file of FOLDER into TARGET in
//                                          1 MB blocks, flush, replace by rename
//   TransferFloor.exe tree SOURCE TARGET   copy the whole tree into TARGET with
//                                          CopyFileW, making its folders on the way
//   TransferFloor.exe durable SOURCE TARGET the same, each file as "copy" makes it
//                                          (1 MB blocks, flush, replace by rename)
//
// No messages, no channel, no pauses, no checks: what is left is what Wine
// costs. Prints the number of files found changed or copied.
#include <windows.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

struct Listing {
  std::map<std::wstring, FILETIME> files;
  std::vector<std::wstring> folders;
};

Listing List(const std::wstring& folder) {
  Listing listing;
  WIN32_FIND_DATAW data;
  const HANDLE find = FindFirstFileExW((folder + L"\\*").c_str(), FindExInfoBasic, &data, FindExSearchNameMatch,
                                       nullptr, FIND_FIRST_EX_LARGE_FETCH);
  if (find == INVALID_HANDLE_VALUE) return listing;
  do {
    const std::wstring name = data.cFileName;
    if (name == L"." || name == L"..") continue;
    if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) listing.folders.push_back(name);
    else listing.files.emplace(name, data.ftLastWriteTime);
  } while (FindNextFileW(find, &data));
  FindClose(find);
  return listing;
}

long Walk(const std::wstring& source, const std::wstring& backup) {
  long changed = 0;
  std::vector<std::pair<std::wstring, std::wstring>> pending{{source, backup}};
  while (!pending.empty()) {
    const auto [from, to] = pending.back();
    pending.pop_back();
    const Listing copies = List(to);
    const Listing originals = List(from);
    for (const auto& [name, time] : originals.files) {
      const auto copy = copies.files.find(name);
      if (copy == copies.files.end() || CompareFileTime(&copy->second, &time) != 0) ++changed;
    }
    for (const std::wstring& name : originals.folders) pending.emplace_back(from + L"\\" + name, to + L"\\" + name);
  }
  return changed;
}

bool CopyFile1MB(const std::wstring& source, const std::wstring& target, char* buffer, DWORD size) {
  const HANDLE in = CreateFileW(source.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
  if (in == INVALID_HANDLE_VALUE) return false;
  const std::wstring temporary = target + L".tmp";
  const HANDLE out =
      CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  bool ok = out != INVALID_HANDLE_VALUE;
  for (DWORD read = 0; ok && ReadFile(in, buffer, size, &read, nullptr) && read > 0;) {
    DWORD written = 0;
    ok = WriteFile(out, buffer, read, &written, nullptr) && written == read;
  }
  ok = ok && FlushFileBuffers(out);
  CloseHandle(in);
  if (out != INVALID_HANDLE_VALUE) CloseHandle(out);
  return ok && MoveFileExW(temporary.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
}

long CopyAll(const std::wstring& folder, const std::wstring& target) {
  constexpr DWORD kBlock = 1u << 20;
  const auto buffer = std::make_unique<char[]>(kBlock);
  CreateDirectoryW(target.c_str(), nullptr);
  long copied = 0;
  for (const auto& [name, time] : List(folder).files)
    if (CopyFile1MB(folder + L"\\" + name, target + L"\\" + name, buffer.get(), kBlock)) ++copied;
  return copied;
}

long CopyTree(const std::wstring& source, const std::wstring& target, bool durable) {
  constexpr DWORD kBlock = 1u << 20;
  const auto buffer = std::make_unique<char[]>(kBlock);
  long copied = 0;
  std::vector<std::pair<std::wstring, std::wstring>> pending{{source, target}};
  while (!pending.empty()) {
    const auto [from, to] = pending.back();
    pending.pop_back();
    CreateDirectoryW(to.c_str(), nullptr);
    const Listing listing = List(from);
    for (const auto& [name, time] : listing.files) {
      const std::wstring file = from + L"\\" + name, copy = to + L"\\" + name;
      if (durable ? CopyFile1MB(file, copy, buffer.get(), kBlock) : CopyFileW(file.c_str(), copy.c_str(), FALSE))
        ++copied;
    }
    for (const std::wstring& name : listing.folders) pending.emplace_back(from + L"\\" + name, to + L"\\" + name);
  }
  return copied;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc == 4 && std::wstring(argv[1]) == L"walk") std::printf("%ld\n", Walk(argv[2], argv[3]));
  else if (argc == 4 && std::wstring(argv[1]) == L"copy") std::printf("%ld\n", CopyAll(argv[2], argv[3]));
  else if (argc == 4 && std::wstring(argv[1]) == L"tree") std::printf("%ld\n", CopyTree(argv[2], argv[3], false));
  else if (argc == 4 && std::wstring(argv[1]) == L"durable") std::printf("%ld\n", CopyTree(argv[2], argv[3], true));
  else if (argc != 1) return 2;
  return 0;
}
