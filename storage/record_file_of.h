// A record file that holds records of one kind: it reads and writes whole
// records, encoded and decoded through their layout, so that a record of
// another kind cannot reach the file and no caller handles bytes. It is a
// view of a RecordFile owned elsewhere (by DataFiles), cheap to copy; a
// view kept across a walk through the file reuses its room for the bytes.
#ifndef ZOL_STORAGE_RECORD_FILE_OF_H_
#define ZOL_STORAGE_RECORD_FILE_OF_H_

#include <cstdint>
#include <stdexcept>
#include <string>
#include <utility>

#include "base/records.h"
#include "storage/record_file.h"

namespace zol {

template <typename Record>
class RecordFileOf;

// A record encoded ahead of its write (the orders of a batch, chosen
// before any is written), which only a file of its kind takes.
template <typename Record>
class EncodedRecord {
 public:
  explicit EncodedRecord(const Record& record) : bytes_(record.Encode()) {}

 private:
  friend class RecordFileOf<Record>;
  std::string bytes_;
};

template <typename Record>
class RecordFileOf {
 public:
  // The file's record length must be the record's.
  explicit RecordFileOf(RecordFile& file) : file_(&file) {
    if (file.record_length() != Record::kLength) {
      throw std::logic_error("a record file opened for records of another length");
    }
  }

  // Record n into *record, reusing the room of its texts. Returns false,
  // with *record as it was, when n lies past the last record (the
  // end-of-file condition that ends every walk through a file); a last
  // record cut short reads as if padded with zero bytes. Record number 0 or
  // below is condition 63.
  bool Read(long n, Record* record) {
    if (!file_->Read(n, &bytes_)) return false;
    Record::Decode(bytes_, record);
    return true;
  }

  // Record n; a record past the end of the file reads as zero bytes.
  Record Read(long n) {
    Record record;
    ReadOrZeros(n, &record);
    return record;
  }
  void ReadOrZeros(long n, Record* record) {
    if (!Read(n, record)) Record::Decode(std::string(), record);
  }

  // Writes record n; n = last + 1 extends the file.
  void Write(long n, const Record& record) { file_->Write(n, record.Encode()); }

  // A record encoded ahead of its write, its bytes handed over.
  void Write(long n, EncodedRecord<Record>&& encoded) {
    file_->Write(n, std::move(encoded.bytes_));
  }

  // Whole records, the last one counted even when cut short.
  long RecordCount() { return file_->RecordCount(); }
  // The file's length in bytes (the history and the trade table count
  // their records by it).
  uint64_t LengthBytes() { return file_->LengthBytes(); }
  // Drops every record.
  void Clear() { file_->Clear(); }
  // The file beneath, for the few that work on its bytes as a whole (the
  // history sort, a load of the whole file).
  RecordFile& file() { return *file_; }

 private:
  RecordFile* file_;
  std::string bytes_;  // the last record read, as the file held it
};

}  // namespace zol

#endif  // ZOL_STORAGE_RECORD_FILE_OF_H_
