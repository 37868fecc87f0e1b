#include "RestoreChoice.h"

#include "ProgramNames.h"
#include "Text.h"

const std::array<RestoreBox, kRestoreBoxCount> kRestoreBoxes = {{
    {RestoreItem::Accounts, L"アカウントの復元", RestoreGroup::Mail},
    {RestoreItem::Rules, L"ルールの復元", RestoreGroup::Mail},
    {RestoreItem::AddressBook, L"アドレス帳のインポート", RestoreGroup::Mail},
    {RestoreItem::Messages, L"メッセージのインポート", RestoreGroup::Mail},
    {RestoreItem::Network, L"ネットワークの設定復元", RestoreGroup::Network},
    {RestoreItem::Telephony, L"テレフォニーの設定復元", RestoreGroup::Network},
    {RestoreItem::Favorites, L"お気に入りの復元", RestoreGroup::Browser},
    {RestoreItem::History, L"履歴の復元", RestoreGroup::Browser},
    {RestoreItem::MyDoc, L"マイドキュメントの復元", RestoreGroup::FoldersAndFiles},
    {RestoreItem::DriveFolders, L"指定フォルダの復元", RestoreGroup::FoldersAndFiles},
    {RestoreItem::RemoteAccess, L"リモートアクセスの設定復元", RestoreGroup::Network},
    {RestoreItem::Files, L"指定ファイルの復元", RestoreGroup::FoldersAndFiles},
    {RestoreItem::Cookies, L"クッキーの復元", RestoreGroup::Browser},
    {RestoreItem::UserDic, L"ユーザー辞書の復元", RestoreGroup::FoldersAndFiles},
}};

const std::array<RestoreItem, kRestoreBoxCount> kRunOrder = {
    RestoreItem::Accounts,  RestoreItem::Rules,     RestoreItem::Messages, RestoreItem::AddressBook,
    RestoreItem::Telephony, RestoreItem::RemoteAccess, RestoreItem::Network, RestoreItem::Favorites,
    RestoreItem::History,   RestoreItem::Cookies,   RestoreItem::MyDoc,    RestoreItem::DriveFolders,
    RestoreItem::Files,     RestoreItem::UserDic,
};

int FixedPosition(RestoreItem item) {
  for (int i = 0; i < kRestoreBoxCount; ++i)
    if (kRestoreBoxes[i].item == item) return i;
  return -1;
}

const RestoreBox& BoxOf(RestoreItem item) { return kRestoreBoxes[FixedPosition(item)]; }

bool IsMainArgument(std::wstring_view argument) { return SameText(argument, kMainArgument); }

void ApplyMainRule(std::array<bool, kRestoreBoxCount>& tickedByPosition) {
  for (int i = 0; i < kRestoreBoxCount; ++i)
    if (i != kMainKeepsFirst && i != kMainKeepsSecond) tickedByPosition[i] = false;
}

Presence PresenceOf(RestoreItem item, std::wstring_view userFolder, const PresenceFacts& facts) {
  using namespace RestoreSource;
  const std::wstring registry = RegistryExports(userFolder, facts.osVersionKey);
  switch (item) {
    case RestoreItem::Accounts: return {PresenceKind::File, registry + kAccountsExport};
    case RestoreItem::Rules: return {PresenceKind::File, registry + kRulesExport};
    case RestoreItem::AddressBook:
      if (facts.addressBookFile.empty()) return {PresenceKind::Never, L""};
      return {PresenceKind::File, AddressBook(userFolder, facts.addressBookFile)};
    case RestoreItem::Messages: return {PresenceKind::Folder, MailStore(userFolder)};
    case RestoreItem::Favorites: return {PresenceKind::Folder, Favorites(userFolder)};
    case RestoreItem::History: return {PresenceKind::Folder, History(userFolder)};
    case RestoreItem::MyDoc: return {PresenceKind::Folder, MyDoc(userFolder)};
    case RestoreItem::DriveFolders: return {PresenceKind::DriveFolders, DriveFolders(userFolder)};
    case RestoreItem::Files: return {PresenceKind::Folder, Files(userFolder)};
    case RestoreItem::Cookies: return {PresenceKind::Folder, Cookies(userFolder)};
    case RestoreItem::UserDic:
      if (!facts.standardIme || facts.imeName.empty() || facts.userDicFile.empty()) return {PresenceKind::Never, L""};
      return {PresenceKind::File, UserDic(userFolder, facts.imeName, facts.userDicFile)};
    case RestoreItem::Network:
    case RestoreItem::Telephony:
    case RestoreItem::RemoteAccess:
      break;
  }
  return {PresenceKind::Never, L""};
}

bool WindowsVersionDiffers(std::wstring_view backupVersion, std::wstring_view runningVersion) {
  return !backupVersion.empty() && backupVersion != runningVersion;
}
