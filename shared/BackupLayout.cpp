/*
 * Builds, as plain text, the paths at which a backup keeps its copies, and turns such paths back
 * into live ones. The target functions append an area's folder name to a user backup folder.
 * MirrorAreas pairs those targets with this machine's live folders, and both directions read that
 * table: BackupCopiesOf searches its live side, LiveOriginOf, through MappedOrigin, its backup
 * side. Nothing is kept between calls, and a returned path need not exist on disk.
 */
#include "BackupLayout.h"

#include "PathText.h"
#include "Text.h"
#include "Wildcard.h"

namespace {
// The backup folder below the destination.
constexpr wchar_t kBackupFolder[] = L"karumoa\\";
constexpr std::wstring_view kUnfinishedExtension = L".qv~";
// The areas' folders below the user backup folder.
constexpr wchar_t kMailArea[] = L"OE\\";
// The areas written without a backslash here are also compared with a path's first component in
// MappedOrigin and FolderAreaOrigin; a backslash added to one would stop its match.
constexpr wchar_t kFilesArea[] = L"Files";
constexpr wchar_t kUserDicArea[] = L"UserDic\\";
constexpr wchar_t kBrowserArea[] = L"IE\\";
constexpr wchar_t kFolderArea[] = L"DR";
constexpr wchar_t kMyDocFolder[] = L"MyDoc";
constexpr wchar_t kRegistryArea[] = L"REG";
}  // namespace

std::wstring BackupFolderOf(std::wstring_view destination) {
  return IncludeTrailingBackslash(destination) + kBackupFolder;
}

bool OverlapsBackup(std::wstring_view folder, std::wstring_view destination) {
  if (ExcludeTrailingBackslash(destination).empty()) return false;
  // Both directions count: with the destination E:\Save, the first test catches E:\Save\Old and
  // the second catches E:\, which holds E:\Save\karumoa\; E:\Data matches neither.
  return IsWithinFolder(folder, destination) || IsWithinFolder(BackupFolderOf(destination), folder);
}

bool IsBackupFolderName(std::wstring_view name) { return SameText(IncludeTrailingBackslash(name), kBackupFolder); }

std::wstring IdentityFileName(std::wstring_view iniName) { return std::wstring(iniName) + L".BID"; }

std::wstring IdentityFileOf(std::wstring_view destination, std::wstring_view iniName) {
  return BackupFolderOf(destination) + IdentityFileName(iniName);
}

std::wstring UserBackupFolder(std::wstring_view destination, std::wstring_view iniName) {
  return BackupFolderOf(destination) + std::wstring(iniName) + L"\\";
}

std::wstring MailFolder(std::wstring_view userFolder) { return std::wstring(userFolder) + kMailArea; }

std::wstring MailStoreTarget(std::wstring_view userFolder, std::wstring_view storeFolder) {
  return MailFolder(userFolder) + LastComponent(storeFolder);
}

std::wstring AddressBookFolder(std::wstring_view userFolder, std::wstring_view bookFile) {
  const size_t slash = bookFile.rfind(L'\\');
  const std::wstring_view folder = slash == std::wstring_view::npos ? std::wstring_view() : bookFile.substr(0, slash);
  return MailFolder(userFolder) + LastComponent(folder);
}

std::wstring SpecifiedFilesFolder(std::wstring_view userFolder) {
  return std::wstring(userFolder) + kFilesArea + L"\\";
}

std::wstring UserDicFolder(std::wstring_view userFolder, std::wstring_view imeName) {
  return std::wstring(userFolder) + kUserDicArea + std::wstring(imeName);
}

std::wstring BrowserTarget(std::wstring_view userFolder, std::wstring_view folder) {
  return std::wstring(userFolder) + kBrowserArea + LastComponent(folder);
}

std::wstring FolderArea(std::wstring_view userFolder) { return std::wstring(userFolder) + kFolderArea; }

std::wstring DriveFolderTarget(std::wstring_view userFolder, std::wstring_view folder) {
  std::wstring target = FolderArea(userFolder) + L"\\";
  // The letter is taken without its colon, which cannot stand in a folder name, and the rest
  // starts at index 2: C:\Data gives C and \Data, so DR\C\Data. The second character is skipped
  // unseen, so callers must pass a path that starts with a drive.
  if (!folder.empty()) target += folder[0];
  if (folder.size() > 2) target += folder.substr(2);
  return target;
}

std::wstring MyDocTarget(std::wstring_view userFolder, std::wstring_view folder, std::wstring_view myDocuments) {
  std::wstring rest(folder);
  // An empty search text is found at any position and erasing it removes nothing, so without this
  // test the loop would never end. MirrorAreas passes two empty strings to get DR\MyDoc itself.
  // With C:\Docs as My Documents, C:\Docs\Work leaves \Work and gives DR\MyDoc\Work.
  if (!myDocuments.empty())
    for (size_t pos = 0; (pos = rest.find(myDocuments, pos)) != std::wstring::npos;) rest.erase(pos, myDocuments.size());
  return FolderArea(userFolder) + L"\\" + kMyDocFolder + rest;
}

std::wstring RegistryFolder(std::wstring_view userFolder, std::wstring_view osVersionKey) {
  return std::wstring(userFolder) + kRegistryArea + L"\\" + std::wstring(osVersionKey) + L"\\";
}

std::wstring RegistryExportName(std::wstring_view key, bool netTrans) {
  return (netTrans ? std::wstring(Lookup::kNetTrans) : std::wstring()) + LastComponent(key) + L".Reg";
}

std::wstring TemporaryName(std::wstring_view target) {
  std::wstring temporary = ChangeFileExt(target, kUnfinishedExtension);
  // A file that already carries the extension must not be its own temporary
  // file: replacing the target would then delete the copy just written.
  if (SameText(temporary, target)) temporary = std::wstring(target) + std::wstring(kUnfinishedExtension);
  return temporary;
}

std::vector<std::wstring> CopyAreas(std::wstring_view userFolder) {
  const std::wstring folder(userFolder);
  return {MailFolder(userFolder), SpecifiedFilesFolder(userFolder), folder + kUserDicArea, folder + kBrowserArea,
          FolderArea(userFolder) + L"\\"};
}

bool IsUnfinishedCopy(std::wstring_view fileName) {
  // The length is tested first: for a shorter name the subtraction would wrap round and substr
  // would throw.
  return fileName.size() >= kUnfinishedExtension.size() &&
         SameText(fileName.substr(fileName.size() - kUnfinishedExtension.size()), kUnfinishedExtension);
}

namespace {

// An area of the layout that mirrors one live folder, both without their trailing backslash.
struct MirrorArea {
  ProtectedKind kind;
  std::wstring backup;
  std::wstring live;
};

// The folder of a file; empty for an empty path.
std::wstring FolderOfFile(std::wstring_view file) { return ExcludeTrailingBackslash(ExtractFilePath(file)); }

// The mirrored areas as this machine names its places, in the order a live
// path is looked for in them: My Documents may lie inside any of the others'
// drives, so it comes first. The drive folders ("DR\<letter>") are not listed.
std::vector<MirrorArea> MirrorAreas(std::wstring_view userFolder, const LiveLocations& live) {
  std::vector<MirrorArea> areas;
  const auto add = [&](ProtectedKind kind, std::wstring backup, std::wstring_view folder) {
    // A location this machine does not have yields no area; the target computed from its empty
    // name is dropped here.
    if (!folder.empty()) areas.push_back({kind, ExcludeTrailingBackslash(backup), ExcludeTrailingBackslash(folder)});
  };
  add(ProtectedKind::MyDocuments, MyDocTarget(userFolder, L"", L""), live.myDocuments);
  add(ProtectedKind::MailStore, MailStoreTarget(userFolder, live.mailStore), live.mailStore);
  add(ProtectedKind::AddressBook, AddressBookFolder(userFolder, live.addressBook), FolderOfFile(live.addressBook));
  add(ProtectedKind::Favorites, BrowserTarget(userFolder, live.favorites), live.favorites);
  add(ProtectedKind::History, BrowserTarget(userFolder, live.history), live.history);
  add(ProtectedKind::Cookies, BrowserTarget(userFolder, live.cookies), live.cookies);
  // With no input method name the backup folder would be UserDic itself, and copies made under
  // other input methods would be taken for this one's.
  if (!live.imeName.empty())
    add(ProtectedKind::UserDictionary, UserDicFolder(userFolder, live.imeName), FolderOfFile(live.userDictionary));
  return areas;
}

// The part of path below folder without its leading backslash ("" for the
// folder itself); nothing when path is not inside folder.
std::optional<std::wstring> PartBelow(std::wstring_view path, std::wstring_view folder) {
  if (!IsWithinFolder(path, folder)) return std::nullopt;
  // The cut goes by length, so the result keeps path's own spelling. For C:\Docs\a below C:\Docs,
  // outer is 7 and the cut starts at 8, past the backslash, leaving a.
  const std::wstring inner = ExcludeTrailingBackslash(path);
  const size_t outer = ExcludeTrailingBackslash(folder).size();
  return inner.size() > outer ? inner.substr(outer + 1) : std::wstring();
}

std::wstring Joined(std::wstring_view folder, std::wstring_view rest) {
  return rest.empty() ? std::wstring(folder) : IncludeTrailingBackslash(folder) + std::wstring(rest);
}

bool IsDriveLetter(std::wstring_view name) {
  return name.size() == 1 && ((name[0] >= L'A' && name[0] <= L'Z') || (name[0] >= L'a' && name[0] <= L'z'));
}

// The first component of a relative path and what follows it.
std::pair<std::wstring, std::wstring> SplitFirst(std::wstring_view relative) {
  const size_t slash = relative.find(L'\\');
  if (slash == std::wstring_view::npos) return {std::wstring(relative), L""};
  return {std::wstring(relative.substr(0, slash)), std::wstring(relative.substr(slash + 1))};
}

std::optional<ProtectedKind> KindOfRegistryExport(std::wstring_view fileName) {
  // The first matching pattern decides. A file that matches none has no kind, but MappedOrigin
  // still reports it as a registry export.
  for (const RegistryExport& known : kRegistryExports)
    if (MatchesWildcard(fileName, known.fileName)) return known.kind;
  return std::nullopt;
}

LiveOrigin SpecifiedFileOrigin(std::wstring_view name, const LiveLocations& live) {
  LiveOrigin origin{ProtectedKind::SpecifiedFiles, L"", Reversal::ByName};
  // Specified files lie directly in their area, so an empty name or one with a subfolder matches
  // no file. The origin still says SpecifiedFiles and ByName, with an empty live path.
  if (name.empty() || name.find(L'\\') != std::wstring_view::npos) return origin;
  for (const std::wstring& file : live.specifiedFiles)
    if (SameText(ExtractFileName(file), name)) origin.livePath = file;
  return origin;
}

LiveOrigin FolderAreaOrigin(std::wstring_view relative, const LiveLocations& live) {
  const auto [top, rest] = SplitFirst(relative);
  if (SameText(top, kMyDocFolder)) {
    // With My Documents unset the kind is still known, but no live path can be named.
    return {ProtectedKind::MyDocuments, live.myDocuments.empty() ? std::wstring() : Joined(live.myDocuments, rest),
            Reversal::Mirror};
  }
  // C\Data\Work splits into C and Data\Work and becomes C:\Data\Work; C alone becomes C:\.
  if (IsDriveLetter(top)) return {ProtectedKind::DriveFolders, Joined(top + L":\\", rest), Reversal::Mirror};
  return {};
}

LiveOrigin MappedOrigin(std::wstring_view userFolder, std::wstring_view path, const LiveLocations& live) {
  const std::optional<std::wstring> relative = PartBelow(path, userFolder);
  if (!relative || relative->empty()) return {};
  const auto [area, rest] = SplitFirst(*relative);
  // Areas with fixed names are settled by their first component. Everything under DR returns
  // before the loop, which leaves the My Documents entry of MirrorAreas to BackupCopiesOf.
  if (SameText(area, kFilesArea)) return SpecifiedFileOrigin(rest, live);
  if (SameText(area, kRegistryArea)) return {KindOfRegistryExport(ExtractFileName(rest)), L"", Reversal::RegistryExport};
  if (SameText(area, kFolderArea)) return FolderAreaOrigin(rest, live);
  for (const MirrorArea& mirror : MirrorAreas(userFolder, live)) {
    const std::optional<std::wstring> below = PartBelow(path, mirror.backup);
    if (!below) continue;
    // The exported cache key lies among the copied history files but has no live file. The whole
    // part below is compared, so a History.Reg deeper in the tree is still mirrored.
    if (mirror.kind == ProtectedKind::History && SameText(*below, kHistoryExportName))
      return {ProtectedKind::History, L"", Reversal::RegistryExport};
    return {mirror.kind, Joined(mirror.live, *below), Reversal::Mirror};
  }
  return {};
}

}  // namespace

std::vector<BackupCopy> BackupCopiesOf(std::wstring_view userFolder, std::wstring_view livePath,
                                       const LiveLocations& live) {
  std::vector<BackupCopy> copies;
  const std::wstring path = ExcludeTrailingBackslash(livePath);
  if (path.empty()) return copies;
  // A specified file may also lie in a mirrored area or elsewhere on a drive, so the search goes
  // on after a hit: C:\Data\a.txt can yield Files\a.txt and then DR\C\Data\a.txt. The break keeps
  // a file listed twice from giving two entries.
  for (const std::wstring& file : live.specifiedFiles)
    if (SameText(ExcludeTrailingBackslash(file), path)) {
      copies.push_back({ProtectedKind::SpecifiedFiles, SpecifiedFilesFolder(userFolder) + ExtractFileName(path)});
      break;
    }
  for (const MirrorArea& area : MirrorAreas(userFolder, live)) {
    if (const std::optional<std::wstring> rest = PartBelow(path, area.live)) {
      copies.push_back({area.kind, Joined(area.backup, *rest)});
      return copies;
    }
  }
  // The length test must come first, since path[1] is read right after it. Network paths get no
  // drive entry.
  if (path.size() >= 2 && path[1] == L':' && IsDriveLetter(path.substr(0, 1)))
    copies.push_back({ProtectedKind::DriveFolders, DriveFolderTarget(userFolder, path)});
  return copies;
}

LiveOrigin LiveOriginOf(std::wstring_view userFolder, std::wstring_view backupPath, const LiveLocations& live) {
  LiveOrigin origin = MappedOrigin(userFolder, backupPath, live);
  // This runs after the mapping so that the kind found there survives while the live path is
  // dropped: Data.qv~ may be the start of Data.doc or Data.txt, and its name cannot tell which.
  if (IsUnfinishedCopy(ExtractFileName(ExcludeTrailingBackslash(backupPath)))) {
    origin.livePath.clear();
    origin.reversal = Reversal::Unfinished;
  }
  return origin;
}
