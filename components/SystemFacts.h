#pragma once
// Facts about this computer and its Windows installation, as a system
// information window shows them. Each fact that the system does not give is
// empty (or 0); nothing here throws.
#include <cstdint>
#include <string>

struct SystemFacts {
  std::wstring platform;        // "Win32s", "Windows 95" (the 95/98/Me family) or "Windows NT"
  std::wstring processorType;   // "Intel 386", "Intel 486", "Intel Pentium", "Mips R4000", "Alpha 21064" or the type number
  std::wstring processorName;   // the processor's identification string
  std::uint64_t memoryMB = 0;   // total physical memory in megabytes
  unsigned memoryLoad = 0;      // memory in use, percent
  std::wstring logonUserName;
  std::wstring organization;    // registered organization of this Windows
  std::wstring owner;           // registered owner
  std::wstring productId;       // the Windows product ID
  std::wstring defaultLanguage; // name of the system's default language
  std::wstring timeZone;        // standard name of the time zone
  int screenWidth = 0;          // pixels
  int screenHeight = 0;
};

SystemFacts ReadSystemFacts();

// The name of a processor type number of GetSystemInfo.
std::wstring ProcessorTypeName(unsigned long type);
