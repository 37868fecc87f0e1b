/*
 * Checks a drop in stages: each path must pass the file test, repeats are taken out, bare names
 * are compared, and the capacity comes last. The first rule broken sets the refusal and returns
 * with nothing added, so a drop is never taken in part. Paths to add keep the order of the drop,
 * and the message for a refusal is fetched separately.
 */
#include "FileDropRules.h"

#include <algorithm>

#include "PathText.h"
#include "Text.h"

namespace {

bool Contains(const std::vector<std::wstring>& paths, std::wstring_view path) {
  return std::any_of(paths.begin(), paths.end(), [&](const std::wstring& p) { return SameText(p, path); });
}

bool NameListed(const std::vector<std::wstring>& listed, std::wstring_view path) {
  const std::wstring name = ExtractFileName(path);
  return std::any_of(listed.begin(), listed.end(),
                     [&](const std::wstring& p) { return SameText(ExtractFileName(p), name); });
}

}  // namespace

FileDropDecision DecideFileDrop(const std::vector<std::wstring>& listed, const std::vector<std::wstring>& dropped,
                                const FileTest& isFile, int capacity) {
  FileDropDecision decision;
  // An empty drop passes this test and adds nothing.
  if (!std::all_of(dropped.begin(), dropped.end(), isFile)) {
    decision.refusal = DropRefusal::NotAFile;
    return decision;
  }
  // A path listed already, or twice in the drop, is taken once.
  std::vector<std::wstring> fresh;
  for (const std::wstring& path : dropped)
    if (!Contains(listed, path) && !Contains(fresh, path)) fresh.push_back(path);
  // The backup keeps these files side by side under their names: two of one
  // name, listed or dropped together, would overwrite each other's copy.
  std::vector<std::wstring> named = listed;
  for (const std::wstring& path : fresh) {
    // Repeated paths have to be gone by now, or a listed path dropped again would clash with
    // itself. As named grows, C:\a\x.txt and D:\b\x.txt in one drop collide at the second.
    if (NameListed(named, path)) {
      decision.refusal = DropRefusal::SameName;
      return decision;
    }
    named.push_back(path);
  }
  // Only new paths count: at capacity 10 with 9 listed, a drop of one listed and one new path
  // makes 10 and fits.
  if (listed.size() + fresh.size() > static_cast<size_t>(capacity)) {
    decision.refusal = DropRefusal::TooMany;
    return decision;
  }
  decision.added = std::move(fresh);
  return decision;
}

std::wstring DropRefusalText(DropRefusal refusal, int capacity) {
  switch (refusal) {
    case DropRefusal::NotAFile: return L"ファイル以外は指定できません。";
    case DropRefusal::SameName: return L"フォルダが違っていても同名ファイルは指定できません。";
    case DropRefusal::TooMany: return L"指定ファイル登録数は" + std::to_wstring(capacity) + L"です。" + L"\r\n";
    case DropRefusal::None: break;
  }
  return L"";
}
