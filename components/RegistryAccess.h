#pragma once
// The registry writes a program makes where it may lack the rights, behind
// one small interface. Windows refuses them for a user without the rights
// (HKEY_LOCAL_MACHINE for anyone but an elevated administrator); a test
// derives from this class to make them refuse the same way.
#include <windows.h>

#include <string_view>

class RegistryAccess {
 public:
  virtual ~RegistryAccess() = default;

  // Writes a string value into root\key, which is made first when create is
  // set. ERROR_SUCCESS, or the reason the write was refused.
  virtual LSTATUS WriteString(HKEY root, std::wstring_view key, std::wstring_view name, std::wstring_view value,
                              bool create);
  // Whether this process may set values of root\key and make keys below it;
  // for a key not there yet its nearest existing parent decides (it would be
  // made there). ERROR_SUCCESS, or the reason it may not.
  virtual LSTATUS CheckWritable(HKEY root, std::wstring_view key);
};

// The registry of this machine, as this process may write it.
RegistryAccess& SystemRegistry();
