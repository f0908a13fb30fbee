// Record decoding on any bytes: every layout decodes a record of any length
// (a short one as if padded with zero bytes) and encodes it back to the very
// bytes it was read from, so a record rewritten unchanged stays as it was;
// and an index file of any bytes is loaded and searched.
#include <memory>

#include "base/records.h"
#include "fuzz/fuzz_support.h"
#include "storage/index.h"
#include "storage/record_file.h"
#include "testing/memory_file_system.h"

namespace zol {
namespace {

template <typename Record>
void RoundTrip(const std::string& bytes) {
  Record record = Record::Decode(bytes);
  std::string stored = bytes.substr(0, Record::kLength);
  stored.resize(Record::kLength, '\0');
  ZOL_FUZZ_EXPECT(record.Encode() == stored);
}

void SearchIndex(const std::string& bytes) {
  MemoryFileSystem disk;
  disk.PutFile(kIndexFile, bytes);
  RecordFile file(disk.OpenFile(kIndexFile), IndexRecord::kLength);
  IdentifierIndex index(file);
  // Identifiers taken from the file itself, and one that is not in it.
  for (size_t offset : {size_t{0}, size_t{5}, size_t{15}, bytes.size() / 2}) {
    std::string part = bytes.substr(std::min(offset, bytes.size()), 5), none_1, none_2;
    int k = index.FindRecordNumber(part, none_1, none_2);
    ZOL_FUZZ_EXPECT(k >= 0 && k <= index.slot_count());
    std::string equipment = part, none_3, none_4;
    int free_slot = 0;
    try {
      free_slot = index.ChooseSlot(none_3, equipment, none_4);
    } catch (const IndexFull&) {
      continue;
    }
    ZOL_FUZZ_EXPECT(free_slot >= 0 && free_slot <= kIndexCapacity);
  }
}

}  // namespace
}  // namespace zol

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string bytes = zol::fuzz::Text(data, size);
  zol::RoundTrip<zol::PartRecord>(bytes);
  zol::RoundTrip<zol::EquipmentRecord>(bytes);
  zol::RoundTrip<zol::ControlRecord>(bytes);
  zol::RoundTrip<zol::IndexRecord>(bytes);
  zol::RoundTrip<zol::HistoryRecord>(bytes);
  zol::RoundTrip<zol::WorkOrderRecord>(bytes);
  zol::RoundTrip<zol::TradeRecord>(bytes);
  zol::PartRecord::Decode(bytes).IsActive();
  zol::SearchIndex(bytes);
  return 0;
}
