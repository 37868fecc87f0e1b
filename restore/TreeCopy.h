#pragma once
// Copying backup files back to their live places. What the backup holds is
// never trusted to lead elsewhere: links and junctions found in the backup
// are passed over, nothing is written through a link or junction below the
// destination folder, and a destination that is not a rooted path is left
// alone. The destination folder itself is the item's place on this machine,
// whatever it is.
#include <functional>
#include <string>
#include <string_view>

struct CopyHooks {
  std::function<void()> processMessages;
  std::function<void(unsigned)> pause;  // milliseconds, messages processed meanwhile
};

// Copies every file of the source tree over the same path below the
// destination when the destination file is missing or its last-write time
// differs in any way (older or newer); equal times are skipped. ".qv~" files
// are never copied. The destination folder is made when missing. False when
// a copy failed (the others are still made).
bool CopyNewerTree(std::wstring_view source, std::wstring_view destination, const CopyHooks& hooks);

// Copies the files directly in source (no subfolders, no ".qv~" files) into
// destination, leaving every file that exists there untouched.
void CopyMissingFiles(std::wstring_view source, std::wstring_view destination);
