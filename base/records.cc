/*
 * Gives each record its encode and decode by passing its layout table to the shared layout code,
 * so no byte position is written here. Both decodes go through the same call, one into a fresh
 * record, the other into the caller's. Whether a part or equipment is active is judged from its
 * decoded marker and flag.
 */
#include "base/records.h"

namespace zol {
namespace {

// Either sign alone is enough to make a record inactive. Only the first three characters are
// compared, and an empty or shorter marker does not match.
bool IsActiveRecord(const std::string& marker, int16_t deleted_flag) {
  return marker.compare(0, 3, kActiveMarker) == 0 && deleted_flag != 1;
}

}  // namespace

// Every record's codec is its layout's; only the names differ.
#define ZOL_RECORD_CODEC(Record, layout)                                   \
  std::string Record::Encode() const { return EncodeWith<layout>(*this); } \
  Record Record::Decode(const std::string& bytes) {                        \
    Record record;                                                         \
    DecodeWith<layout>(bytes, &record);                                    \
    return record;                                                         \
  }                                                                        \
  void Record::Decode(const std::string& bytes, Record* record) {          \
    DecodeWith<layout>(bytes, record);                                     \
  }

ZOL_RECORD_CODEC(PartRecord, kPartLayout)
ZOL_RECORD_CODEC(EquipmentRecord, kEquipmentLayout)
ZOL_RECORD_CODEC(ControlRecord, kControlLayout)
ZOL_RECORD_CODEC(IndexRecord, kIndexLayout)
ZOL_RECORD_CODEC(HistoryRecord, kHistoryLayout)
ZOL_RECORD_CODEC(WorkOrderRecord, kWorkOrderLayout)
ZOL_RECORD_CODEC(TradeRecord, kTradeLayout)
ZOL_RECORD_CODEC(ReturnRecord, kReturnLayout)

#undef ZOL_RECORD_CODEC

bool PartRecord::IsActive() const { return IsActiveRecord(record_marker, deleted_flag); }

bool EquipmentRecord::IsActive() const { return IsActiveRecord(record_marker, deleted_flag); }

}  // namespace zol
