// The network, telephony and remote-access items: registry exports of the
// running Windows version merged back through the Registry Editor.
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

void RestoreToolForm::BTN_NetworkClick() {
  const std::wstring folder = RegistryExportFolder();
  ImportRegFile(folder + ExportName::kInternetSettings);
  ImportMatchingRegFiles(ExportName::kNetTrans);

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
  ImportRegFile(temporary);
  Ui::Application::ProcessMessages();
  Pause(Pauses::kStepMs);
  DeleteFileW(temporary.c_str());

  ImportRegFile(folder + ExportName::kTcpip);
  ImportRegFile(folder + ExportName::kInterfaces);
  SetResult(L"ネットワークを登録しました。", false);
}

void RestoreToolForm::BTN_TelephonyClick() {
  ImportMatchingRegFiles(ExportName::kTelephonyLocations);
  SetResult(L"電話とモデムの設定を登録しました。", false);
}

void RestoreToolForm::BTN_RemoteAccessClick() {
  const std::wstring path = RegistryExportFolder() + ExportName::kRemoteAccess;
  if (!FileExists(path)) return SetResult(L"リモートアクセスのバックアップがありません。", false);
  const MergeResult merge = ImportRegFile(path);
  if (merge == MergeResult::Merged) SetResult(L"リモートアクセスを登録しました。", false);
  else SetFailure(L"リモートアクセスの登録に失敗しました。", merge);
}
