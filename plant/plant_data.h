// The data files decoded into plain records: every record of each file with
// its record number, from the bytes of a consistent copy of the folder (a
// Snapshot's files). The import plans against it and zolsync copies it; the
// export and the web view walk the same bytes record by record themselves.
#ifndef ZOL_PLANT_PLANT_DATA_H_
#define ZOL_PLANT_PLANT_DATA_H_

#include <map>
#include <string>
#include <vector>

#include "base/records.h"

namespace zol {

template <typename Record>
struct Numbered {
  long record = 0;  // in its file, from 1
  Record value;
};

struct PlantData {
  // Every record, active or not (IsActive tells), in record order. A last
  // record cut short reads as if padded with zero bytes, as the programs
  // read it. A file that is absent gives none.
  std::vector<Numbered<EquipmentRecord>> equipment;
  std::vector<Numbered<PartRecord>> parts;
  std::vector<Numbered<HistoryRecord>> history;
  std::vector<Numbered<TradeRecord>> trades;
  std::vector<Numbered<WorkOrderRecord>> work_orders;
  std::vector<Numbered<IndexRecord>> index;
  ControlRecord control;         // zero bytes when there is none
  bool has_work_orders = false;  // PM$REPRT.DAT is present
};

// Decodes the files of a folder copy: file name -> bytes (a Snapshot's files).
PlantData LoadPlantData(const std::map<std::string, std::string>& files);

// Every record of one file's bytes.
template <typename Record>
std::vector<Numbered<Record>> DecodeRecords(const std::string& bytes) {
  std::vector<Numbered<Record>> records;
  records.reserve(bytes.size() / Record::kLength + 1);
  std::string one;  // the record's bytes, its room reused
  for (size_t offset = 0; offset < bytes.size(); offset += Record::kLength) {
    one.assign(bytes, offset, Record::kLength);
    records.emplace_back();
    records.back().record = static_cast<long>(records.size());
    records.back().value = Record::Decode(one);
  }
  return records;
}

}  // namespace zol

#endif  // ZOL_PLANT_PLANT_DATA_H_
