/*
 * Checks reading and expanding environment variables against values the tests set in their own
 * process. A fixture deletes those variables after each test, so none carries over into the next.
 */
#include "Environment.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <string>

namespace {

class Environment : public testing::Test {
 protected:
  void TearDown() override {
    // A null value deletes the variable; an empty string would not say so as plainly.
    for (const wchar_t* name : {L"KARUMOA_ENV_TEST", L"KARUMOA_ENV_LONG"}) SetEnvironmentVariableW(name, nullptr);
  }
};

}  // namespace

TEST_F(Environment, ValuesOfAnyLengthAreReadWhole) {
  const std::wstring longValue = L"C:\\表\\" + std::wstring(3000, L'x');
  ASSERT_TRUE(SetEnvironmentVariableW(L"KARUMOA_ENV_LONG", longValue.c_str()));
  EXPECT_EQ(EnvironmentValue(L"KARUMOA_ENV_LONG"), longValue);
  ASSERT_TRUE(SetEnvironmentVariableW(L"KARUMOA_ENV_TEST", L"ソ"));
  EXPECT_EQ(EnvironmentValue(L"karumoa_env_test"), L"ソ");  // names compare without case
  EXPECT_EQ(EnvironmentValue(L"KARUMOA_ENV_MISSING"), L"");
  EXPECT_EQ(EnvironmentValue(L""), L"");
}

TEST_F(Environment, ExpansionAsTheSystemDoesIt) {
  // The 36 characters of the doubled reference expand to 4000, so a result buffer sized from the
  // input would be far too small.
  const std::wstring longValue(2000, L'y');
  ASSERT_TRUE(SetEnvironmentVariableW(L"KARUMOA_ENV_TEST", L"C:\\メール"));
  ASSERT_TRUE(SetEnvironmentVariableW(L"KARUMOA_ENV_LONG", longValue.c_str()));
  EXPECT_EQ(ExpandEnvironment(L"%KARUMOA_ENV_TEST%\\Store"), L"C:\\メール\\Store");
  EXPECT_EQ(ExpandEnvironment(L"%KARUMOA_ENV_LONG%%KARUMOA_ENV_LONG%"), longValue + longValue);
  EXPECT_EQ(ExpandEnvironment(L"%KARUMOA_ENV_MISSING%\\a"), L"%KARUMOA_ENV_MISSING%\\a");  // left as it is
  EXPECT_EQ(ExpandEnvironment(L""), L"");
}
