// The journal file PM$REDO.DAT as bytes: groups of record writes, each
// closed by a check, so that a group torn by a stop is known and ignored.
//
// A group: "ZOLGROUP", the entry count (uint32), each entry (name length
// (one byte), name, kind 0 write / 1 clear, record number (uint32), byte
// count (uint32), bytes), a CRC-32 of all of that, and "COMPLETE". Numbers
// are little-endian.
#ifndef ZOL_STORAGE_JOURNAL_FORMAT_H_
#define ZOL_STORAGE_JOURNAL_FORMAT_H_

#include <cstddef>
#include <string>
#include <vector>

#include "base/data_file_catalogue.h"

namespace zol {

// Named .DAT so that the back-up takes a journal still waiting to be written
// along with the files it belongs to.
inline constexpr const char* kJournalFile = "PM$REDO.DAT";

struct JournalEntry {
  std::string file_name;  // PM$PARTS.DAT, ...
  long record = 0;        // from 1; 0 for a clear
  std::string bytes;      // the whole record
  bool clear = false;     // the file was emptied
};
using JournalGroup = std::vector<JournalEntry>;

// Builds one group's bytes entry by entry, with one allocation (a batch of
// work orders is hundreds of records).
class JournalGroupWriter {
 public:
  // `payload`: the names and record bytes of all entries together.
  JournalGroupWriter(size_t entries, size_t payload);
  void Add(const std::string& file_name, bool clear, long record, const std::string& bytes);
  // The group closed by its check.
  std::string Finish() &&;

 private:
  std::string out_;
};

std::string EncodeJournalGroup(const JournalGroup& group);
// The complete groups at the start of a journal file's bytes, up to the
// first one that is torn, damaged or foreign.
std::vector<JournalGroup> DecodeJournal(const std::string& bytes);

}  // namespace zol

#endif  // ZOL_STORAGE_JOURNAL_FORMAT_H_
