#pragma once
// Merging a registry file as a user does it: the file is handed to the shell,
// which opens it with the Registry Editor, and the editor's question and its
// completion box are answered.
#include <windows.h>

#include <string>

// True when the file does not exist (nothing is done), when both boxes were
// answered, or when the editor ended without showing them (some editors merge
// silently). False when the shell cannot open the file, or when the editor
// neither ends nor shows its next box within Pauses::kRegistryEditorLimitMs.
// Only boxes of the editor process the shell started are answered.
bool ImportRegFile(HWND owner, const std::wstring& path);
