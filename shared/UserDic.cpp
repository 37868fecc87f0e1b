/*
 * Finds the Japanese input method's user dictionary by reading registry values and joining them to
 * known folders. GetUserDicPath lets UsesProfileDic pick the profile or the shared rule by Windows
 * version. Each rule tries its registry keys in a fixed order, and where a Dictionaries key exists
 * it takes the name from DIC0 and adds a folder if that name is bare. IsStandardIME stands apart
 * from this: it compares the active input method's layout text with a fixed list. A missing key or
 * value gives an empty string, not an error.
 */
#include "UserDic.h"

#include <windows.h>
#include <imm.h>

#include <vector>

#include "AnsiText.h"
#include "LookupNames.h"
#include "PathText.h"
#include "RegKey.h"
#include "SupportLib.h"
#include "Text.h"

namespace {

constexpr wchar_t kLayoutsKey[] = L"System\\CurrentControlSet\\Control\\Keyboard Layouts\\";
constexpr wchar_t kMruKey[] = L"\\Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\ComDlg32\\OpenSaveMRU\\dic";
constexpr wchar_t kImejp81Key[] = L"\\Software\\Microsoft\\IMEJP\\8.1\\Dictionaries";
constexpr wchar_t kImejp80Key[] = L"\\Software\\Microsoft\\IMEJP\\8.0\\Dictionaries";
constexpr wchar_t kImejpKey[] = L"\\Software\\Microsoft\\Windows\\CurrentVersion\\IME\\Japan\\IMEJP\\Dictionaries";
constexpr wchar_t kImejpDirsKey[] = L"\\Software\\Microsoft\\Windows\\CurrentVersion\\IME\\Japan\\IMEJP\\directories";
constexpr wchar_t kIme98Key[] = L"\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\IME\\Japan\\IME98\\Dictionaries";
constexpr wchar_t kIme98DirsKey[] = L"\\Software\\Microsoft\\Windows\\CurrentVersion\\IME\\Japan\\IME98\\directories";
constexpr size_t kMaxBinary = 1025;

constexpr const wchar_t* kStandardIMEs[] = {
    L"hkl0411",
    L"Microsoft IME 98",
    L"Microsoft IME 2000",
    L"Microsoft IME Standard 2002",
    L"Microsoft IME Standard 2003",
    L"日本語 (MS-IME2000)",
    L"日本語 (MS-IME2002)",
};

// A binary value as text: its bytes up to the first zero, in the system code page.
std::wstring BinaryText(const RegKey& key, std::wstring_view name) {
  const auto bytes = key.ReadBinary(name, kMaxBinary);
  if (!bytes) return {};
  std::string text(bytes->begin(), bytes->end());
  // The length is bounded by the size of the data because a binary value need not end in a zero;
  // without one, all the bytes are kept.
  text.resize(strnlen(text.c_str(), text.size()));
  return FromAnsi(text);
}

// "DIC0" cut at its first comma: a dictionary name or a full path.
std::wstring DictionaryEntry(const RegKey& key) {
  const std::wstring entry = BinaryText(key, L"DIC0");
  // Without a comma, find gives npos and substr keeps the whole text. "my.dic,1" becomes "my.dic".
  return entry.substr(0, entry.find(L','));
}

// A single backslash decides: "C:\dic\my.dic" is used as it is, while "my.dic" still needs a
// folder.
bool IsFullPath(const std::wstring& entry) { return entry.find(L'\\') != std::wstring::npos; }

// Profile rule for one "Dictionaries" key that exists: a full path as it is,
// a bare name below AppData + defaultFolder.
std::wstring ProfileDictionary(const wchar_t* keyPath, const wchar_t* defaultFolder) {
  RegKey key;
  if (!key.Open(HKEY_CURRENT_USER, keyPath)) return {};
  const std::wstring entry = DictionaryEntry(key);
  if (entry.empty() || IsFullPath(entry)) return entry;
  return IncludeTrailingBackslash(Support::GetRegFolder(Lookup::kAppData)) + defaultFolder + entry;
}

// The folder for a bare dictionary name of the shared rule, from "UsrDictPath".
std::wstring SharedDictionaryFolder(const wchar_t* directoriesKey) {
  std::wstring folder;
  RegKey key;
  if (key.Open(HKEY_CURRENT_USER, directoriesKey)) folder = BinaryText(key, L"UsrDictPath");
  if (folder.empty()) return {};
  if (folder.find(L"%WINDIR%") == std::wstring::npos) return IncludeTrailingBackslash(folder);
  const std::wstring placeholder = L"%WINDIR%\\";
  // The placeholder is cut out together with its backslash and the Windows folder goes in front:
  // with C:\WINDOWS, "%WINDIR%\IME\Dic" ends as "C:\WINDOWS\IME\Dic\". Each pass shortens the
  // text, so the loop ends.
  for (size_t pos; (pos = folder.find(placeholder)) != std::wstring::npos;) folder.erase(pos, placeholder.size());
  return IncludeTrailingBackslash(IncludeTrailingBackslash(GetWindowsFolder()) + folder);
}

std::wstring SharedDictionary(const wchar_t* keyPath, const wchar_t* directoriesKey) {
  RegKey key;
  if (!key.Open(HKEY_CURRENT_USER, keyPath)) return {};
  const std::wstring entry = DictionaryEntry(key);
  if (entry.empty() || IsFullPath(entry)) return entry;
  const std::wstring folder = SharedDictionaryFolder(directoriesKey);
  // A bare name with no known folder gives empty, so callers never get a relative path.
  return folder.empty() ? std::wstring() : folder + entry;
}

}  // namespace

bool IsStandardIMEName(std::wstring_view layoutText) {
  if (layoutText.empty()) return false;
  for (const wchar_t* name : kStandardIMEs)
    if (SameText(layoutText, name)) return true;
  return false;
}

bool IsStandardIME() { return IsStandardIMEName(GetCurrentIMEName()); }

std::wstring GetCurrentIMEName() {
  // Zero stands for the calling thread, so the answer depends on which thread asks.
  const HKL active = GetKeyboardLayout(0);
  HKL layouts[64];
  const int count = GetKeyboardLayoutList(64, layouts);
  std::wstring result;
  for (int i = 0; i < count; ++i) {
    if (!ImmIsIME(layouts[i])) continue;
    wchar_t digits[16];
    // The registry names a layout by the low 32 bits of its handle in eight hex digits: 0xE0010411
    // becomes "e0010411". The cast drops the upper half of a 64-bit handle.
    swprintf(digits, 16, L"%.8x", static_cast<unsigned>(reinterpret_cast<UINT_PTR>(layouts[i])));
    RegKey key;
    if (!key.Open(HKEY_LOCAL_MACHINE, std::wstring(kLayoutsKey) + digits)) continue;
    // "layout text" is read into a 256-byte buffer; a longer one is passed over.
    wchar_t text[128] = {};
    DWORD size = sizeof text;
    DWORD type = 0;
    if (RegQueryValueExW(key.Handle(), L"layout text", nullptr, &type, reinterpret_cast<BYTE*>(text), &size) !=
            ERROR_SUCCESS ||
        (type != REG_SZ && type != REG_EXPAND_SZ))
      continue;
    // The size is in bytes, hence the division. It also bounds wcsnlen, since a registry string
    // may be stored without its terminator. If the active layout is no input method, no pass gets
    // here with a match and the result stays empty.
    if (layouts[i] == active) result.assign(text, wcsnlen(text, size / sizeof(wchar_t)));
  }
  return result;
}

std::wstring GetWindowsFolder() {
  wchar_t folder[MAX_PATH] = {};
  const UINT len = GetWindowsDirectoryW(folder, MAX_PATH);
  // On a short buffer the call returns the size it needs, not a length, so a value of MAX_PATH or
  // more counts as failure just like 0.
  return len > 0 && len < MAX_PATH ? std::wstring(folder, len) : std::wstring();
}

bool UsesProfileDic() {
  int major = 0, minor = 0;
  Support::GetOSVersion(major, minor);
  // 5.1 passes on its major number alone, but major 4 needs minor 0: 4.0 passes, while 4.10 and
  // 4.90 go to the shared rule.
  return major == 3 || major == 5 || (major == 4 && minor == 0);
}

std::wstring GetProfileUserDic() {
  RegKey mru;
  if (mru.Open(HKEY_CURRENT_USER, kMruKey)) {
    // The dictionary last opened or saved through a file dialog.
    const std::wstring list = mru.ReadString(L"MRUList").value_or(L"");
    // Once the file dialog's key opens, its answer is final: an empty list does not fall through
    // to the IME keys below.
    if (list.empty()) return {};
    // MRUList holds one letter per value, the latest first: "cab" means that the value "c" has the
    // path.
    return mru.ReadString(list.substr(0, 1)).value_or(L"");
  }
  // 8.1 is tried before 8.0. The key's existence alone makes the choice, so an 8.1 key without a
  // DIC0 gives empty and 8.0 is not consulted.
  if (RegKeyExists(HKEY_CURRENT_USER, kImejp81Key)) return ProfileDictionary(kImejp81Key, L"Microsoft\\IMJP8_1\\");
  if (RegKeyExists(HKEY_CURRENT_USER, kImejp80Key)) return ProfileDictionary(kImejp80Key, L"Microsoft\\IMJP8\\");
  return IncludeTrailingBackslash(Support::GetRegFolder(Lookup::kAppData)) + L"Microsoft\\IME\\IMEJP\\imejpusr.dic";
}

std::wstring GetSharedUserDic() {
  // Here a bare 8.0 name goes below the common files folder; the two older key sets take their
  // folder from UsrDictPath instead.
  if (RegKeyExists(HKEY_CURRENT_USER, kImejp80Key)) {
    RegKey key;
    if (!key.Open(HKEY_CURRENT_USER, kImejp80Key)) return {};
    const std::wstring entry = DictionaryEntry(key);
    if (entry.empty() || IsFullPath(entry)) return entry;
    return IncludeTrailingBackslash(Support::GetRegFolder(Lookup::kCommonFiles)) +
           L"Microsoft Shared\\IME\\IMJP\\UsrDicts\\" + entry;
  }
  if (RegKeyExists(HKEY_CURRENT_USER, kImejpKey)) return SharedDictionary(kImejpKey, kImejpDirsKey);
  return SharedDictionary(kIme98Key, kIme98DirsKey);
}

std::wstring GetUserDicPath() { return UsesProfileDic() ? GetProfileUserDic() : GetSharedUserDic(); }
