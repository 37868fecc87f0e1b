#include "DbxFolderList.h"

#include <cstring>
#include <vector>

namespace {

constexpr uint64_t kRootNodePos = 0x30;
constexpr uint64_t kItemCountPos = 0xC4;
constexpr size_t kNodeHeadSize = 24;
constexpr size_t kEntrySize = 12;
constexpr size_t kObjectHeadSize = 12;

constexpr uint8_t kFieldName = 0x02;
constexpr uint8_t kFieldFileName = 0x03;
constexpr uint8_t kFieldMailMarker = 0x06;
constexpr uint8_t kFieldIndex = 0x80;
constexpr uint8_t kFieldParent = 0x81;

// A sound file is read about once over; sharing lets a damaged one make the
// walk read the same bytes again and again. Beyond this the file is taken as
// unreadable rather than letting the records grow without bound.
constexpr uint64_t kReadBudgetFactor = 4;
constexpr uint64_t kReadBudgetSlack = 64 * 1024;

uint32_t U32(const uint8_t* p) {
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
int32_t S32(const uint8_t* p) { return static_cast<int32_t>(U32(p)); }

// The text at pos of a data area, up to its zero or the end of the area.
std::string TextAt(const std::vector<uint8_t>& area, uint32_t pos) {
  if (pos >= area.size()) return {};
  const auto* begin = reinterpret_cast<const char*>(area.data()) + pos;
  const size_t room = area.size() - pos;
  const void* zero = std::memchr(begin, 0, room);
  return std::string(begin, zero ? static_cast<const char*>(zero) - begin : room);
}

class FolderListWalk {
 public:
  FolderListWalk(DbxByteSource& source, const std::function<void(DbxFolderRecord&&)>& onRecord)
      : source_(source),
        onRecord_(onRecord),
        size_(source.Size()),
        budget_(size_ * kReadBudgetFactor + kReadBudgetSlack) {}

  void Run() {
    uint8_t word[4];
    Read(kItemCountPos, word, sizeof word);
    Toe5_FileHeader header;
    header.itemCount = S32(word);
    if (header.itemCount <= 0) return;
    Read(kRootNodePos, word, sizeof word);
    visited_.assign(static_cast<size_t>(size_), false);
    Walk(U32(word));
  }

 private:
  // One node under way; the walk keeps its own stack, so a deep or long chain
  // of nodes cannot exhaust the thread's stack.
  struct Frame {
    enum Step : uint8_t { kHead, kFirst, kSecond, kEntryTable, kEntries };
    uint32_t node;
    Step step = kHead;
    int32_t first = 0;   // +12, walked first
    int32_t second = 0;  // +8, walked second
    uint32_t entryCount = 0;
    uint32_t nextEntry = 0;
  };

  void Walk(uint32_t root) {
    std::vector<Frame> stack{Frame{root}};
    while (!stack.empty()) {
      Frame& frame = stack.back();
      switch (frame.step) {
        case Frame::kHead: {
          uint8_t head[kNodeHeadSize];
          Read(frame.node, head, sizeof head);
          if (U32(head) != frame.node) {
            stack.pop_back();
            break;
          }
          visited_[frame.node] = true;
          frame.second = S32(head + 8);
          frame.first = S32(head + 12);
          frame.entryCount = U32(head + 16) >> 8;
          frame.step = Frame::kFirst;
          break;
        }
        case Frame::kFirst: {
          frame.step = Frame::kSecond;
          const int32_t next = frame.first;
          if (ShouldWalk(next)) stack.push_back(Frame{static_cast<uint32_t>(next)});
          break;
        }
        case Frame::kSecond: {
          frame.step = Frame::kEntryTable;
          const int32_t next = frame.second;
          if (ShouldWalk(next)) stack.push_back(Frame{static_cast<uint32_t>(next)});
          break;
        }
        case Frame::kEntryTable:
          // The table is taken as a whole: one that runs past the end fails
          // before any of its entries is used.
          if (frame.entryCount > 0) Charge(uint64_t(frame.node) + kNodeHeadSize, uint64_t(frame.entryCount) * kEntrySize);
          frame.step = Frame::kEntries;
          break;
        case Frame::kEntries: {
          if (frame.nextEntry >= frame.entryCount) {
            stack.pop_back();
            break;
          }
          uint8_t entry[kEntrySize];
          source_.ReadAt(uint64_t(frame.node) + kNodeHeadSize + uint64_t(frame.nextEntry) * kEntrySize, entry,
                         sizeof entry);
          ++frame.nextEntry;
          const int32_t object = S32(entry);
          const int32_t child = S32(entry + 4);
          if (object > 0) ReadObject(static_cast<uint32_t>(object));
          if (ShouldWalk(child)) stack.push_back(Frame{static_cast<uint32_t>(child)});
          break;
        }
      }
    }
  }

  // Offsets are signed: one with the top bit set counts as absent.
  bool ShouldWalk(int32_t offset) const {
    return offset > 0 && !(static_cast<uint64_t>(offset) < size_ && visited_[static_cast<size_t>(offset)]);
  }

  void ReadObject(uint32_t offset) {
    uint8_t head[kObjectHeadSize];
    Read(offset, head, sizeof head);
    if (U32(head) != offset) return;
    const uint32_t length = U32(head + 4);
    const uint32_t fieldCount = head[10];

    const uint64_t tablePos = uint64_t(offset) + kObjectHeadSize;
    uint8_t table[255 * 4];
    Read(tablePos, table, fieldCount * 4);
    bool holdsFolder = false;
    for (uint32_t i = 0; i < fieldCount; ++i) {
      const uint8_t id = table[i * 4];
      if (id == kFieldFileName || id == kFieldMailMarker) holdsFolder = true;
    }
    if (!holdsFolder) return;

    // A length smaller than the table leaves no data area; text positions
    // outside the area give empty texts.
    const uint64_t areaSize = length > fieldCount * 4 ? length - fieldCount * 4 : 0;
    area_.resize(0);
    if (areaSize > 0) {
      Charge(tablePos + fieldCount * 4, areaSize);
      area_.resize(static_cast<size_t>(areaSize));
      source_.ReadAt(tablePos + fieldCount * 4, area_.data(), area_.size());
    }

    DbxFolderRecord record;
    for (uint32_t i = 0; i < fieldCount; ++i) {
      const uint32_t field = U32(table + i * 4);
      const uint32_t value = field >> 8;
      switch (field & 0xFF) {
        case kFieldName:
          record.name = TextAt(area_, value);
          break;
        case kFieldFileName:
          record.fileName = TextAt(area_, value);
          break;
        case kFieldIndex:
          record.index = static_cast<int32_t>(value);
          break;
        case kFieldParent:
          record.parentIndex = static_cast<int32_t>(value);
          break;
        default:
          break;
      }
    }
    onRecord_(std::move(record));
  }

  void Read(uint64_t offset, void* buffer, size_t length) {
    Charge(offset, length);
    if (length > 0) source_.ReadAt(offset, buffer, length);
  }

  // Checks that a range lies inside the file and counts it against the budget.
  void Charge(uint64_t offset, uint64_t length) {
    if (offset > size_ || length > size_ - offset) throw DbxReadError("folder list ends before its data");
    if (length > budget_) throw DbxReadError("folder list refers to its data over and over");
    budget_ -= length;
  }

  DbxByteSource& source_;
  const std::function<void(DbxFolderRecord&&)>& onRecord_;
  const uint64_t size_;
  uint64_t budget_;
  std::vector<bool> visited_;  // one flag per byte offset of the file
  std::vector<uint8_t> area_;
};

}  // namespace

void DbxMemorySource::ReadAt(uint64_t offset, void* buffer, size_t length) {
  std::memcpy(buffer, bytes_.data() + offset, length);
}

void ReadDbxFolderRecords(DbxByteSource& source, const std::function<void(DbxFolderRecord&&)>& onRecord) {
  FolderListWalk(source, onRecord).Run();
}
