#pragma once
// The Outlook Express 5 mail store: where it is, and the list of its mail
// folders read from a copy of its folder list file.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// One mail folder as read from the store.
struct Toe5_FolderInfo {
  int32_t index = 0;        // 0 the store's root, 1 local folders, 4-8 the standard local folders
  int32_t parentIndex = 0;
  std::wstring name;
  std::wstring fileName;  // the .dbx file holding its mail, without path; empty when it has none
};

using Toe5_FolderList = std::vector<Toe5_FolderInfo>;

// The mail store folder of the current user, environment references
// expanded; empty when none is registered.
std::wstring GetStoreRoot();

// Reads the folder list file of that name in the store folder and appends one
// record per mail folder, in the order of the file's tree. The file is held
// without sharing while it is read. Throws (Win32Error, DbxReadError) when the
// file cannot be opened or read; records appended before stay in the list.
void ReadFolderList(std::wstring_view fileName, Toe5_FolderList& list);

// The same for a full path.
void ReadFolderListFile(const std::wstring& path, Toe5_FolderList& list);
