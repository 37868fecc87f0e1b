#pragma once
// Registry keys and values the programs, the support library and the
// installer agree on. Key paths are given below their root key.

// Under HKEY_CURRENT_USER: the support library's per-user values ("WMID",
// "BackID" and the overrides, see supportlib/MakerRegistry.h). Under
// HKEY_LOCAL_MACHINE: the installation marker, value kInstallValue equal to
// kInstalledMark exactly.
inline constexpr wchar_t kProductKey[] = L"Software\\Quorvane Inc.\\karumoa";
inline constexpr wchar_t kInstallValue[] = L"install";
inline constexpr wchar_t kInstalledMark[] = L"Y";

// Under HKEY_LOCAL_MACHINE: the installed version ("1.0.0.0") as the version windows show it.
inline constexpr wchar_t kVersionKey[] = L"Software\\Quorvane Inc.";
inline constexpr wchar_t kVersionValue[] = L"KARUMOA";

// Under HKEY_LOCAL_MACHINE, written by the setup program: the monitor's start
// at every log-on (value kLogonStartValue) and the entry of the list of
// installed programs.
inline constexpr wchar_t kLogonStartKey[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Run";
inline constexpr wchar_t kLogonStartValue[] = L"Karumoa";
inline constexpr wchar_t kUninstallKey[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Karumoa";

// The keys whose subkeys the registry items "Telephony" and "NetTrans" list
// (the support library gives the subkey names as a comma text); complete key
// texts as the Registry Editor takes them.
inline constexpr wchar_t kTelephonyLocationsKey[] =
    L"HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Telephony\\Locations";
inline constexpr wchar_t kNetTransClassKey[] = L"HKEY_LOCAL_MACHINE\\System\\CurrentControlSet\\Services\\Class\\NetTrans";
