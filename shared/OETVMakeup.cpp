#include "OETVMakeup.h"

#include <windows.h>

#include <exception>

#include "FileSystem.h"
#include "IniFile.h"
#include "KarumoaCommon.h"
#include "PathText.h"
#include "SupportLib.h"
#include "TreePaths.h"

namespace {

const wchar_t kSection[] = L"OETV";

void ShowMailStoreBusyMessage() {
  MessageBoxW(GetActiveWindow(), L"OutlookExpressが起動している場合は終了してください。", L"カルモア", MB_OK | MB_ICONINFORMATION);
}

}  // namespace

void BuildMailTree(CheckTreeModel& tree, Toe5_FolderList& folders, std::wstring_view liveName,
                   std::wstring_view copyName) {
  TreeUpdate update(tree);
  tree.Clear();
  folders.clear();

  // No store registered means no folders, not a folder list at the drive's root.
  const std::wstring store = Support::GetRegFolder(L"OutlookExpress");
  if (!store.empty()) {
    const std::wstring folder = IncludeTrailingBackslash(store);
    const std::wstring live = folder + std::wstring(liveName);
    if (FileExists(live)) {
      // The mail program may hold the live file; only the copy is read.
      CopyFileW(live.c_str(), (folder + std::wstring(copyName)).c_str(), FALSE);
      try {
        ReadFolderList(copyName, folders);
      } catch (const std::exception&) {
        ShowMailStoreBusyMessage();
        return;
      }
    }
  }
  FillMailTree(tree, folders);
}

void LoadMailChecks(CheckTreeModel& tree, IniFile& settings, bool checkAll) {
  {
    TreeUpdate update(tree);
    StringList items;
    for (IniFile::ListItem& item : settings.ReadList(kSection)) items.push_back(std::move(item.value));
    MarkTreePaths(tree, items);
  }
  if (checkAll) {
    CheckAllMailFolders(tree);
    SaveMailChecks(tree, settings);
  }
}

void SaveMailChecks(const CheckTreeModel& tree, IniFile& settings) {
  if (tree.Count() == 0) return;
  int stored = 0;
  for (int i = 0; i < tree.Count(); ++i) {
    if (tree.State(tree.NodeAt(i)) == CheckTreeModel::kChecked)
      settings.WriteString(kSection, IniFile::ItemKey(stored++), L"T/" + LeafFirstPath(tree, i));
  }
  settings.WriteInteger(kSection, L"Count", stored);
  settings.UpdateFile();
}

std::wstring ReadCheckItem(const IniFile& settings, std::wstring_view section, std::wstring_view key) {
  const std::wstring value = settings.ReadString(section, key, L"");
  if (value.empty() || value[0] != L'T') return L"False";
  StringList parts;
  SplitPath(value, parts);
  return parts.size() >= 2 ? parts[1] : L"True";
}
