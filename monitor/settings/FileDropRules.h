#pragma once
// What happens to files dropped on the specified-files list: they are added
// in the order of the drop, or the whole drop is refused with a message.
// Refused: anything that is not an existing file (a folder, for instance);
// a file whose name (without its folder) is already listed from another
// folder, or comes twice from two folders in the drop (the backup keeps
// specified files side by side under their names);
// more files than the list holds. Paths already listed are passed over
// quietly. Windowless: the settings window shows the refusal.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "Settings.h"

enum class DropRefusal { None, NotAFile, SameName, TooMany };

struct FileDropDecision {
  DropRefusal refusal = DropRefusal::None;
  std::vector<std::wstring> added;  // what to append; empty when refused
};

using FileTest = std::function<bool(const std::wstring& path)>;

// listed: the list as it is; isFile: whether a path is an existing file.
FileDropDecision DecideFileDrop(const std::vector<std::wstring>& listed, const std::vector<std::wstring>& dropped,
                                const FileTest& isFile, int capacity = kMaxSpecifiedFiles);

// The message of a refusal; empty for DropRefusal::None.
std::wstring DropRefusalText(DropRefusal refusal, int capacity = kMaxSpecifiedFiles);
