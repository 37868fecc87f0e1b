/*
 * Builds backup paths and file names purely from text, without looking at the disk. The folder
 * functions append directly to userFolder, so it must already end with a backslash.
 */
#include "TargetPaths.h"

#include "AnsiText.h"

std::wstring LastComponent(std::wstring_view path) {
  const size_t slash = path.rfind(L'\\');
  return std::wstring(slash == std::wstring_view::npos ? path : path.substr(slash + 1));
}

std::wstring MailStoreTarget(std::wstring_view userFolder, std::wstring_view storeFolder) {
  return std::wstring(userFolder) + L"OE\\" + LastComponent(storeFolder);
}

std::wstring AddressBookFolder(std::wstring_view userFolder, std::wstring_view bookFile) {
  const size_t slash = bookFile.rfind(L'\\');
  // A bookFile without a backslash has no folder, which leaves just "OE\" below the user folder.
  const std::wstring_view folder = slash == std::wstring_view::npos ? std::wstring_view() : bookFile.substr(0, slash);
  return std::wstring(userFolder) + L"OE\\" + LastComponent(folder);
}

std::wstring SpecifiedFilesFolder(std::wstring_view userFolder) { return std::wstring(userFolder) + L"Files\\"; }

std::wstring UserDicFolder(std::wstring_view userFolder, std::wstring_view imeName) {
  return std::wstring(userFolder) + L"UserDic\\" + std::wstring(imeName);
}

std::wstring BrowserTarget(std::wstring_view userFolder, std::wstring_view folder) {
  return std::wstring(userFolder) + L"IE\\" + LastComponent(folder);
}

std::wstring DriveFolderTarget(std::wstring_view userFolder, std::wstring_view folder) {
  std::wstring target = std::wstring(userFolder) + L"DR\\";
  // The colon at index 1 is dropped: "C:\Data" gives "C" and then "\Data", and a bare "C:" ends at
  // "DR\C".
  if (!folder.empty()) target += folder[0];
  if (folder.size() > 2) target += folder.substr(2);
  return target;
}

std::wstring MyDocTarget(std::wstring_view userFolder, std::wstring_view folder, std::wstring_view myDocuments) {
  std::wstring rest(folder);
  // An empty search text would match at the same place forever, erasing nothing. The search
  // resumes at pos itself after each cut, so adjacent occurrences go too; letter case must match.
  if (!myDocuments.empty())
    for (size_t pos = 0; (pos = rest.find(myDocuments, pos)) != std::wstring::npos;) rest.erase(pos, myDocuments.size());
  return std::wstring(userFolder) + L"DR\\MyDoc" + rest;
}

std::wstring RegistryFolder(std::wstring_view userFolder, std::wstring_view osVersionKey) {
  return std::wstring(userFolder) + L"REG\\" + std::wstring(osVersionKey) + L"\\";
}

std::wstring RegistryExportName(std::wstring_view key, bool netTrans) {
  return (netTrans ? L"NetTrans" : L"") + LastComponent(key) + L".Reg";
}

// Targets that differ only in their extension share one temporary name: Data.doc and Data.xls both
// give Data.qv~, so their copies must not be in progress together in one folder.
std::wstring TemporaryName(std::wstring_view target) {
  std::wstring temporary = ChangeFileExt(target, L".qv~");
  // A file that already carries the extension must not be its own temporary
  // file: replacing the target would then delete the copy just written.
  if (SameText(temporary, target)) temporary = std::wstring(target) + L".qv~";
  return temporary;
}
