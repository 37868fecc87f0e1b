/*
 * Answers a lookup name with a folder, file, registry key or list of subkeys found on this
 * machine. RegFolder asks the maker key first and calls Locate only when no override is there.
 * Locate compares the name with the known ones and hands over to a helper that reads the shell
 * folders or the registry. What cannot be found comes back as an empty string, so callers cannot
 * tell an unknown name from a missing item.
 */
#include "Locations.h"

#include <windows.h>
#include <shlobj.h>

#include <vector>

#include "CommaText.h"
#include "Environment.h"
#include "LookupNames.h"
#include "MakerRegistry.h"
#include "RegKey.h"
#include "RegistryNames.h"

namespace {

std::wstring ShellFolder(int csidl) {
  wchar_t path[MAX_PATH] = {};
  return SUCCEEDED(SHGetFolderPathW(nullptr, csidl, nullptr, SHGFP_TYPE_CURRENT, path)) ? std::wstring(path)
                                                                                       : std::wstring();
}

std::wstring ReadString(HKEY root, std::wstring_view path, std::wstring_view name) {
  RegKey key;
  if (!key.Open(root, path)) return {};
  return key.ReadString(name).value_or(L"");
}

std::wstring MailIdentity() { return ReadString(HKEY_CURRENT_USER, L"Identities", L"Default User ID"); }

// Outlook Express 5: "Store Root" directly under its key, else under the default identity.
std::wstring MailStore() {
  std::wstring root = ReadString(HKEY_CURRENT_USER, L"Software\\Microsoft\\Outlook Express", L"Store Root");
  const std::wstring id = MailIdentity();
  // The value directly under the program's key wins; the identity's path is built only when that
  // is empty and an identity is known, as an empty id would give a wrong key path.
  if (root.empty() && !id.empty())
    root = ReadString(HKEY_CURRENT_USER, L"Identities\\" + id + L"\\Software\\Microsoft\\Outlook Express\\5.0",
                      L"Store Root");
  return root.empty() ? root : ExpandEnvironment(root);
}

std::wstring AppPath(std::wstring_view exe) {
  return ReadString(HKEY_LOCAL_MACHINE,
                    L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\" + std::wstring(exe), L"");
}

struct RootKey {
  const wchar_t* name;
  HKEY key;
};
// Each name ends in a backslash, so a match covers the whole root name and what follows is the
// subkey.
const RootKey kRoots[] = {{L"HKEY_LOCAL_MACHINE\\", HKEY_LOCAL_MACHINE},
                              {L"HKEY_CURRENT_USER\\", HKEY_CURRENT_USER},
                              {L"HKEY_USERS\\", HKEY_USERS},
                              {L"HKEY_CLASSES_ROOT\\", HKEY_CLASSES_ROOT}};

// The full key text when the key exists on this machine, else empty.
std::wstring ExistingKey(const std::wstring& fullPath) {
  for (const RootKey& root : kRoots) {
    const std::wstring prefix = root.name;
    // For "HKEY_CURRENT_USER\RemoteAccess" the prefix is 18 characters long and "RemoteAccess" is
    // looked up under the root. The comparison is case-sensitive.
    if (fullPath.compare(0, prefix.size(), prefix) == 0)
      return RegKeyExists(root.key, fullPath.substr(prefix.size())) ? fullPath : std::wstring();
  }
  // A path that starts with none of the listed roots counts as not existing.
  return {};
}

std::wstring SubKeyList(const std::wstring& fullPath) {
  RegKey key;
  const std::wstring prefix = L"HKEY_LOCAL_MACHINE\\";
  // Only the length of the prefix is used, its text is not checked: the caller must pass a path
  // that begins with HKEY_LOCAL_MACHINE\. substr throws if the path is shorter than those 19
  // characters.
  if (!key.Open(HKEY_LOCAL_MACHINE, fullPath.substr(prefix.size()))) return {};
  return JoinCommaText(key.SubKeyNames());
}

std::wstring Locate(std::wstring_view name) {
  // Names must match exactly, case included.
  const std::wstring n(name);
  if (n == Lookup::kAppData) return ShellFolder(CSIDL_APPDATA);
  if (n == Lookup::kMyDocuments) return ShellFolder(CSIDL_PERSONAL);
  if (n == Lookup::kFavorites) return ShellFolder(CSIDL_FAVORITES);
  if (n == Lookup::kHistory) return ShellFolder(CSIDL_HISTORY);
  if (n == Lookup::kCookies) return ShellFolder(CSIDL_COOKIES);
  if (n == Lookup::kCommonFiles) return ShellFolder(CSIDL_PROGRAM_FILES_COMMON);
  if (n == Lookup::kMailStore) return MailStore();
  if (n == Lookup::kAddressBook)
    return ExpandEnvironment(ReadString(HKEY_CURRENT_USER, L"Software\\Microsoft\\WAB\\WAB4\\Wab File Name", L""));
  if (n == Lookup::kMailProgram) return AppPath(L"msimn.exe");
  if (n == Lookup::kBrowserProgram) return AppPath(L"IEXPLORE.EXE");
  if (n == Lookup::kMailIdentity) return MailIdentity();
  if (n == Lookup::kAccounts) return ExistingKey(L"HKEY_CURRENT_USER\\Software\\Microsoft\\Internet Account Manager");
  if (n == Lookup::kRules) {
    const std::wstring id = MailIdentity();
    // The rules key lies below the default identity, so without one there is no path to test.
    return id.empty() ? std::wstring()
                      : ExistingKey(L"HKEY_CURRENT_USER\\Identities\\" + id +
                                    L"\\Software\\Microsoft\\Outlook Express\\5.0\\Rules");
  }
  if (n == Lookup::kTcpip) return ExistingKey(L"HKEY_LOCAL_MACHINE\\System\\CurrentControlSet\\Services\\Tcpip");
  if (n == Lookup::kInterfaces)
    return ExistingKey(L"HKEY_LOCAL_MACHINE\\System\\CurrentControlSet\\Services\\Tcpip\\Parameters\\Interfaces");
  if (n == Lookup::kRemoteAccess) return ExistingKey(L"HKEY_CURRENT_USER\\RemoteAccess");
  if (n == Lookup::kInternetSettings)
    return ExistingKey(L"HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Internet Settings");
  if (n == Lookup::kMstcp) return ExistingKey(L"HKEY_LOCAL_MACHINE\\System\\CurrentControlSet\\Services\\VxD\\MSTCP");
  if (n == Lookup::kTelephony) return SubKeyList(kTelephonyLocationsKey);
  if (n == Lookup::kNetTrans) return SubKeyList(kNetTransClassKey);
  return {};
}

}  // namespace

std::wstring RegFolder(std::wstring_view name) {
  // The test is whether the value exists, not what it holds. An override is returned without a
  // check against the machine, and it works for names Locate does not know as well.
  if (auto overridden = ReadMakerValue(name)) return *overridden;
  return Locate(name);
}
