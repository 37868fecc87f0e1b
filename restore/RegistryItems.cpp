// The network, telephony and remote-access items: registry exports of the
// running Windows version merged back through the Registry Editor. Most of
// these keys are machine-wide: only an administrator may write them.
#include "RestoreToolForm.h"

#include "Application.h"
#include "BackupLayout.h"
#include "FileSystem.h"
#include "KarumoaCommon.h"
#include "RestorePauses.h"
#include "RegText.h"
#include "Win32Error.h"

namespace {
constexpr wchar_t kTemporaryMstcp[] = L"NewMSTCP.Reg";
}  // namespace

// An export this process may not write fails the item, and the others are
// still merged: the user's Internet settings need no administrator.
void RestoreToolForm::BTN_NetworkClick() {
  const std::wstring folder = RegistryExportFolder();
  bool permitted = true;
  const auto merge = [&](const std::wstring& path) {
    if (ImportRegFile(path) == MergeResult::NotPermitted) permitted = false;
  };
  merge(folder + ExportName::kInternetSettings);
  if (!ImportMatchingRegFiles(ExportName::kNetTrans)) permitted = false;

  // Only the first key of the MSTCP export is merged.
  StringList mstcp;
  if (const auto bytes = ReadFileContents(folder + ExportName::kMstcp)) mstcp = DecodeRegText(*bytes);
  CutToFirstKey(mstcp);
  const std::wstring temporary = GetDataFolder() + kTemporaryMstcp;
  if (!mstcp.empty()) {
    try {
      ReplaceFileContents(temporary, EncodeRegText(mstcp));
    } catch (const Win32Error&) {
      // Not written, so nothing is merged for it; the other exports still are.
    }
  }
  Ui::Application::ProcessMessages();
  Pause(Pauses::kStepMs);
  merge(temporary);
  Ui::Application::ProcessMessages();
  Pause(Pauses::kStepMs);
  DeleteFileW(temporary.c_str());

  merge(folder + ExportName::kTcpip);
  merge(folder + ExportName::kInterfaces);
  if (permitted) SetResult(L"ネットワークを登録しました。", false);
  else SetResult(L"ネットワークの登録に失敗しました。", true);
}

void RestoreToolForm::BTN_TelephonyClick() {
  if (ImportMatchingRegFiles(ExportName::kTelephonyLocations)) SetResult(L"電話とモデムの設定を登録しました。", false);
  else SetResult(L"電話とモデムの設定の登録に失敗しました。", true);
}

void RestoreToolForm::BTN_RemoteAccessClick() {
  const std::wstring path = RegistryExportFolder() + ExportName::kRemoteAccess;
  if (!FileExists(path)) return SetResult(L"リモートアクセスのバックアップがありません。", false);
  const MergeResult merge = ImportRegFile(path);
  if (merge == MergeResult::Merged) SetResult(L"リモートアクセスを登録しました。", false);
  else SetFailure(L"リモートアクセスの登録に失敗しました。", merge);
}
