// A random-access file of fixed-length records, numbered from 1.
#ifndef ZOL_COMMON_RECORD_FILE_H_
#define ZOL_COMMON_RECORD_FILE_H_

#include <cstdint>
#include <memory>
#include <string>

#include "common/raw_file.h"

namespace zol {

class RecordFile {
 public:
  RecordFile(std::unique_ptr<RawFile> file, size_t record_length);
  ~RecordFile();
  RecordFile(const RecordFile&) = delete;
  RecordFile& operator=(const RecordFile&) = delete;

  // Reads record n into *bytes. Returns false (the end-of-file condition)
  // when n lies past the last record; a last record cut short reads as if
  // padded with zero bytes. Record number 0 or below is condition 63.
  bool Read(long n, std::string* bytes);
  // Writes record n (n = last + 1 extends the file); `bytes` is cut or
  // padded with zero bytes to the record length.
  void Write(long n, const std::string& bytes);

  // Every byte of the file, for loading a whole index or history at once.
  std::string ReadAll();
  uint64_t LengthBytes();
  // Whole records, the last one counted even when cut short.
  long RecordCount();
  size_t record_length() const { return record_length_; }
  // Drops every record (a fresh run of the work orders).
  void Clear();
  void Sync();
  // Syncs and closes; later calls do nothing. A closed file refuses access.
  void Close();
  bool is_open() const { return file_ != nullptr; }

 private:
  RawFile& file();
  std::unique_ptr<RawFile> file_;
  size_t record_length_;
  bool dirty_ = false;
};

}  // namespace zol

#endif  // ZOL_COMMON_RECORD_FILE_H_
