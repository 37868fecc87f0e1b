/*
 * Looks up the rows of the two tables by linear search, where the first match wins, so the order
 * of the rows decides between kinds that share a code.
 */
#include "ProtectedKinds.h"

#include <stdexcept>

#include "Text.h"

const ProtectedKindInfo& InfoOf(ProtectedKind kind) {
  for (const ProtectedKindInfo& info : kProtectedKinds)
    if (info.kind == kind) return info;
  // Reached only by a value outside the enumeration, as each enumerator has its row.
  throw std::invalid_argument("no such protected kind");
}

std::optional<ProtectedKind> KindOfBackupCode(std::wstring_view code) {
  // Without the test for an empty code, L"" would select Network, the first row that has none.
  for (const ProtectedKindInfo& info : kProtectedKinds)
    if (!code.empty() && info.backupCode == code) return info.kind;
  return std::nullopt;
}

std::wstring RestoreArgument(ProtectedKind kind) { return std::to_wstring(InfoOf(kind).restoreItem); }

std::optional<ProtectedKind> KindOfRestoreArgument(std::wstring_view argument) {
  for (const ProtectedKindInfo& info : kProtectedKinds)
    if (argument == std::to_wstring(info.restoreItem)) return info.kind;
  return std::nullopt;
}

std::optional<ProtectedKind> KindOfRegistryItem(std::wstring_view name) {
  for (const RegistryItem& item : kRegistryItems)
    if (SameText(item.name, name)) return item.kind;
  return std::nullopt;
}

std::optional<ProtectedKind> ProtectedKindOfEntry(SpoolKind kind, std::wstring_view subject) {
  // Several rows share the Registry letter; the loop below would answer Accounts for all of them.
  if (kind == SpoolKind::Registry) return KindOfRegistryItem(subject);
  for (const ProtectedKindInfo& info : kProtectedKinds)
    if (info.spoolKind == kind) return info.kind;
  return std::nullopt;
}
