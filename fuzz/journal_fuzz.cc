// A journal file of any bytes, as the first open of a drive reads it: only
// well-formed entries of the system's files come out, and what comes out
// encodes back to a journal that reads the same.
#include "fuzz/fuzz_support.h"
#include "storage/journal_format.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string bytes = zol::fuzz::Text(data, size);
  std::vector<zol::JournalGroup> groups = zol::DecodeJournal(bytes);
  std::string again;
  for (const zol::JournalGroup& group : groups) {
    for (const zol::JournalEntry& entry : group) {
      size_t length = zol::RecordLengthOf(entry.file_name);
      ZOL_FUZZ_EXPECT(length > 0);
      if (entry.clear) {
        ZOL_FUZZ_EXPECT(entry.record == 0 && entry.bytes.empty());
      } else {
        ZOL_FUZZ_EXPECT(entry.record >= 1 && entry.bytes.size() == length);
      }
    }
    again += zol::EncodeJournalGroup(group);
  }
  ZOL_FUZZ_EXPECT(again == bytes.substr(0, again.size()));
  ZOL_FUZZ_EXPECT(zol::DecodeJournal(again).size() == groups.size());
  return 0;
}
