// Shows what the support library finds on this machine and exercises the
// common routines against the demo backup disk given on the command line.
#include <windows.h>

#include <cstdio>
#include <string>

#include "AnsiText.h"
#include "BackupLayout.h"
#include "ConsoleText.h"
#include "FileSystem.h"
#include "IdentityFile.h"
#include "KarumoaCommon.h"
#include "LookupNames.h"
#include "PathText.h"
#include "SupportLib.h"

namespace {

// Prints one indented "label: value" line, with a fixed Japanese word for "none" in place of an
// empty value.
void Show(const wchar_t* label, const std::wstring& value) {
  Print(std::wstring(L"  ") + label + L": " + (value.empty() ? L"(なし)" : value));
}

}  // namespace

// Runs the checks in order and writes as it goes: the identity, the backup folder, the identity
// file and a log entry. Returns 1 when writing the log throws a standard exception, otherwise 0.
int wmain(int argc, wchar_t** argv) {
  const std::wstring destination = argc > 1 ? IncludeTrailingBackslash(argv[1]) : L"D:\\";
  Print(L"カルモア サポートライブラリ");
  for (const wchar_t* name : {L"AppData", L"MyDoc", L"Favorites", L"History", L"Cookies", L"CommonFilesDir",
                              L"OutlookExpress", L"AddressBook", L"IEExec", L"TCPIP", L"InternetSettings", L"WMID"})
    Show(name, Support::GetRegFolder(name));
  Show(L"GetINIFName", Support::GetINIFName());
  Show(L"GetOSVersionText", GetOSVersionText());
  Show(L"GetDataFolder", GetDataFolder());

  // A backup identity and its file on the destination, as the monitor keeps them.
  std::wstring identity = Support::GetRegFolder(Lookup::kBackupIdentity);
  // An identity already stored is reused, so SetRegFolder is called only when the lookup comes
  // back empty.
  if (identity.empty()) identity = Support::SetRegFolder(Lookup::kBackupIdentity);
  const std::wstring backup = BackupFolderOf(destination);
  // The folder is made before IsBackupFolder and GetTreeSize below look at it.
  ForceDirectories(backup);
  SaveIdentityFile(IdentityFileOf(destination, Support::GetINIFName()), identity, GetOSVersionText());
  Print(L"バックアップ先 " + destination);
  // Only the first character is passed on as the drive, so the destination has to begin with a
  // drive letter.
  Show(L"IsDriveReady", IsDriveReady(destination[0]) ? L"はい" : L"いいえ");
  Show(L"IsBackupFolder", IsBackupFolder(backup) ? L"はい" : L"いいえ");
  Show(L"空き容量の上限", Support::GetSizeFormat(Support::GetBackupPossibleSize(destination[0])));
  Show(L"バックアップ済み", Support::GetSizeFormat(Support::GetTreeSize(backup, L"", L"", L"")));
  for (const wchar_t* code : {L"OE", L"AD", L"AC", L"IE", L"DR"}) Show(code, Support::GetBackupFolder(code, destination));

  // The log path shown below lies in this folder, so it is made before WriteLog runs.
  ForceDirectories(GetDataFolder());
  try {
    WriteLog(L"Demo:カルモアのデモを実行しました。");
    Show(L"WriteLog", GetDataFolder() + Support::GetINIFName() + L".Log");
  } catch (const std::exception& e) {
    // what() gives narrow text, which has to be widened before Show can print it.
    Show(L"WriteLog", FromAnsi(e.what()));
    return 1;
  }
  return 0;
}
