/*
 * Holds the tables and rules that decide which boxes start ticked and in what order items run.
 * PresenceOf only names the place to look at; the caller tests the disk and then applies the main
 * rule to the ticks.
 */
#include "RestoreChoice.h"

#include "ProgramNames.h"
#include "Text.h"

// A row's index is the position FixedPosition returns, so moving a row also moves what
// ApplyMainRule keeps: MyDocuments must stay at 8 and DriveFolders at 9.
const std::array<RestoreBox, kRestoreBoxCount> kRestoreBoxes = {{
    {ProtectedKind::Accounts, L"アカウントの復元", RestoreGroup::Mail},
    {ProtectedKind::Rules, L"ルールの復元", RestoreGroup::Mail},
    {ProtectedKind::AddressBook, L"アドレス帳のインポート", RestoreGroup::Mail},
    {ProtectedKind::MailStore, L"メッセージのインポート", RestoreGroup::Mail},
    {ProtectedKind::Network, L"ネットワークの設定復元", RestoreGroup::Network},
    {ProtectedKind::Telephony, L"テレフォニーの設定復元", RestoreGroup::Network},
    {ProtectedKind::Favorites, L"お気に入りの復元", RestoreGroup::Browser},
    {ProtectedKind::History, L"履歴の復元", RestoreGroup::Browser},
    {ProtectedKind::MyDocuments, L"マイドキュメントの復元", RestoreGroup::FoldersAndFiles},
    {ProtectedKind::DriveFolders, L"指定フォルダの復元", RestoreGroup::FoldersAndFiles},
    {ProtectedKind::RemoteAccess, L"リモートアクセスの設定復元", RestoreGroup::Network},
    {ProtectedKind::SpecifiedFiles, L"指定ファイルの復元", RestoreGroup::FoldersAndFiles},
    {ProtectedKind::Cookies, L"クッキーの復元", RestoreGroup::Browser},
    {ProtectedKind::UserDictionary, L"ユーザー辞書の復元", RestoreGroup::FoldersAndFiles},
}};

// Holds each kind once. The wizard builds its run list from this array alone, so a kind left out
// would never run, even when ticked. The order differs from the table above: MailStore has
// position 3 there but comes before AddressBook, position 2, here.
const std::array<ProtectedKind, kRestoreBoxCount> kRunOrder = {
    ProtectedKind::Accounts,  ProtectedKind::Rules,     ProtectedKind::MailStore, ProtectedKind::AddressBook,
    ProtectedKind::Telephony, ProtectedKind::RemoteAccess, ProtectedKind::Network, ProtectedKind::Favorites,
    ProtectedKind::History,   ProtectedKind::Cookies,   ProtectedKind::MyDocuments,    ProtectedKind::DriveFolders,
    ProtectedKind::SpecifiedFiles,     ProtectedKind::UserDictionary,
};

int FixedPosition(ProtectedKind item) {
  for (int i = 0; i < kRestoreBoxCount; ++i)
    if (kRestoreBoxes[i].item == item) return i;
  return -1;
}

// The item must have a row in the table, since FixedPosition gives -1 for one without.
const RestoreBox& BoxOf(ProtectedKind item) { return kRestoreBoxes[FixedPosition(item)]; }

bool IsMainArgument(std::wstring_view argument) { return SameText(argument, kMainArgument); }

// Only removes ticks: a kept box that was unticked stays so.
void ApplyMainRule(std::array<bool, kRestoreBoxCount>& tickedByPosition) {
  for (int i = 0; i < kRestoreBoxCount; ++i)
    if (i != kMainKeepsFirst && i != kMainKeepsSecond) tickedByPosition[i] = false;
}

Presence PresenceOf(ProtectedKind item, std::wstring_view userFolder, const PresenceFacts& facts) {
  using namespace RestoreSource;
  const std::wstring registry = RegistryExports(userFolder, facts.osVersionKey);
  switch (item) {
    case ProtectedKind::Accounts: return {PresenceKind::File, registry + ExportName::kAccounts};
    case ProtectedKind::Rules: return {PresenceKind::File, registry + ExportName::kRules};
    case ProtectedKind::AddressBook:
      // Without a file name there is no file to test for, so the box starts unticked.
      if (facts.addressBookFile.empty()) return {PresenceKind::Never, L""};
      return {PresenceKind::File, AddressBook(userFolder, facts.addressBookFile)};
    case ProtectedKind::MailStore: return {PresenceKind::Folder, MailStore(userFolder)};
    case ProtectedKind::Favorites: return {PresenceKind::Folder, Favorites(userFolder)};
    case ProtectedKind::History: return {PresenceKind::Folder, History(userFolder)};
    case ProtectedKind::MyDocuments: return {PresenceKind::Folder, MyDoc(userFolder)};
    case ProtectedKind::DriveFolders: return {PresenceKind::DriveFolders, DriveFolders(userFolder)};
    case ProtectedKind::SpecifiedFiles: return {PresenceKind::Folder, Files(userFolder)};
    case ProtectedKind::Cookies: return {PresenceKind::Folder, Cookies(userFolder)};
    case ProtectedKind::UserDictionary:
      if (!facts.standardIme || facts.imeName.empty() || facts.userDicFile.empty()) return {PresenceKind::Never, L""};
      return {PresenceKind::File, UserDic(userFolder, facts.imeName, facts.userDicFile)};
    // These kinds have no place to test, so their boxes start unticked and run only when the user
    // ticks them.
    case ProtectedKind::Network:
    case ProtectedKind::Telephony:
    case ProtectedKind::RemoteAccess:
      break;
  }
  return {PresenceKind::Never, L""};
}

// An empty backup version means that none is known and counts as no difference. Otherwise the
// texts are compared exactly, letter case included.
bool WindowsVersionDiffers(std::wstring_view backupVersion, std::wstring_view runningVersion) {
  return !backupVersion.empty() && backupVersion != runningVersion;
}
