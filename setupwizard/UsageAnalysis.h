#pragma once
// The usage analysis without windows and without measuring: which items are
// measured for a set of answers, which folders of the folder tree are
// measured, the figures taken from the measured rows, the room the backup
// has on its destination, and the page the figures recommend. Sizes are
// bytes in signed 64 bits; every comparison is strict.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "CheckTreeModel.h"
#include "WizardState.h"

// How an item row is measured.
enum class Measure { AddressBook, Fixed, Messages, Favorites, History, Cookies };
inline constexpr long long kFixedItemSize = 102400;

struct UsageItem {
  const wchar_t* caption;
  const wchar_t* status;  // the status line while it is measured
  Measure measure;
};

// The item rows the answers select, in their fixed order; the two settings
// rows are always there.
std::vector<UsageItem> UsageItemsFor(const WizardAnswers& answers);

struct UsageRow {
  std::wstring caption;
  long long size = 0;
};

struct UsageRows {
  std::vector<UsageRow> items;
  std::vector<UsageRow> folders;  // captions are folder paths

  long long SelectedSize() const;   // every row
  long long EssentialSize() const;  // the rows a backup cannot do without
  long long FolderSize() const;     // the folder rows
};
// Address book, accounts, rules, favorites and the two settings rows;
// history, cookies and the messages can be left out.
bool IsEssentialItem(std::wstring_view caption);

// The folders to measure: the path of every checked node of the folder tree
// in index order, unless it contains a path listed before (a folder inside
// a listed folder is counted with it; paths end in a backslash, so a
// sibling whose name merely begins the same is not).
std::vector<std::wstring> FolderRowPaths(const CheckTreeModel& folderTree);

// The drive number of the destination's first letter (A = 1 ... Z = 26), 0
// (the current drive) for any other character.
int DriveNumberOf(std::wstring_view destination);

// What the backup may occupy: the drive's allowance less what is used on it,
// plus what the existing backup occupies and may reuse; none when that is
// not above 0.
std::optional<long long> RoomOnDestination(long long allowance, long long used, long long existing);

// With previous versions kept (BackupVersions.h), this share of the room is
// left to them: the selection is planned into the rest, so the backup does
// not fill the allowance with the first replaced copies.
inline constexpr long long kVersionMarginPercent = 20;
// The room the selection is planned into.
long long RoomForSelection(long long room, bool keepVersions);

struct RecommendFigures {
  long long selected = 0;   // SelSize
  long long possible = 0;   // PossibleSize
  long long essential = 0;  // EssentialSize
  long long folders = 0;    // the folder rows
};

// The measured mail choice: its size now, and narrowing it to the inbox and
// the sent items (with their subfolders).
class MailSelection {
 public:
  virtual ~MailSelection() = default;
  virtual long long CheckedSize() = 0;
  virtual void NarrowToInboxAndSent() = 0;
};

// The page the figures lead to: W11 when the selection fits (or at least
// the essentials, the chosen mail and the folders do), else W7 to reduce My
// Documents and the folders or W9 to reduce the mail: when the smaller of the
// two fits into half of the room left after the essentials the larger one is
// reduced, otherwise the smaller one. With all messages chosen outside the
// important mode the mail is first narrowed to the inbox and the sent items.
// Sets the answers that go with the page (RG_MyDoc for W7, RG_Message for W9
// and after narrowing).
int Recommend(const RecommendFigures& figures, WizardState& state, MailSelection& mail);
