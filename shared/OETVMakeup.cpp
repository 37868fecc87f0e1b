/*
 * Connects the mail tree with the store on disk and with the settings file. BuildMailTree must run
 * before LoadMailChecks, because stored checks can only be applied to nodes that exist.
 * SaveMailChecks writes the marks back as leaf-first paths.
 */
#include "OETVMakeup.h"

#include <windows.h>

#include <exception>

#include "FileSystem.h"
#include "IniFile.h"
#include "KarumoaCommon.h"
#include "LookupNames.h"
#include "PathText.h"
#include "SettingsSchema.h"
#include "SupportLib.h"
#include "TreePaths.h"

bool BuildMailTree(CheckTreeModel& tree, Toe5_FolderList& folders, std::wstring_view liveName,
                   std::wstring_view copyName) {
  // Held until the function returns, so clearing and refilling form one update.
  TreeUpdate update(tree);
  tree.Clear();
  folders.clear();

  // No store registered means no folders, not a folder list at the drive's root.
  const std::wstring store = Support::GetRegFolder(Lookup::kMailStore);
  if (!store.empty()) {
    const std::wstring folder = IncludeTrailingBackslash(store);
    const std::wstring live = folder + std::wstring(liveName);
    if (FileExists(live)) {
      // The mail program may hold the live file; only the copy is read.
      CopyFileW(live.c_str(), (folder + std::wstring(copyName)).c_str(), FALSE);
      try {
        ReadFolderList(copyName, folders);
      } catch (const std::exception&) {
        return false;
      }
    }
  }
  // Also reached without a store or a live file; folders is then empty and the tree shows just the
  // fixed nodes.
  FillMailTree(tree, folders);
  return true;
}

void LoadMailChecks(CheckTreeModel& tree, IniFile& settings, bool checkAll) {
  {
    // The inner block ends this update before CheckAllMailFolders starts its own.
    TreeUpdate update(tree);
    MarkTreePaths(tree, Settings::ReadValues(settings, Settings::kMailFolderChecks));
  }
  if (checkAll) {
    CheckAllMailFolders(tree);
    SaveMailChecks(tree, settings);
  }
}

void SaveMailChecks(const CheckTreeModel& tree, IniFile& settings) {
  if (tree.Count() == 0) return;
  StringList checks;
  for (int i = 0; i < tree.Count(); ++i) {
    // Unchecked nodes are not stored, so a folder missing from the list counts as unchecked.
    if (tree.State(tree.NodeAt(i)) == CheckTreeModel::kChecked)
      checks.push_back(Settings::CheckItem(true, LeafFirstPath(tree, i)));
  }
  Settings::WriteList(settings, Settings::kMailFolderChecks, checks);
  settings.UpdateFile();
}

std::wstring ReadCheckItem(const IniFile& settings, std::wstring_view section, std::wstring_view key) {
  const std::wstring value = settings.ReadString(section, key, L"");
  if (!Settings::IsCheckedItem(value)) return L"False";
  StringList parts;
  SplitPath(value, parts);
  // The second part is the answer; a checked item with fewer parts still counts as checked and
  // gives "True".
  return parts.size() >= 2 ? parts[1] : L"True";
}
