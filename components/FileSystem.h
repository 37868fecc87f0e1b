#pragma once
// Small file-system questions and the folder creation every program needs.
#include <optional>
#include <string>
#include <string_view>

bool FileExists(std::wstring_view path);       // an existing file, not a folder
bool DirectoryExists(std::wstring_view path);  // an existing folder
// An existing link or junction (a reparse point), to a file or a folder.
bool IsLinkOrJunction(std::wstring_view path);
// Creates the folder with all missing parents; true when it exists afterwards.
// Takes the extended-length form ("\\?\C:\...") too.
bool ForceDirectories(std::wstring_view path);
// The whole file as bytes, read while others may read, write or delete it.
// Nothing when there is no such file or folder; throws Win32Error when the
// file is there but cannot be read (or is 2 GB or larger).
std::optional<std::string> ReadWholeFile(const std::wstring& path);
// The whole file as bytes; nothing when it cannot be read (or is 2 GB or larger).
std::optional<std::string> ReadFileContents(const std::wstring& path);
// Replaces the file's contents whole: writes a temporary file in the same
// folder and renames it over the file in one step, so the old contents stay
// intact when anything fails (a full disk, a missing folder). Throws Win32Error.
void ReplaceFileContents(const std::wstring& path, std::string_view bytes);

// The folder of the running program, with a trailing backslash.
std::wstring ProgramFolder();

// Switches off the system's "no disk in drive" boxes for its lifetime.
class NoCriticalErrorBoxes {
 public:
  NoCriticalErrorBoxes();
  ~NoCriticalErrorBoxes();
  NoCriticalErrorBoxes(const NoCriticalErrorBoxes&) = delete;
  NoCriticalErrorBoxes& operator=(const NoCriticalErrorBoxes&) = delete;

 private:
  unsigned previous_;
};
