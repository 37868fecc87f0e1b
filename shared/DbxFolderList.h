#pragma once
// The folder list file of Outlook Express 5 ("folders.dbx"), read from its
// bytes: a tree of index nodes whose entries point at folder objects. Only
// the fields the mail folder tree needs are read. No <windows.h> here, so the
// walk also runs natively (fuzzing, benchmarks).
//
// The file comes from another program and may be damaged. A node or object
// whose marker does not equal its own offset is passed over; every read must
// lie inside the file, or DbxReadError is thrown (a truncated file); a walk
// that would read far more than the file holds (entries and objects shared
// over and over) is stopped with DbxReadError too, so memory and time stay a
// small multiple of the file size.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>

// The item count at the file head; nothing is walked unless it is above 0.
struct Toe5_FileHeader {
  int32_t itemCount = 0;
};

// One folder object as stored: strings still in the system code page.
struct DbxFolderRecord {
  int32_t index = 0;        // field 0x80
  int32_t parentIndex = 0;  // field 0x81
  std::string name;         // field 0x02
  std::string fileName;     // field 0x03, empty for folders without mail file
};

class DbxReadError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Where the bytes come from.
class DbxByteSource {
 public:
  virtual ~DbxByteSource() = default;
  virtual uint64_t Size() const = 0;
  // Copies length bytes from offset; only called for ranges inside Size().
  virtual void ReadAt(uint64_t offset, void* buffer, size_t length) = 0;
};

class DbxMemorySource final : public DbxByteSource {
 public:
  explicit DbxMemorySource(std::string_view bytes) : bytes_(bytes) {}
  uint64_t Size() const override { return bytes_.size(); }
  void ReadAt(uint64_t offset, void* buffer, size_t length) override;

 private:
  std::string_view bytes_;
};

// Walks the folder tree and hands every folder object that carries a field
// 0x03 or 0x06 to onRecord, in walk order. Throws DbxReadError.
void ReadDbxFolderRecords(DbxByteSource& source, const std::function<void(DbxFolderRecord&&)>& onRecord);
