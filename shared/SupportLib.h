#pragma once
// The calls of the support library Karumoa.dll. The raw imports take and give
// ANSI strings; the Support:: wrappers convert to and from UTF-16 at once, so
// the library's result buffers are never kept.
#include <windows.h>

#include <string>
#include <string_view>

extern "C" {
__declspec(dllimport) const char* WINAPI GetRegFolder(const char* name);
__declspec(dllimport) const char* WINAPI SetRegFolder(const char* name);
__declspec(dllimport) const char* WINAPI GetINIFName();
__declspec(dllimport) BOOL WINAPI GetOSVersion(int* major, int* minor);
__declspec(dllimport) int WINAPI ExecSHProg(HWND wnd, const char* program, const char* parameters);
__declspec(dllimport) int WINAPI ExecSHFile(HWND wnd, const char* file);
__declspec(dllimport) long long WINAPI GetTreeSize(const char* folder, const char* fileName, const char* includeMasks,
                                                   const char* excludeMasks);
__declspec(dllimport) const char* WINAPI GetSizeFormat(long long size);
__declspec(dllimport) long long WINAPI GetBackupPossibleSize(char drive);
__declspec(dllimport) long long WINAPI GetBackupPossibleSizeEx(char drive);
__declspec(dllimport) const char* WINAPI GetBackupFolder(const char* code, const char* destination);
// The library's "GetFileSize"; renamed on import so it cannot be mistaken for the kernel's.
__declspec(dllimport) int WINAPI Karumoa_GetFileSize(const char* path);
__declspec(dllimport) int WINAPI MatchMask(const char* fileName, const char* masks);
__declspec(dllimport) BOOL WINAPI RegExists(const char* name);
__declspec(dllimport) BOOL WINAPI DelRegItem(const char* name);
}

namespace Support {
std::wstring GetRegFolder(std::wstring_view name);
std::wstring SetRegFolder(std::wstring_view name);
std::wstring GetINIFName();
void GetOSVersion(int& major, int& minor);
int ExecSHProg(HWND wnd, std::wstring_view program, std::wstring_view parameters);
int ExecSHFile(HWND wnd, std::wstring_view file);
long long GetTreeSize(std::wstring_view folder, std::wstring_view fileName, std::wstring_view includeMasks,
                      std::wstring_view excludeMasks);
std::wstring GetSizeFormat(long long size);
long long GetBackupPossibleSize(wchar_t drive);
long long GetBackupPossibleSizeEx(wchar_t drive);
std::wstring GetBackupFolder(std::wstring_view code, std::wstring_view destination);
int GetFileSize(std::wstring_view path);
bool MatchMask(std::wstring_view fileName, std::wstring_view masks);
bool RegExists(std::wstring_view name);
bool DelRegItem(std::wstring_view name);
}  // namespace Support
