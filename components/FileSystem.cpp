#include "FileSystem.h"

#include <windows.h>

#include "AnsiText.h"

bool FileExists(std::wstring_view path) {
  if (path.empty()) return false;
  const DWORD attributes = GetFileAttributesW(std::wstring(path).c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool DirectoryExists(std::wstring_view path) {
  if (path.empty()) return false;
  const DWORD attributes = GetFileAttributesW(std::wstring(path).c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool ForceDirectories(std::wstring_view path) {
  const std::wstring folder = ExcludeTrailingBackslash(path);
  if (folder.empty()) return false;
  if (DirectoryExists(folder) || (folder.size() == 2 && folder[1] == L':')) return DirectoryExists(folder + L"\\");
  const std::wstring parent = ExtractFilePath(folder);
  if (!parent.empty() && !ForceDirectories(parent)) return false;
  return CreateDirectoryW(folder.c_str(), nullptr) || GetLastError() == ERROR_ALREADY_EXISTS;
}

std::wstring ProgramFolder() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD len = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (len < path.size()) {
      path.resize(len);
      break;
    }
    path.resize(path.size() * 2);
  }
  return ExtractFilePath(path);
}

NoCriticalErrorBoxes::NoCriticalErrorBoxes() : previous_(SetErrorMode(SEM_FAILCRITICALERRORS)) {}
NoCriticalErrorBoxes::~NoCriticalErrorBoxes() { SetErrorMode(previous_); }
