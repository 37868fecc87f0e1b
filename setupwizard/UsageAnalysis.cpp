/*
 * Turns the wizard's answers and measured sizes into decisions. The answers pick the item rows and
 * the checked folder nodes become folder rows. The measured rows are then summed, and Recommend
 * compares the sums with the room to choose the next page. Captions link the steps, since
 * essential rows are recognized by their text. Nothing is kept between calls; only Recommend
 * changes what it is given, namely the answers and the mail choice.
 */
#include "UsageAnalysis.h"

#include <algorithm>
#include <cwctype>

#include "DRTVMakeup.h"
#include "Text.h"

namespace {

struct ItemRule {
  UsageItem item;
  bool (*selected)(const WizardAnswers&);
};

// The order here is the order of the rows. An answer of 0 selects its item; messages also count
// with 1, the value Recommend sets after narrowing.
const ItemRule kItemRules[] = {
    {{L"アドレス帳", L"アドレス帳容量の算出", Measure::AddressBook}, [](const WizardAnswers& a) { return a.addressBook == 0; }},
    {{L"アカウント", L"OutlookExpressのアカウント", Measure::Fixed}, [](const WizardAnswers& a) { return a.account == 0; }},
    {{L"ルール", L"OutlookExpressのルール", Measure::Fixed}, [](const WizardAnswers& a) { return a.rules == 0; }},
    {{L"OEのメッセージ", L"OutlookExpressのメッセージ", Measure::Messages},
     [](const WizardAnswers& a) { return a.message == 0 || a.message == 1; }},
    {{L"IEのお気に入り", L"IEのお気に入り容量の算出", Measure::Favorites}, [](const WizardAnswers& a) { return a.favorites == 0; }},
    {{L"IEの履歴", L"IEの履歴容量の算出", Measure::History}, [](const WizardAnswers& a) { return a.history == 0; }},
    {{L"IEのクッキー", L"IEのクッキー容量の算出", Measure::Cookies}, [](const WizardAnswers& a) { return a.cookie == 0; }},
    {{L"インターネットの設定", L"インターネットの設定", Measure::Fixed}, [](const WizardAnswers&) { return true; }},
    {{L"テレフォニィの設定", L"テレフォニィの設定", Measure::Fixed}, [](const WizardAnswers&) { return true; }},
};

// These must match captions in kItemRules: a caption changed in one place only would drop its size
// from EssentialSize without an error.
const wchar_t* const kEssentialItems[] = {L"インターネットの設定", L"テレフォニィの設定", L"アカウント",
                                          L"アドレス帳",           L"IEのお気に入り",     L"ルール"};

long long Sum(const std::vector<UsageRow>& rows) {
  long long total = 0;
  for (const UsageRow& row : rows) total += row.size;
  return total;
}

}  // namespace

std::vector<UsageItem> UsageItemsFor(const WizardAnswers& answers) {
  std::vector<UsageItem> items;
  for (const ItemRule& rule : kItemRules)
    if (rule.selected(answers)) items.push_back(rule.item);
  return items;
}

long long UsageRows::SelectedSize() const { return Sum(items) + Sum(folders); }

long long UsageRows::FolderSize() const { return Sum(folders); }

long long UsageRows::EssentialSize() const {
  long long total = 0;
  for (const UsageRow& row : items)
    if (IsEssentialItem(row.caption)) total += row.size;
  return total;
}

bool IsEssentialItem(std::wstring_view caption) {
  return std::any_of(std::begin(kEssentialItems), std::end(kEssentialItems),
                     [&](const wchar_t* essential) { return SameText(caption, essential); });
}

// A checked folder below a checked one is inside it, so only the top-most
// checked folders can make rows: a walk that builds each path from its
// parent's, instead of a path (and a look-up of My Documents) for every
// checked folder of a large My Documents.
std::vector<std::wstring> FolderRowPaths(const CheckTreeModel& folderTree) {
  StringList topChecked;
  CollectTopCheckedPaths(folderTree, FolderTreeRoot(folderTree), topChecked);
  std::vector<std::wstring> paths;
  for (std::wstring& path : topChecked) {
    const bool inside = std::any_of(paths.begin(), paths.end(),
                                    [&](const std::wstring& listed) { return path.find(listed) != std::wstring::npos; });
    if (!inside) paths.push_back(std::move(path));
  }
  return paths;
}

int DriveNumberOf(std::wstring_view destination) {
  if (destination.empty()) return 0;
  const wchar_t letter = static_cast<wchar_t>(std::towupper(destination[0]));
  return letter >= L'A' && letter <= L'Z' ? letter - L'A' + 1 : 0;
}

std::optional<long long> RoomOnDestination(long long allowance, long long used, long long existing) {
  const long long room = allowance - used + existing;
  if (room > 0) return room;
  return std::nullopt;
}

// Dividing first keeps the product from overflowing and rounds the margin down: 1099 gives 1099 -
// 10 * 20 = 899, and a room below 100 keeps no margin.
long long RoomForSelection(long long room, bool keepVersions) {
  return keepVersions ? room - room / 100 * kVersionMarginPercent : room;
}

int Recommend(const RecommendFigures& figures, WizardState& state, MailSelection& mail) {
  WizardAnswers& answers = state.answers;
  if (figures.selected < figures.possible) return Page::W11;

  const long long room = figures.possible - figures.essential;
  long long mailSize = mail.CheckedSize();
  // History and cookies are in selected but not in this sum. With possible 1000, essential 200,
  // mail 300, folders 400 and cookies 150, selected is 1050, yet 700 < 800 still leads to W11.
  if (mailSize + figures.folders < room) return Page::W11;

  if (answers.message == 0 && !state.importantMode) {
    mail.NarrowToInboxAndSent();
    answers.message = 1;
    mailSize = mail.CheckedSize();
  }

  const long long half = room / 2;  // truncates toward zero, as the figures are signed
  const long long smaller = std::min(mailSize, figures.folders);
  const bool mailIsSmaller = mailSize < figures.folders;
  // For room 100, half is 50. Mail 30 and folders 90 reduce the folders, the larger; mail 60 and
  // folders 70 reduce the mail, the smaller.
  const bool reduceMail = smaller < half ? !mailIsSmaller : mailIsSmaller;
  if (reduceMail) {
    answers.message = 1;
    return Page::W9;
  }
  answers.myDoc = 1;
  return Page::W7;
}
