/*
 * Each wrapper turns its UTF-16 arguments into temporary ANSI strings, calls the import of the
 * library and hands back a number, a bool or a UTF-16 string of its own. The temporaries live
 * until the end of the full expression, so the pointers stay valid for the whole call. The leading
 * "::" matters: without it, a name inside Support would find the wrapper instead of the import.
 */
#include "SupportLib.h"

#include "AnsiText.h"

namespace {
// A null result becomes an empty string, so callers cannot tell the two apart.
std::wstring Copy(const char* result) { return result ? FromAnsi(result) : std::wstring(); }
// Only ASCII fits one char unchanged; any other character becomes '\0' rather than being cut down
// to some other drive's letter.
char DriveChar(wchar_t drive) { return drive < 0x80 ? static_cast<char>(drive) : '\0'; }
}  // namespace

namespace Support {

std::wstring GetRegFolder(std::wstring_view name) { return Copy(::GetRegFolder(ToAnsi(name).c_str())); }
std::wstring SetRegFolder(std::wstring_view name) { return Copy(::SetRegFolder(ToAnsi(name).c_str())); }
std::wstring GetINIFName() { return Copy(::GetINIFName()); }
void GetOSVersion(int& major, int& minor) { ::GetOSVersion(&major, &minor); }

int ExecSHProg(HWND wnd, std::wstring_view program, std::wstring_view parameters) {
  return ::ExecSHProg(wnd, ToAnsi(program).c_str(), ToAnsi(parameters).c_str());
}

int ExecSHFile(HWND wnd, std::wstring_view file) { return ::ExecSHFile(wnd, ToAnsi(file).c_str()); }

long long GetTreeSize(std::wstring_view folder, std::wstring_view fileName, std::wstring_view includeMasks,
                      std::wstring_view excludeMasks) {
  return ::GetTreeSize(ToAnsi(folder).c_str(), ToAnsi(fileName).c_str(), ToAnsi(includeMasks).c_str(),
                       ToAnsi(excludeMasks).c_str());
}

std::wstring GetSizeFormat(long long size) { return Copy(::GetSizeFormat(size)); }
long long GetBackupPossibleSize(wchar_t drive) { return ::GetBackupPossibleSize(DriveChar(drive)); }
long long GetBackupPossibleSizeEx(wchar_t drive) { return ::GetBackupPossibleSizeEx(DriveChar(drive)); }

std::wstring GetBackupFolder(std::wstring_view code, std::wstring_view destination) {
  return Copy(::GetBackupFolder(ToAnsi(code).c_str(), ToAnsi(destination).c_str()));
}

int GetFileSize(std::wstring_view path) { return ::Karumoa_GetFileSize(ToAnsi(path).c_str()); }

bool MatchMask(std::wstring_view fileName, std::wstring_view masks) {
  // Exactly 1 counts as a match; any other result, negative ones included, is false.
  return ::MatchMask(ToAnsi(fileName).c_str(), ToAnsi(masks).c_str()) == 1;
}

bool RegExists(std::wstring_view name) { return ::RegExists(ToAnsi(name).c_str()) != FALSE; }
bool DelRegItem(std::wstring_view name) { return ::DelRegItem(ToAnsi(name).c_str()) != FALSE; }

}  // namespace Support
