/*
 * Checks how SafeFileName makes a usable file name: forbidden characters become underscores,
 * device names gain one in front, and a text with nothing left becomes "user".
 */
#include "IniName.h"

#include <gtest/gtest.h>

TEST(SafeFileName, KeepsNamesValidOnEveryFileSystem) {
  const struct {
    const wchar_t* in;
    const wchar_t* out;
  } cases[] = {
      {L"alice", L"alice"},
      {L"山田 太郎", L"山田 太郎"},
      {L"a\\b/c:d*e?f\"g<h>i|j", L"a_b_c_d_e_f_g_h_i_j"},
      {L"name. . ", L"name"},
      {L"CON", L"_CON"},
      {L"com1.x", L"_com1.x"},
      {L"", L"user"},
      {L"...", L"user"},
      {L"Ωmega", L"Ωmega"},       // Greek is in code page 932
      {L"café", L"caf_"},         // é is not
      {L"tab\there", L"tab_here"},
  };
  for (const auto& c : cases) EXPECT_EQ(SafeFileName(c.in), c.out) << c.in;
  // Long names are cut: 300 characters go in, 64 come out.
  EXPECT_EQ(SafeFileName(std::wstring(300, L'x')).size(), 64u);
}
