/*
 * Collects the facts one by one from system calls and from two registry keys of the local machine.
 * Each helper turns its own failure into an empty text, so one missing fact does not keep
 * ReadSystemFacts from filling in the rest.
 */
#include "SystemFacts.h"

#include <windows.h>

#include <string>

#include "RegKey.h"

namespace {

constexpr wchar_t kCurrentVersionKey[] = L"SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion";
constexpr wchar_t kProcessorKey[] = L"HARDWARE\\DESCRIPTION\\System\\CentralProcessor\\0";

// A missing key and a missing value both come back as an empty text, so callers cannot tell them
// apart.
std::wstring ReadMachineString(const wchar_t* key, const wchar_t* name) {
  RegKey reg;
  if (!reg.Open(HKEY_LOCAL_MACHINE, key, KEY_READ)) return {};
  return reg.ReadString(name).value_or(L"");
}

// Processor names come padded with blanks on some machines.
std::wstring Trimmed(std::wstring text) {
  const size_t first = text.find_first_not_of(L' ');
  // A text of blanks only has no first character to keep; without this return, substr would get
  // npos as its start and throw.
  if (first == std::wstring::npos) return {};
  // For "  AB " first is 2 and the last non-blank is 3, so 3 - 2 + 1 = 2 characters are kept.
  return text.substr(first, text.find_last_not_of(L' ') - first + 1);
}

std::wstring PlatformName() {
  // GetVersionEx is the one call that still names the platform family.
  OSVERSIONINFOW version{};
  // The call reads this size to learn which structure it was given and fails when it is not set.
  version.dwOSVersionInfoSize = sizeof version;
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
  if (!GetVersionExW(&version)) return {};
#pragma GCC diagnostic pop
  switch (version.dwPlatformId) {
    case VER_PLATFORM_WIN32s: return L"Win32s";
    case VER_PLATFORM_WIN32_WINDOWS: return L"Windows 95";
    case VER_PLATFORM_WIN32_NT: return L"Windows NT";
    default: return std::to_wstring(version.dwPlatformId);
  }
}

std::wstring LogonUserName() {
  wchar_t name[256] = {};
  DWORD size = ARRAYSIZE(name);
  // size goes in as the room in characters, terminator included; a name that does not fit makes
  // the call fail and gives an empty text.
  return GetUserNameW(name, &size) ? name : L"";
}

std::wstring DefaultLanguageName() {
  wchar_t name[128] = {};
  return VerLanguageNameW(GetSystemDefaultLangID(), name, ARRAYSIZE(name)) ? name : L"";
}

std::wstring TimeZoneName() {
  TIME_ZONE_INFORMATION zone{};
  if (GetTimeZoneInformation(&zone) == TIME_ZONE_ID_INVALID) return {};
  // The standard name is returned even while daylight saving time is in force.
  return zone.StandardName;
}

}  // namespace

std::wstring ProcessorTypeName(unsigned long type) {
  switch (type) {
    case PROCESSOR_INTEL_386: return L"Intel 386";
    case PROCESSOR_INTEL_486: return L"Intel 486";
    case PROCESSOR_INTEL_PENTIUM: return L"Intel Pentium";
    // The constant's value is 4000, so the number itself completes the name: "Mips R4000".
    case PROCESSOR_MIPS_R4000: return L"Mips R" + std::to_wstring(type);
    case PROCESSOR_ALPHA_21064: return L"Alpha 21064";
    // Types without a name here show as their number; a 64-bit x86 processor gives "8664".
    default: return std::to_wstring(type);
  }
}

SystemFacts ReadSystemFacts() {
  SystemFacts facts;
  facts.platform = PlatformName();

  SYSTEM_INFO system{};
  // Unlike GetSystemInfo, this describes the real machine even to a 32-bit program running on
  // 64-bit Windows.
  GetNativeSystemInfo(&system);
  facts.processorType = ProcessorTypeName(system.dwProcessorType);
  facts.processorName = Trimmed(ReadMachineString(kProcessorKey, L"ProcessorNameString"));

  MEMORYSTATUSEX memory{};
  // Must be set before the call, which otherwise fails and leaves both memory facts at 0.
  memory.dwLength = sizeof memory;
  if (GlobalMemoryStatusEx(&memory)) {
    // Whole megabytes, rounded down.
    facts.memoryMB = memory.ullTotalPhys / (1024 * 1024);
    facts.memoryLoad = memory.dwMemoryLoad;
  }

  facts.logonUserName = LogonUserName();
  facts.organization = ReadMachineString(kCurrentVersionKey, L"RegisteredOrganization");
  facts.owner = ReadMachineString(kCurrentVersionKey, L"RegisteredOwner");
  facts.productId = ReadMachineString(kCurrentVersionKey, L"ProductId");
  facts.defaultLanguage = DefaultLanguageName();
  facts.timeZone = TimeZoneName();
  // SM_CXSCREEN and SM_CYSCREEN measure the primary monitor only, not the whole desktop.
  facts.screenWidth = GetSystemMetrics(SM_CXSCREEN);
  facts.screenHeight = GetSystemMetrics(SM_CYSCREEN);
  return facts;
}
