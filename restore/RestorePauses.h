#pragma once
// Every pause and time limit of the restore tool, in one place. Between the
// steps of a pause the tool processes its window messages.
namespace Pauses {
inline constexpr unsigned kStepMs = 500;           // the step pause between the steps of an item
inline constexpr unsigned kFolderCreatedMs = 200;  // after creating a destination folder
}  // namespace Pauses

// How long the tool waits for another program's windows before it gives an
// item up. The Registry Editor shows its boxes within a second or two and
// the mail program its dialogs within a few; a machine busy swapping, or a
// user answering an elevation prompt first, can take minutes, so the limits
// are generous. What the tool waited for is then closed or ended: nothing
// is left waiting for an answer after the item has failed.
struct TimeLimits {
  unsigned registryEditorMs = 5 * 60 * 1000;  // each box of the editor
  unsigned mailWindowMs = 5 * 60 * 1000;      // each window of the mail program
  unsigned mailImportMs = 60 * 60 * 1000;     // the end of an import, which copies a whole store
};
