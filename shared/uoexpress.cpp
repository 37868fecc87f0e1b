#include "uoexpress.h"

#include <windows.h>

#include <algorithm>

#include "AnsiText.h"
#include "DbxFolderList.h"
#include "Environment.h"
#include "PathText.h"
#include "RegKey.h"
#include "ScopedHandle.h"
#include "Win32Error.h"

namespace {

std::wstring ReadUserString(std::wstring_view key, std::wstring_view name) {
  RegKey reg;
  if (!reg.Open(HKEY_CURRENT_USER, key)) return {};
  return reg.ReadString(name).value_or(L"");
}

// The whole file, read while no other process may open it.
std::string ReadWholeFileExclusively(const std::wstring& path) {
  const ScopedHandle file(CreateFileW(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                     FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
  if (!file) ThrowLastError("cannot open the folder list");
  LARGE_INTEGER size{};
  if (!GetFileSizeEx(file.Get(), &size)) ThrowLastError("cannot read the folder list");
  // Offsets in the file are 32-bit; nothing past 4 GB can be referred to.
  const auto wanted = static_cast<size_t>(std::min<LONGLONG>(size.QuadPart, 0xFFFFFFFFLL));
  std::string bytes(wanted, '\0');
  size_t done = 0;
  while (done < wanted) {
    const DWORD chunk = static_cast<DWORD>(std::min<size_t>(wanted - done, 1 << 24));
    DWORD read = 0;
    if (!ReadFile(file.Get(), bytes.data() + done, chunk, &read, nullptr)) ThrowLastError("cannot read the folder list");
    if (read == 0) break;
    done += read;
  }
  bytes.resize(done);
  return bytes;
}

}  // namespace

std::wstring GetStoreRoot() {
  std::wstring root = ReadUserString(L"\\Software\\Microsoft\\Outlook Express", L"Store Root");
  if (root.empty()) {
    const std::wstring id = ReadUserString(L"\\Identities", L"Default User ID");
    if (!id.empty())
      root = ReadUserString(L"\\Identities\\" + id + L"\\Software\\Microsoft\\Outlook Express\\5.0", L"Store Root");
  }
  return root.empty() ? root : ExpandEnvironment(root);
}

void ReadFolderList(std::wstring_view fileName, Toe5_FolderList& list) {
  ReadFolderListFile(IncludeTrailingBackslash(GetStoreRoot()) + std::wstring(fileName), list);
}

void ReadFolderListFile(const std::wstring& path, Toe5_FolderList& list) {
  const std::string bytes = ReadWholeFileExclusively(path);
  DbxMemorySource source(bytes);
  ReadDbxFolderRecords(source, [&list](DbxFolderRecord&& record) {
    list.push_back({record.index, record.parentIndex, FromAnsi(record.name), FromAnsi(record.fileName)});
  });
}
