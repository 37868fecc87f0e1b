/*
 * Runs a table of registered command texts through RegisteredProgramFile and compares each
 * resulting path, with a fixed lookup supplying the variables so that the results don't depend on
 * the machine's environment.
 */
#include "settings/RegisteredProgram.h"

#include <gtest/gtest.h>

#include <map>

namespace {

std::wstring Lookup(std::wstring_view name) {
  // The transparent std::less<> lets find take the string_view without building a std::wstring
  // first.
  static const std::map<std::wstring, std::wstring, std::less<>> values = {
      {L"ProgramFiles", L"C:\\Program Files"}, {L"SystemRoot", L"C:\\Windows"}, {L"Odd", L"50%off"}};
  const auto found = values.find(name);
  // An unknown name yields an empty string, which the "%Missing%" case relies on.
  return found == values.end() ? std::wstring() : found->second;
}

struct ExpandCase {
  std::wstring registered;
  std::wstring file;
};

class RegisteredProgramTest : public testing::TestWithParam<ExpandCase> {};

TEST_P(RegisteredProgramTest, ExpandsVariablesAndDropsQuotes) {
  EXPECT_EQ(RegisteredProgramFile(GetParam().registered, Lookup), GetParam().file);
}

// In the last "%" case, a second expansion would read "%off50%" inside "50%off50%off" as an
// undefined name and leave "50off".
INSTANTIATE_TEST_SUITE_P(
    Paths, RegisteredProgramTest,
    testing::Values(
        ExpandCase{L"\"C:\\Program Files\\Internet Explorer\\iexplore.exe\"",
                   L"C:\\Program Files\\Internet Explorer\\iexplore.exe"},
        ExpandCase{L"\"%ProgramFiles%\\Outlook Express\\msimn.exe\"", L"C:\\Program Files\\Outlook Express\\msimn.exe"},
        // Every occurrence, several names.
        ExpandCase{L"%SystemRoot%;%ProgramFiles%;%SystemRoot%", L"C:\\Windows;C:\\Program Files;C:\\Windows"},
        // Undefined names expand to nothing.
        ExpandCase{L"%Missing%\\a.exe", L"\\a.exe"},
        // A "%" without partner leaves the whole text unexpanded (quotes still go).
        ExpandCase{L"\"%SystemRoot%\\100%.exe\"", L"%SystemRoot%\\100%.exe"},
        // A value holding "%" is not expanded again.
        ExpandCase{L"%Odd%%Odd%", L"50%off50%off"}, ExpandCase{L"", L""}));

}  // namespace
