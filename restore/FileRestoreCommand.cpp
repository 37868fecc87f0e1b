/*
 * Turns the arguments of a restore command into a request, or into a text that says what is wrong
 * with them, without touching a file. ParseFileRestore walks the switches in pairs of name and
 * value and leaves the time to ParseLocalTime. That function and FormatLocalTime only swap
 * separators around the parser and formatter of version names, so both forms share one set of
 * rules.
 */
#include "FileRestoreCommand.h"

#include "PathText.h"
#include "ProgramNames.h"
#include "Text.h"

namespace {

constexpr wchar_t kFileSwitch[] = L"/FILE";
constexpr wchar_t kAtSwitch[] = L"/AT";
constexpr wchar_t kToSwitch[] = L"/TO";

constexpr wchar_t kNoPath[] = L"/FILE の後に、元のファイルかフォルダのパスを指定してください。";
constexpr wchar_t kBadTime[] = L"/AT の日時は \"2026-12-17 13:40:05\" の形で指定してください: ";
constexpr wchar_t kNoFolder[] = L"/TO の後に、復元先のフォルダのパスを指定してください。";
constexpr wchar_t kUnknown[] = L"コマンドラインに分からない指定があります: ";
constexpr wchar_t kTwice[] = L"コマンドラインに同じ指定が二つあります: ";

// The positions of the separators in "YYYY-MM-DD HH:MM:SS" and the version name's "YYYY_MM_DD HH_MM_SS".
constexpr size_t kDateDashes[] = {4, 7};
constexpr size_t kTimeColons[] = {13, 16};

}  // namespace

bool IsFileRestoreSwitch(std::wstring_view argument) { return SameText(argument, kFileSwitch); }

bool IsBrowseSwitch(std::wstring_view argument) { return SameText(argument, kBrowseArgument); }

// Same digits as a version's time, other separators: one parser checks both.
std::optional<UtcSeconds> ParseLocalTime(std::wstring_view text) {
  // The length check also keeps the fixed positions below, up to 16, inside the text.
  if (text.size() != 19) return std::nullopt;
  std::wstring versionForm(text);
  for (size_t at : kDateDashes) {
    if (versionForm[at] != L'-') return std::nullopt;
    versionForm[at] = L'_';
  }
  for (size_t at : kTimeColons) {
    if (versionForm[at] != L':') return std::nullopt;
    versionForm[at] = L'_';
  }
  // "2026-12-17 13:40:05" arrives here as "2026_12_17 13_40_05".
  return ParseVersionTime(versionForm);
}

std::wstring FormatLocalTime(UtcSeconds time) {
  std::wstring text = FormatVersionTime(time);
  for (size_t at : kDateDashes) text[at] = L'-';
  for (size_t at : kTimeColons) text[at] = L':';
  return text;
}

std::optional<FileRestoreRequest> ParseFileRestore(const std::vector<std::wstring>& arguments, std::wstring& problem) {
  const auto fail = [&](std::wstring text) -> std::optional<FileRestoreRequest> {
    problem = std::move(text);
    return std::nullopt;
  };
  // A value that starts with "/" is the next switch: its value is missing.
  const auto valueAt = [&](size_t i) {
    // Only a slash at the very start marks a switch; one further on is part of the value.
    return i < arguments.size() && arguments[i].rfind(L'/', 0) != 0 ? Trim(arguments[i]) : std::wstring();
  };
  if (arguments.empty() || !IsFileRestoreSwitch(arguments[0]) || valueAt(1).empty()) return fail(kNoPath);
  FileRestoreRequest request{valueAt(1), std::nullopt, L""};
  bool atSeen = false, toSeen = false;
  // In "/FILE C:\a /AT /TO D:\b" the value of /AT comes out empty, because "/TO" follows, and the
  // command is refused as a bad time before the pairs can slip.
  for (size_t i = 2; i < arguments.size(); i += 2) {
    const std::wstring& name = arguments[i];
    const std::wstring value = valueAt(i + 1);
    if (SameText(name, kAtSwitch)) {
      if (atSeen) return fail(kTwice + name);
      atSeen = true;
      request.localTime = ParseLocalTime(value);
      if (!request.localTime) return fail(kBadTime + value);
    } else if (SameText(name, kToSwitch)) {
      if (toSeen) return fail(kTwice + name);
      toSeen = true;
      if (value.empty()) return fail(kNoFolder);
      request.toFolder = value;
    } else {
      return fail(kUnknown + name);
    }
  }
  // The problem text is left as it was on success, so callers go by the result.
  return request;
}
