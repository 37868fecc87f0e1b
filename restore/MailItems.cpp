// The mail items: accounts and rules merged from their registry exports, the
// address book and the messages brought in through the mail program's own
// import dialogs.
#include "RestoreToolForm.h"

#include <algorithm>

#include "Application.h"
#include "FileSystem.h"
#include "KarumoaCommon.h"
#include "LookupNames.h"
#include "MailProgram.h"
#include "PathText.h"
#include "RestorePauses.h"
#include "RegText.h"
#include "RestoreSources.h"
#include "SupportLib.h"
#include "WindowAutomation.h"
#include "Win32Error.h"

namespace {

constexpr wchar_t kTemporaryRules[] = L"NewRules.Reg";
constexpr wchar_t kCannotStart[] = L"Outlook Expressを起動できませんでした。";
constexpr wchar_t kAddressBookDialog[] = L"インポートするアドレス帳ファイルの選択";
constexpr wchar_t kImportDone[] = L"インポートは完了しました。";
constexpr wchar_t kWizard[] = L"Outlook Express インポート";
constexpr wchar_t kNext[] = L"次へ(&N) >";
constexpr wchar_t kFinish[] = L"完了";
constexpr const wchar_t* kStoreDialogs[] = {L"Outlook Express 6 からインポート", L"Outlook Express 5 からインポート"};
constexpr const wchar_t* kStoreChoices[] = {L"Outlook Express 6 ストア ディレクトリからメールをインポートする(&D)",
                                            L"Outlook Express 5 ストア ディレクトリからメールをインポートする(&D)"};
constexpr int kMailProgramEntry = 6;  // the mail program's own store in the wizard's list

// A field of another program asked for its text (GetWindowText would only
// give another process's caption); room for the expected text and one more
// character, so a longer text never reads as equal.
bool HoldsText(HWND field, const std::wstring& text) {
  std::wstring buffer(text.size() + 2, L'\0');
  const auto length = SendWithLimit(field, WM_GETTEXT, buffer.size(), reinterpret_cast<LPARAM>(buffer.data()));
  if (!length || *length < 0) return false;
  buffer.resize(std::min<size_t>(static_cast<size_t>(*length), buffer.size()));
  return buffer == text;
}

void SetText(HWND field, const std::wstring& text) {
  SendWithLimit(field, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

// The list box's selection; -1 for none and for a list that does not answer.
LRESULT Selection(HWND list) { return SendWithLimit(list, LB_GETCURSEL, 0, 0).value_or(-1); }

// Sets a field's text and reads it back until it holds the text.
void FillField(MailProgram& mail, HWND field, const std::wstring& text) {
  SetText(field, text);
  MailProgram::ProcessMessages();
  mail.Step();
  mail.WaitUntil([&] {
    if (HoldsText(field, text)) return true;
    SetText(field, text);
    return false;
  });
}

}  // namespace

void RestoreToolForm::BTN_AccountClick() {
  const std::wstring path = RegistryExportFolder() + ExportName::kAccounts;
  if (!FileExists(path)) return SetResult(L"アカウントのバックアップがありません。", false);
  const MergeResult merge = ImportRegFile(path);
  if (merge != MergeResult::Merged) return SetFailure(L"アカウントの登録に失敗しました。(1)", merge);
  if (Support::RegExists(Lookup::kAssociatedIdentity)) Support::DelRegItem(Lookup::kAssociatedIdentity);
  SetResult(L"アカウントを登録しました。", false);
}

void RestoreToolForm::BTN_RuleClick() {
  const std::wstring identity = Support::GetRegFolder(Lookup::kMailIdentity);
  const std::wstring path = RegistryExportFolder() + ExportName::kRules;
  if (!FileExists(path)) return SetResult(L"ルールのバックアップがありません。", false);
  StringList lines;
  if (const auto bytes = ReadFileContents(path)) lines = DecodeRegText(*bytes);
  // The rules live below the mail identity, which a new installation gives anew.
  ReplaceInLines(lines, FindStoredIdentity(lines), identity);
  const std::wstring temporary = GetDataFolder() + kTemporaryRules;
  MergeResult merge = MergeResult::NotOpened;
  try {
    ReplaceFileContents(temporary, EncodeRegText(lines));
    Ui::Application::ProcessMessages();
    Pause(Pauses::kStepMs);
    merge = ImportRegFile(temporary);
  } catch (const Win32Error&) {
    // Not written: nothing can be merged.
  }
  DeleteFileW(temporary.c_str());
  if (merge == MergeResult::Merged) SetResult(L"ルールを登録しました。", false);
  else SetFailure(L"ルールの登録に失敗しました。", merge);
}

void RestoreToolForm::BTN_AddressBookClick() {
  const std::wstring backup =
      RestoreSource::AddressBook(userFolder_, ExtractFileName(Support::GetRegFolder(Lookup::kAddressBook)));
  if (!FileExists(backup)) return SetResult(L"アドレス帳のバックアップがありません。", false);
  MailProgram mail(hwnd_, limits_);
  if (!mail.Start()) return SetResult(kCannotStart, true);
  try {
    const auto dialog = [&] { return mail.FindTop(nullptr, kAddressBookDialog); };
    mail.OpenImportDialog('A', dialog);
    MailProgram::ProcessMessages();
    mail.Step();
    const HWND combo = mail.WaitFor([&] { return FindChild(dialog(), L"ComboBoxEx32", nullptr); });
    FillField(mail, combo, backup);
    const HWND open = mail.WaitFor([&] { return FindChild(dialog(), L"Button", L"開く(&O)"); });
    mail.Step();
    MailProgram::ProcessMessages();
    ClickPosted(open);
    MailProgram::ProcessMessages();
    // The import runs until the mail program says it is done.
    const HWND done = mail.WaitForImportEnd([&] { return mail.FindBoxHolding(L"Static", kImportDone); });
    MailProgram::ProcessMessages();
    const HWND ok = mail.WaitFor([&] { return FindChild(done, L"Button", L"OK"); });
    ClickPosted(ok);
  } catch (const MailProgramGaveUp&) {
    return MailProgramTimedOut(mail, L"アドレス帳の登録に失敗しました。");
  }
  SetResult(L"アドレス帳を登録しました。", false);
}

void RestoreToolForm::BTN_OEMsgClick() {
  const std::wstring store = RestoreSource::MailStore(userFolder_);
  if (!DirectoryExists(store)) return SetResult(L"メッセージのバックアップがありません。", false);
  MailProgram mail(hwnd_, limits_);
  if (!mail.Start()) return SetResult(kCannotStart, true);
  mail.Step();
  mail.Step();
  try {
    const auto wizard = [&] { return mail.FindTop(L"#32770", kWizard); };
    const auto page = [&] { return FindChild(wizard(), L"#32770", kWizard); };
    const auto next = [&] { return FindChild(wizard(), L"Button", kNext); };
    const auto storeDialog = [&] {
      for (const wchar_t* title : kStoreDialogs)
        if (const HWND dialog = mail.FindTop(L"#32770", title)) return dialog;
      return static_cast<HWND>(nullptr);
    };

    mail.OpenImportDialog('E', wizard);
    MailProgram::ProcessMessages();
    mail.Step();
    const HWND list = mail.WaitFor([&] { return FindChild(page(), L"ListBox", nullptr); });
    MailProgram::ProcessMessages();
    mail.Step();
    mail.WaitUntil([&] { return Selection(list) >= 0; });
    mail.WaitUntil([&] {
      SendWithLimit(list, LB_SETCURSEL, kMailProgramEntry, 0);
      return Selection(list) == kMailProgramEntry;
    });
    HWND button = mail.WaitFor(next);
    MailProgram::ProcessMessages();
    mail.Step();
    ClickPosted(button);
    MailProgram::ProcessMessages();

    mail.WaitFor(storeDialog);
    MailProgram::ProcessMessages();
    mail.Step();
    const HWND choice = mail.WaitFor([&] {
      for (const wchar_t* caption : kStoreChoices)
        if (const HWND found = FindChild(storeDialog(), L"Button", caption)) return found;
      return static_cast<HWND>(nullptr);
    });
    MailProgram::ProcessMessages();
    mail.Step();
    SendWithLimit(choice, BM_SETCHECK, BST_CHECKED, 0);
    MailProgram::ProcessMessages();
    mail.Step();
    ClickSent(choice);
    MailProgram::ProcessMessages();
    mail.Step();
    const HWND ok = mail.WaitFor([&] { return FindChild(storeDialog(), L"Button", L"OK"); });
    mail.Step();
    MailProgram::ProcessMessages();
    ClickPosted(ok);

    const HWND edit = mail.WaitFor([&] { return FindChild(page(), L"Edit", nullptr); });
    FillField(mail, edit, store);
    button = mail.WaitFor(next);
    // The mail program answered the field just now; enabling sends it one more message.
    if (!IsWindowEnabled(button)) EnableWindow(button, TRUE);
    mail.Step();
    MailProgram::ProcessMessages();
    ClickSent(button);
    button = mail.WaitFor(next);
    mail.Step();
    MailProgram::ProcessMessages();
    ClickSent(button);
    // The import runs until the wizard offers to finish.
    button = mail.WaitForImportEnd([&] { return FindChild(wizard(), L"Button", kFinish); });
    mail.Step();
    MailProgram::ProcessMessages();
    ClickPosted(button);
  } catch (const MailProgramGaveUp&) {
    return MailProgramTimedOut(mail, L"メッセージの登録に失敗しました。");
  }
  SetResult(L"メッセージを登録しました。", false);
}
