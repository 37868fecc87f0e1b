/*
 * Packs the caller's paths into the zero-separated form the shell expects, runs one
 * SHFileOperationW call and reduces its outcome to a bool. The owner, title and flags set
 * beforehand stay in the object and apply to each later Execute.
 */
#include "ShfOperation.h"

namespace {

// The shell takes lists of paths as zero-separated texts ending in two zeros.
std::wstring PathList(const std::vector<std::wstring>& paths) {
  std::wstring list;
  for (const std::wstring& path : paths) {
    list += path;
    list += L'\0';
  }
  // Ends the whole list: {"a", "b"} becomes a, 0, b, 0, 0.
  list += L'\0';
  return list;
}

}  // namespace

bool ShfOperation::Execute(Operation operation, const std::vector<std::wstring>& sources,
                           std::wstring_view destination) {
  // Both lists must outlive the shell call, since op holds bare pointers into them.
  const std::wstring from = PathList(sources);
  const std::wstring to = PathList({std::wstring(destination)});
  SHFILEOPSTRUCTW op{};
  op.hwnd = owner_;
  op.wFunc = static_cast<UINT>(operation);
  op.pFrom = from.c_str();
  op.pTo = operation == Operation::Delete ? nullptr : to.c_str();
  op.fFlags = flags_;
  if (!title_.empty()) {
    op.fFlags |= FOF_SIMPLEPROGRESS;
    op.lpszProgressTitle = title_.c_str();
  }
  lastResult_ = SHFileOperationW(&op);
  // The shell can return 0 although the user cancelled part of the work, so the abort flag counts
  // too.
  return lastResult_ == 0 && !op.fAnyOperationsAborted;
}
