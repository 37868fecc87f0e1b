#include "Spooler.h"

#include <windows.h>

#include <algorithm>

#include "FileSystem.h"
#include "KarumoaCommon.h"
#include "LookupNames.h"
#include "MainLog.h"
#include "PathText.h"
#include "SettingsSchema.h"
#include "settings/SettingsFile.h"
#include "Text.h"
#include "UserDic.h"

namespace {

constexpr wchar_t kBackupFolderMissing[] = L"バックアップフォルダが存在していません。";
constexpr wchar_t kSpecifiedFileMissing[] = L"指定ファイルに存在しないファイルがあります。";
constexpr wchar_t kFolderNotWatched[] = L"フォルダを監視できません。変更は定期チェックで確認します。";
constexpr unsigned kLocationChanges = WatchFilter::FileName | WatchFilter::DirectoryName | WatchFilter::LastWrite;
// Lets the entries of a tick settle before the worker is asked to start.
constexpr DWORD kTickPauseMs = 200;

bool Checked(const CheckTreeModel& tree, int node) {
  return node < tree.Count() && tree.State(tree.NodeAt(node)) == CheckTreeModel::kChecked;
}

}  // namespace

Spooler::Spooler(SpoolHost& host, const MonitorSettingsFile& settings, std::wstring iniName)
    : host_(host),
      settings_(settings),
      iniName_(std::move(iniName)),
      watcher_([this](const std::wstring& directory, int) { OnChange(directory); },
               [this](std::exception_ptr error) { host_.ReportError(error); }) {}

// Leaves the watcher inactive; resuming activates it.
void Spooler::BuildWatchList(const StringList& storeFiles) {
  if (watcher_.Count() > 0) watcher_.Clear();
  watchList_.clear();
  const std::wstring spool = SpoolFolder();
  if (ForceDirectories(spool)) watchList_.push_back({spool, kSpoolFolderTag, false, WatchFilter::LastWrite});
  else host_.SpoolFolderUnavailable();

  std::vector<WatchLocation> locations = CollectWatchLocations(settings_.Ini(), storeFiles, mailFiles_);
  DropMissingLocations(locations);
  for (const WatchLocation& location : locations)
    watchList_.push_back({location.directory, WatchTag(location.kind), true, kLocationChanges});
  AddWatchListToWatcher();
}

// The watcher takes at most 64 entries. Refusing the whole list would leave
// nothing watched and the rebuild failing again at every resume; the
// entries beyond stay in the watch list, where the check timer and run-now
// reach them.
void Spooler::AddWatchListToWatcher() {
  for (const WatchEntry& entry : watchList_) {
    try {
      watcher_.Add(entry);
    } catch (const WatchListError& error) {
      if (watcher_.Count() < DirectoryWatcher::kMaxEntries) throw;
      LogMain(error.Message());
      return;
    }
  }
}

void Spooler::SetWatching(bool on) {
  watcher_.SetActive(on);
  if (on) LogUnwatchedFolders();
}

// Logged once, not at every resume: the folder stays unwatchable as long as
// the other program holds it.
void Spooler::LogUnwatchedFolders() {
  std::set<std::wstring> unwatched;
  for (size_t index : watcher_.Unwatched()) {
    const std::wstring& directory = watcher_.Entry(index).directory;
    if (!unwatchedLogged_.contains(UpperCase(directory))) LogMain(kFolderNotWatched + directory);
    unwatched.insert(UpperCase(directory));
  }
  unwatchedLogged_ = std::move(unwatched);
}

void Spooler::OnChange(const std::wstring& directory) {
  host_.ChangeSeen();
  if (SameText(directory, SpoolFolder())) {
    host_.LetMessagesRun();
    if (settings_.Values().now) host_.RequestWorkerStart();
    return;
  }
  const auto entry = std::find_if(watchList_.begin(), watchList_.end(),
                                  [&](const WatchEntry& e) { return SameText(e.directory, directory); });
  if (entry == watchList_.end()) return;
  SpoolLocation(entry->directory, entry->kind);
  if (entry->kind == WatchTag(ProtectedKind::MailStore)) mailStoreChanged_ = true;
}

// An entry still waiting for the worker already says everything.
void Spooler::SpoolLocation(const std::wstring& directory, int tag) {
  const std::optional<ProtectedKind> kind = KindOfWatchTag(tag);
  if (!kind) return;  // the spool folder: not a protected location
  if (!host_.DestinationConfirmed()) {
    host_.ReportProblem(kBackupFolderMissing);
    return;
  }
  const std::wstring name = LocationEntryName(*kind, directory, iniName_);
  if (!FileExists(SpoolFolder() + name))
    WriteSpoolEntry(name, LocationEntryLines(*kind, directory, mailFiles_), EntryWrite::KeepExisting);
  if (settings_.Values().now) host_.RequestWorkerStart();
}

void Spooler::SpoolSpecifiedFiles() {
  StringList taken;
  for (const std::wstring& file : LoadSpecifiedFiles(settings_.Ini())) {
    if (file.empty() || !IsDriveReady(UpperCase(file.substr(0, 1))[0])) continue;
    if (FileExists(file)) taken.push_back(file);
    else host_.ReportProblem(kSpecifiedFileMissing + ExtractFileName(file));
  }
  WriteSpoolEntry(EntryName(SpoolKind::SpecifiedFiles, iniName_), taken, EntryWrite::Replace);
}

void Spooler::SpoolUserDictionary() {
  if (!IsStandardIME()) return;
  const std::wstring dictionary = GetUserDicPath();
  if (dictionary.empty()) return;
  WriteSpoolEntry(EntryName(SpoolKind::UserDictionary, iniName_), {dictionary, GetCurrentIMEName()},
                  EntryWrite::Replace);
}

void Spooler::SpoolRegistry(std::wstring_view item) {
  WriteSpoolEntry(EntryName(SpoolKind::Registry, item, iniName_), RegistryEntryLines(item), EntryWrite::Replace);
}

void Spooler::SpoolVerify(std::wstring_view scope) {
  WriteSpoolEntry(EntryName(SpoolKind::Verify, iniName_), {std::wstring(scope)}, EntryWrite::KeepExisting);
}

namespace {

// An entry that cannot be written is logged; the rest go on.
template <typename Write>
void Attempt(Write&& write) {
  try {
    write();
  } catch (const std::exception& error) {
    LogMain(error);
  }
}

}  // namespace

void Spooler::WriteMailRegistryEntries(const CheckTreeModel& mailSetup) {
  Attempt([&] {
    if (Checked(mailSetup, Settings::kAccountsNode)) SpoolRegistry(Lookup::kAccounts);
    if (Checked(mailSetup, Settings::kRulesNode)) SpoolRegistry(Lookup::kRules);
  });
}

void Spooler::WriteSystemEntries() {
  Attempt([this] { SpoolSpecifiedFiles(); });
  Attempt([this] { SpoolUserDictionary(); });
  // The system's items: all but the mail's two, which follow their nodes.
  for (const RegistryItem& item : kRegistryItems)
    if (item.kind != ProtectedKind::Accounts && item.kind != ProtectedKind::Rules)
      Attempt([this, &item] { SpoolRegistry(item.name); });
}

void Spooler::WriteStartupEntries(const CheckTreeModel& mailSetup) {
  WriteMailRegistryEntries(mailSetup);
  WriteSystemEntries();
}

// Changes the watcher missed reach the backup all the same.
void Spooler::CheckTimerTick() {
  if (inTick_) return;
  inTick_ = true;
  const struct TickEnd {
    bool& running;
    ~TickEnd() { running = false; }
  } tickEnd{inTick_};
  try {
    AdvanceTick();
  } catch (...) {
    // What was spooled before the failure still gets its worker.
    host_.RequestWorkerStart();
    throw;
  }
  Sleep(kTickPauseMs);
  host_.RequestWorkerStart();
}

// "Trig" comes from the settings file: any value outside the watch list,
// even the integer limit, starts a new cycle.
void Spooler::AdvanceTick() {
  const int count = static_cast<int>(watchList_.size());
  if (triggerIndex_ < 0 || triggerIndex_ >= count - 1) {
    triggerIndex_ = 1;
    SpoolSpecifiedFiles();
    SpoolUserDictionary();
    host_.CheckCycleCompleted();
  } else {
    ++triggerIndex_;
  }
  if (triggerIndex_ < count) {
    const WatchEntry entry = watchList_[static_cast<size_t>(triggerIndex_)];
    SpoolLocation(entry.directory, entry.kind);
  }
  if (mailStoreChanged_ && host_.RefreshMailTree()) mailStoreChanged_ = false;
}

void Spooler::WriteSpoolEntry(std::wstring_view name, const StringList& lines, EntryWrite mode) {
  const std::wstring folder = SpoolFolder();
  ForceDirectories(folder);
  WriteEntry(folder, name, lines, mode);
}
