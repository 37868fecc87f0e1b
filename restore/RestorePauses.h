#pragma once
// Every pause and time limit of the restore tool, in one place. Between the
// steps of a pause the tool processes its window messages.
namespace Pauses {
inline constexpr unsigned kStepMs = 500;           // the step pause between the steps of an item
inline constexpr unsigned kFolderCreatedMs = 200;  // after creating a destination folder
// The Registry Editor shows its question and its completion box within a
// second or two; a minute leaves room for a user answering an elevation
// prompt first. After it the merge counts as failed.
inline constexpr unsigned kRegistryEditorLimitMs = 60000;
}  // namespace Pauses
