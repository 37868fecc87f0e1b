#include "RestoreTesting.h"

#include "AnsiText.h"
#include "FileSystem.h"
#include "KarumoaCommon.h"
#include "PathText.h"
#include "Text.h"

namespace RestoreTesting {

namespace {

constexpr wchar_t kClasses[] = L"Software\\Classes\\";
constexpr wchar_t kProgId[] = L"KarumoaTest.RegFile";

// A final CRLF adds no empty line, and a last line without one is still kept: "a\r\nb" and
// "a\r\nb\r\n" both give two lines.
std::vector<std::wstring> Utf8Lines(const std::string& bytes) {
  std::vector<std::wstring> lines;
  size_t start = 0;
  while (start < bytes.size()) {
    size_t end = bytes.find("\r\n", start);
    if (end == std::string::npos) end = bytes.size();
    const std::string line = bytes.substr(start, end - start);
    // The first call only measures. With an explicit byte count no terminator is included, and an
    // empty line gives 0 and so an empty string.
    const int size = MultiByteToWideChar(CP_UTF8, 0, line.data(), static_cast<int>(line.size()), nullptr, 0);
    std::wstring wide(static_cast<size_t>(size), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, line.data(), static_cast<int>(line.size()), wide.data(), size);
    lines.push_back(wide);
    start = end + 2;
  }
  return lines;
}

}  // namespace

Machine::Machine() {
  Harness::SetMakerValue(L"INIFName", kIniName);
  Harness::SetMakerValue(L"OSVersion", kOsVersion);
  Harness::SetMakerValue(L"AppData", appData_.Path());
  Harness::SetMakerValue(L"Favorites", Favorites());
  Harness::SetMakerValue(L"History", History());
  Harness::SetMakerValue(L"Cookies", Cookies());
  // The shell folder getters end in a backslash; this value alone is stored without it.
  Harness::SetMakerValue(L"MyDoc", ExcludeTrailingBackslash(MyDocuments()));
  // The reset precedes creating kUserFolder on D:, since a later one could take the new folder
  // with it.
  for (wchar_t letter : {L'D', L'E'}) Harness::ResetDrive(letter);
  ForceDirectories(kUserFolder);
  ForceDirectories(GetDataFolder());
  Harness::WriteFileBytes(SettingsFile(), "[Main]\r\nBackupFolder=D:\\\r\n");
  DeleteRunOnceValues();
}

// This body runs before the scratch folder members are destroyed, so the values are withdrawn
// while the folders they name still exist.
Machine::~Machine() {
  for (const wchar_t* name : {L"INIFName", L"OSVersion", L"AppData", L"Favorites", L"History", L"Cookies", L"MyDoc"})
    Harness::SetMakerValue(name, std::nullopt);
  for (wchar_t letter : {L'D', L'E'}) Harness::ResetDrive(letter);
  DeleteRunOnceValues();
}

std::wstring Machine::SettingsFile() const { return GetDataFolder() + kIniName + L".ini"; }
std::wstring Machine::LogFile() const { return GetDataFolder() + kIniName + L".Log"; }

// Takes the first copy the layout lists; livePath must lie under one of the live locations, as
// front() on an empty list is undefined.
std::wstring UserBackup::MirrorOf(const std::wstring& livePath) const {
  return BackupCopiesOf(kUserFolder, livePath, live_).front().path;
}

// Built from the mirror's path, so the same precondition holds, and the optional result is
// dereferenced unchecked.
std::wstring UserBackup::VersionOf(const std::wstring& livePath, UtcSeconds displaced) const {
  return *VersionPathOf(kUserFolder, MirrorOf(livePath), {displaced});
}

std::vector<std::string> UserBackup::Kept(const std::wstring& livePath) const {
  std::vector<std::string> contents;
  for (const KeptCopy& copy : KeptCopiesOf(kUserFolder, livePath, live_))
    contents.push_back(Harness::ReadFileBytes(copy.path));
  return contents;
}

// Any failure gives nothing, not just absence: a value of another type or one too long for 2048
// characters does too.
std::optional<std::wstring> RunOnceValue(std::wstring_view name, HKEY root) {
  wchar_t value[2048] = {};
  DWORD size = sizeof value;
  if (RegGetValueW(root, kRunOnceKey, std::wstring(name).c_str(), RRF_RT_REG_SZ, nullptr, value, &size) !=
      ERROR_SUCCESS)
    return std::nullopt;
  return std::wstring(value);
}

void DeleteRunOnceValues() {
  for (const HKEY root : {HKEY_LOCAL_MACHINE, HKEY_CURRENT_USER})
    for (const wchar_t* name : {L"KarumoaCookies", L"KarumoaHistory", L"KarumoaUserDic"})
      Harness::DeleteRegValue(root, kRunOnceKey, name);
}

std::vector<std::wstring> LogLines() {
  std::vector<std::wstring> lines;
  // The time stamp is cut as the first 20 characters, so a 25-character line keeps its last 5.
  // Lines of 20 or fewer stay whole.
  for (const std::wstring& line : SplitLines(FromAnsi(Harness::ReadFileBytes(GetDataFolder() + kIniName + L".Log"))))
    lines.push_back(line.size() > 20 ? line.substr(20) : line);
  return lines;
}

StandInRegistryEditor::StandInRegistryEditor(std::wstring_view mode) {
  const std::wstring exe = folder_ / L"RegEditStandIn.exe";
  CopyFileW(Harness::StandInPath(L"RegEditStandIn.exe").c_str(), exe.c_str(), FALSE);
  Harness::SetRegString(HKEY_LOCAL_MACHINE, std::wstring(kClasses) + L".reg", L"", kProgId);
  // The mode goes before the file, giving for "silent" the command "...\RegEditStandIn.exe" silent
  // "%1", where the shell puts the .Reg path for %1.
  Harness::SetRegString(HKEY_LOCAL_MACHINE, std::wstring(kClasses) + kProgId + L"\\shell\\open\\command", L"",
                        L"\"" + exe + L"\" " + std::wstring(mode) + L" \"%1\"");
}

StandInRegistryEditor::~StandInRegistryEditor() {
  RemoveRegAssociation();
  Harness::KillProcesses(L"RegEditStandIn.exe");
}

std::vector<std::wstring> StandInRegistryEditor::Merged() const {
  return Utf8Lines(Harness::ReadFileBytes(folder_ / L"merged.txt"));
}

// File numbers start at 1, so MergedBytes(0) reads merged-1.Reg.
std::string StandInRegistryEditor::MergedBytes(size_t n) const {
  return Harness::ReadFileBytes(folder_ / (L"merged-" + std::to_wstring(n + 1) + L".Reg"));
}

// Can run twice in one test, from the body and again from TearDown, so the keys may already be
// gone.
void RemoveRegAssociation() {
  Harness::DeleteRegKey(HKEY_LOCAL_MACHINE, std::wstring(kClasses) + L".reg");
  Harness::DeleteRegKey(HKEY_LOCAL_MACHINE, std::wstring(kClasses) + kProgId);
}

}  // namespace RestoreTesting
