#pragma once
// Small file-system questions and the folder creation every program needs.
#include <cstdint>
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
// How a file is read whole: while other programs may read, write or delete
// it, or with no other program holding it open meanwhile (a reader that
// must not see it change under it).
enum class FileSharing { Others, Exclusive };
// The whole file as bytes. Nothing when there is no such file or folder;
// throws Win32Error when the file is there but cannot be read (another
// program holds it, or for Exclusive has it open at all; 2 GB or larger).
std::optional<std::string> ReadWholeFile(const std::wstring& path, FileSharing sharing = FileSharing::Others);
// The file as bytes, shared with others, at most limit bytes of its start;
// nothing when it cannot be read (or is 2 GB or larger and limit is not).
std::optional<std::string> ReadFileContents(const std::wstring& path, size_t limit = SIZE_MAX);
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
