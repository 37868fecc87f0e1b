#pragma once
// An operating-system failure carried as an exception, with its error code.
#include <stdexcept>
#include <string>

class Win32Error : public std::runtime_error {
 public:
  Win32Error(const std::string& what, unsigned long code);
  unsigned long Code() const { return code_; }

 private:
  unsigned long code_;
};

// Throws Win32Error with GetLastError() and the given context.
[[noreturn]] void ThrowLastError(const std::string& what);
