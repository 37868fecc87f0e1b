/*
 * Sets up the machine state that a worker process reads, then starts that process and collects
 * what it did. WorkerTest::SetUp stores paths and names as maker values, puts the journal path in
 * an environment variable and prepares the drives, all before a test calls StartWorker. A test
 * then writes settings, source files and spool entries, runs the worker, and reads the outcome
 * from the journal, from the channel or from the files on disk. The free functions do not depend
 * on the fixture: some act on a process's windows, others read files and folders back in a fixed
 * order, so that results can be compared directly.
 */
#include "WorkerFixture.h"

#include <algorithm>

#include "AnsiText.h"
#include "DirectoryEnumerator.h"
#include "FileSystem.h"
#include "PathText.h"

using Harness::SetMakerValue;

namespace {

constexpr wchar_t kJournalVariable[] = L"KARUMOA_CHANNEL_JOURNAL";
// TearDown clears each of these names. SetUp sets only the first five; the last two are listed so
// that a value given by a test itself does not reach the next test.
constexpr const wchar_t* kMakerValues[] = {L"AppData", L"INIFName", L"BackID",       L"WMID",
                                           L"OSVersion", L"MyDoc",  L"BackupShareEx"};

// The process id keeps test processes that run side by side on separate channels. SetUp calls this
// twice, for the worker's setting and for its own end, and both must get the same name.
std::wstring ChannelName() { return L"{KarumoaTransferTest-" + std::to_wstring(GetCurrentProcessId()) + L"}"; }

// The folder must end in a backslash, because names are appended to it directly. The prefix grows
// along with it, so b.txt in subfolder a is listed as a\b.txt. Folders themselves are not listed,
// so an empty one leaves no trace.
void ListInto(const std::wstring& folder, const std::wstring& prefix, std::vector<std::wstring>& out) {
  DirectoryEntry entry;
  for (DirectoryEnumerator list(folder); list.Next(entry);) {
    if (entry.IsFolder()) ListInto(folder + entry.name + L"\\", prefix + entry.name + L"\\", out);
    else out.push_back(prefix + entry.name);
  }
}

}  // namespace

// Waits without delay for the worker's temporary file, so a copy is caught in the middle.
bool WaitForFile(const std::wstring& path, DWORD timeoutMs) {
  const ULONGLONG deadline = GetTickCount64() + timeoutMs;
  while (GetTickCount64() < deadline) {
    WIN32_FILE_ATTRIBUTE_DATA data;
    // A file that exists but is still empty does not count; the wait goes on until data has
    // arrived.
    if (GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data) && data.nFileSizeLow + data.nFileSizeHigh > 0)
      return true;
    Sleep(1);
  }
  return false;
}

// Asks every top-level window of the process whether the session may end, as
// Windows does at log-off; true when all of them answer yes.
bool QueryEndSession(DWORD processId) {
  // The callback captures nothing, so its state travels through the LPARAM. EnumWindows returns
  // only after the last call, which keeps this local alive long enough.
  struct Query {
    DWORD processId;
    int windows = 0;
    bool allYes = true;
  } query{processId};
  EnumWindows(
      [](HWND window, LPARAM param) {
        auto* q = reinterpret_cast<Query*>(param);
        DWORD owner = 0;
        GetWindowThreadProcessId(window, &owner);
        if (owner != q->processId) return TRUE;
        DWORD_PTR answer = 0;
        ++q->windows;
        // A window that hangs or takes longer than 10 seconds counts as a no. The limit is per
        // window, so several slow windows add up.
        if (!SendMessageTimeoutW(window, WM_QUERYENDSESSION, 0, 0, SMTO_ABORTIFHUNG, 10000, &answer) || !answer)
          q->allYes = false;
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&query));
  // A process without top-level windows gives false, so one that has not opened its window yet is
  // not taken for one that agreed.
  return query.windows > 0 && query.allYes;
}

unsigned long long DiskSize(const wchar_t* root, unsigned long long* freeBytes) {
  // Zeroed first, so that a failed call reports 0 rather than leftover memory.
  ULARGE_INTEGER available{}, total{};
  GetDiskFreeSpaceExW(root, &available, &total, nullptr);
  if (freeBytes) *freeBytes = available.QuadPart;
  return total.QuadPart;
}

// Tells every top-level window of the process how the session query ended.
void EndSession(DWORD processId, bool ending) {
  struct Target {
    DWORD processId;
    bool ending;
  } target{processId, ending};
  EnumWindows(
      [](HWND window, LPARAM param) {
        auto* t = reinterpret_cast<Target*>(param);
        DWORD owner = 0;
        GetWindowThreadProcessId(window, &owner);
        if (owner == t->processId) {
          DWORD_PTR answer = 0;
          // The flag travels in wParam. The answer is ignored, since this message informs and does
          // not ask.
          SendMessageTimeoutW(window, WM_ENDSESSION, t->ending, 0, SMTO_ABORTIFHUNG, 10000, &answer);
        }
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&target));
}

void SmallDiskTest::SetUp() {
  // The base must run first: WriteSettings below needs its scratch folder, and replaces the
  // settings file that the base pointed at D:.
  WorkerTest::SetUp();
  // 16u << 20 is 16,777,216 bytes, well above the small disk's size. GTEST_SKIP leaves SetUp at
  // once, and the test body is not run.
  if (DiskSize(L"T:\\") > (16u << 20)) GTEST_SKIP() << "T: is not a small disk here (tests not run as root)";
  Harness::ResetDrive(L'T');
  WriteIdentity(L"T:\\");
  WriteSettings(L"T:\\");
}

void SmallDiskTest::TearDown() {
  Harness::ResetDrive(L'T');
  WorkerTest::TearDown();
}

std::vector<std::wstring> ReadAnsiLines(const std::wstring& path) {
  const std::wstring text = FromAnsi(Harness::ReadFileBytes(path));
  std::vector<std::wstring> lines;
  size_t start = 0;
  // Text after the last CR LF is dropped, so "a\r\nb" gives only "a" and a half-written last line
  // is not reported. Empty lines are kept.
  for (size_t end; (end = text.find(L"\r\n", start)) != std::wstring::npos; start = end + 2)
    lines.push_back(text.substr(start, end - start));
  return lines;
}

std::vector<std::wstring> ListFiles(const std::wstring& folder) {
  std::vector<std::wstring> files;
  ListInto(IncludeTrailingBackslash(folder), L"", files);
  // Enumeration order depends on the file system. The sort compares character codes, so upper case
  // comes before lower case.
  std::sort(files.begin(), files.end());
  return files;
}

// ListFiles also goes into subfolders, so names with a backslash are dropped, as are names that
// ParseVersionName rejects. The order of versions with equal stamps is not defined.
std::vector<Version> VersionsIn(const std::wstring& folder, std::wstring_view fileName) {
  std::vector<Version> versions;
  for (const std::wstring& name : ListFiles(folder))
    if (name.find(L'\\') == std::wstring::npos)
      if (const auto parsed = ParseVersionName(name); parsed && (fileName.empty() || parsed->fileName == fileName))
        versions.push_back({IncludeTrailingBackslash(folder) + name, *parsed});
  std::sort(versions.begin(), versions.end(),
            [](const Version& a, const Version& b) { return a.parsed.stamp < b.parsed.stamp; });
  return versions;
}

void WorkerTest::SetUp() {
  // Comes first, because the journal path and DataFolder are built from this folder.
  appData_ = std::make_unique<Harness::ScratchFolder>();
  sources_ = std::make_unique<Harness::ScratchFolder>(L"C:\\karumoa-src");
  journal_ = appData_->Path() + L"journal.txt";
  SetMakerValue(L"AppData", ExcludeTrailingBackslash(appData_->Path()));
  SetMakerValue(L"INIFName", L"alice");
  SetMakerValue(L"BackID", kIdentity);
  SetMakerValue(L"WMID", ChannelName());
  SetMakerValue(L"OSVersion", L"5,1");
  SetEnvironmentVariableW(kJournalVariable, journal_.c_str());
  // The reset must precede WriteIdentity, whose file lies on D:.
  for (wchar_t drive : {L'D', L'E'}) Harness::ResetDrive(drive);
  WriteIdentity(L"D:\\");
  WriteSettings(L"D:\\");
  ASSERT_TRUE(ForceDirectories(SpoolFolder()));

  channel_.SetMapName(ChannelName());
  // Takes the text the channel holds when the callback runs, so a message replaced before that is
  // missing from received_.
  channel_.SetOnUpdate([this](int) { received_.push_back(channel_.Text()); });
  ASSERT_TRUE(channel_.Activate());
}

void WorkerTest::TearDown() {
  // Goes first, so that no update arrives while the rest is taken down.
  channel_.Deactivate();
  SetEnvironmentVariableW(kJournalVariable, nullptr);
  for (const wchar_t* name : kMakerValues) SetMakerValue(name, std::nullopt);
  for (wchar_t drive : {L'D', L'E'}) Harness::ResetDrive(drive);
  sources_.reset();
  appData_.reset();
}

std::wstring WorkerTest::DataFolder() const { return appData_->Path() + L"Quorvane Inc\\karumoa\\"; }

void WorkerTest::WriteSettings(std::wstring_view backupFolder, std::wstring_view extraMain,
                               std::wstring_view sections) {
  // extraMain must end in CR LF when sections follow, or the first section header would join its
  // last line. Each call writes the whole file anew.
  const std::wstring text =
      L"[Main]\r\nBackupFolder=" + std::wstring(backupFolder) + L"\r\n" + std::wstring(extraMain) + std::wstring(sections);
  Harness::WriteFileBytes(DataFolder() + L"alice.ini", ToAnsi(text));
}

void WorkerTest::WriteIdentity(std::wstring_view root) {
  // Both lines repeat what SetUp stores as BackID and OSVersion; change them together.
  Harness::WriteFileBytes(std::wstring(root) + L"karumoa\\alice.BID", ToAnsi(std::wstring(kIdentity) + L"\r\n5,1\r\n"));
}

void WorkerTest::Spool(std::wstring_view name, const std::vector<std::wstring>& lines) {
  std::wstring text;
  for (const std::wstring& line : lines) text += line + L"\r\n";
  Harness::WriteFileBytes(SpoolFolder() + std::wstring(name), ToAnsi(text));
}

std::wstring WorkerTest::FolderEntryName(wchar_t letter, std::wstring_view folder) {
  std::wstring name(1, letter);
  for (wchar_t c : folder) name += c == L'\\' ? L'_' : c == L':' ? L'@' : c;
  return name + L".alice";
}

std::vector<std::wstring> WorkerTest::SpoolFiles() const { return ListFiles(SpoolFolder()); }

void WorkerTest::MakeFile(const std::wstring& path, std::string_view bytes, const FILETIME& time) {
  Harness::WriteFileBytes(path, bytes);
  // Set after the bytes, because writing changes the time.
  Harness::SetFileTime(path, time);
}

void WorkerTest::MakeBigFile(const std::wstring& path, unsigned long long bytes) {
  Harness::WriteFileBytes(path, "");
  HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  std::string block(1 << 20, '\0');
  for (size_t i = 0; i < block.size(); ++i) block[i] = static_cast<char>('a' + i % 26);
  for (unsigned long long done = 0; done < bytes; done += block.size()) {
    DWORD written = 0;
    // The last block may be shorter: 1,500,000 bytes are written as 1,048,576 and then 451,424.
    const DWORD size = static_cast<DWORD>(std::min<unsigned long long>(block.size(), bytes - done));
    ASSERT_TRUE(WriteFile(file, block.data(), size, &written, nullptr));
  }
  CloseHandle(file);
  // Must follow CloseHandle: the file was opened without sharing, so it could not be opened again
  // before.
  Harness::SetFileTime(path, TimeAt(1));
}

FILETIME WorkerTest::TimeAt(int dayOfMonth) {
  SYSTEMTIME st{2003, 5, 0, static_cast<WORD>(dayOfMonth), 10, 0, 0, 0};
  FILETIME local, utc;
  SystemTimeToFileTime(&st, &local);
  LocalFileTimeToFileTime(&local, &utc);
  return utc;
}

bool WorkerTest::SameTime(const std::wstring& a, const std::wstring& b) {
  const FILETIME ta = Harness::GetFileWriteTime(a), tb = Harness::GetFileWriteTime(b);
  return CompareFileTime(&ta, &tb) == 0;
}

bool WorkerTest::StartWorker(Harness::ChildProcess& worker) {
  return worker.Start(L"\"" + Harness::ProgramPath(L"Transfer.exe") + L"\"");
}

std::optional<DWORD> WorkerTest::WaitForWorker(Harness::ChildProcess& worker, DWORD timeoutMs) {
  // Polls with a zero wait instead of blocking, so that channel updates can be handled between the
  // checks.
  Harness::WaitUntil(timeoutMs, [&] { return WaitForSingleObject(worker.Handle(), 0) == WAIT_OBJECT_0; });
  const std::optional<DWORD> code = worker.Wait(0);
  // The condition never holds, so this is a pause of the full 100 ms.
  Harness::WaitUntil(100, [] { return false; });  // the last channel update
  return code;
}

// nullopt stands for a worker that did not start as well as for one that did not end in time.
std::optional<DWORD> WorkerTest::RunWorker(DWORD timeoutMs) {
  Harness::ChildProcess worker;
  if (!StartWorker(worker)) return std::nullopt;
  return WaitForWorker(worker, timeoutMs);
}

std::vector<std::wstring> WorkerTest::Posted() const { return ReadAnsiLines(journal_); }

// Counts whole messages that are equal, not ones that merely contain the text.
int WorkerTest::CountPosted(std::wstring_view message) const {
  const auto posted = Posted();
  return static_cast<int>(std::count(posted.begin(), posted.end(), message));
}

std::string WorkerTest::PostedText() const { return "posted:\n" + Harness::ReadFileBytes(journal_); }
