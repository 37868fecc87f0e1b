/*
 * Locates the Outlook Express mail store in the current user's registry and turns its folder list
 * file into Toe5_FolderInfo records. ReadFolderList joins the store folder and the file name, then
 * leaves the work to ReadFolderListFile, which loads the whole file into memory before parsing it.
 */
#include "uoexpress.h"

#include <windows.h>

#include "AnsiText.h"
#include "DbxFolderList.h"
#include "Environment.h"
#include "FileSystem.h"
#include "PathText.h"
#include "RegKey.h"
#include "Win32Error.h"

namespace {

std::wstring ReadUserString(std::wstring_view key, std::wstring_view name) {
  RegKey reg;
  if (!reg.Open(HKEY_CURRENT_USER, key)) return {};
  return reg.ReadString(name).value_or(L"");
}

}  // namespace

std::wstring GetStoreRoot() {
  std::wstring root = ReadUserString(L"\\Software\\Microsoft\\Outlook Express", L"Store Root");
  // The identity's own key is asked only when the direct value is missing or empty.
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
  // Read while no other program may open it: a copy made for reading, never the live file.
  const std::optional<std::string> bytes = ReadWholeFile(path, FileSharing::Exclusive);
  // The same error code is thrown whatever made the read fail.
  if (!bytes) throw Win32Error("cannot open the folder list", ERROR_FILE_NOT_FOUND);
  DbxMemorySource source(*bytes);
  ReadDbxFolderRecords(source, [&list](DbxFolderRecord&& record) {
    // Appending record by record is what leaves the earlier ones in the list if parsing throws
    // midway.
    list.push_back({record.index, record.parentIndex, FromAnsi(record.name), FromAnsi(record.fileName)});
  });
}
