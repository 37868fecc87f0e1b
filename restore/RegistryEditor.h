#pragma once
// Merging a registry file as a user does it: the file is handed to the shell,
// which opens it with the Registry Editor, and the editor's question and its
// completion box are answered.
#include <windows.h>

#include <string>

enum class MergeResult {
  Merged,        // both boxes answered, the editor ended without them (some merge silently), or no such file
  NotOpened,     // the shell cannot open the file
  TimedOut,      // the editor neither ended nor showed its next box within the limit
  NotPermitted,  // a key of the file is one this process may not write: not handed to the editor
};

// Only boxes of the editor process the shell started are answered. When the
// limit passes, the editor is left waiting for nothing: a question still
// open is answered "いいえ(&N)" (nothing is merged), and the editor is ended.
MergeResult ImportRegFile(HWND owner, const std::wstring& path, unsigned limitMs);
