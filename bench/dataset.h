// A data folder at the capacity of the system (or any smaller size), written
// through the record layouts of base/records.h, for the benchmarks and for
// trying the programs on full files: equipment and parts filling the index,
// every part due for some PM on `today`, a history file in reverse date
// order, a trade table and an initialised control record.
#ifndef ZOL_BENCH_DATASET_H_
#define ZOL_BENCH_DATASET_H_

#include <string>

#include "base/records.h"

namespace zol {
namespace bench {

struct DatasetSize {
  int equipment = 32000;  // at most 32000, the index's capacity
  int parts = 32000;      // at most 32000; spread over the equipment
  int history = 32767;    // history records, newest first
  int trades = 99;
};

// The data folder's contents are a pure function of the size and today.
struct DatasetPlan {
  DatasetSize size;
  float today = 91173;  // 22JUN91
};

// The identifiers of equipment k and part k: a letter and four digits, the
// letter counting the ten-thousands (equipment A..D, parts P..S).
std::string EquipmentIdentifier(int k);
std::string PartIdentifier(int k);
std::string TradeCode(int k);

// The equipment record number that part k belongs to.
int EquipmentOfPart(const DatasetPlan& plan, int k);

// Today's day number less `days` calendar days (leap years counted).
float DaysBefore(float day_number, int days);

EquipmentRecord MakeEquipment(const DatasetPlan& plan, int k, int parts_attached);
PartRecord MakePart(const DatasetPlan& plan, int k);
HistoryRecord MakeHistory(const DatasetPlan& plan, int n);
TradeRecord MakeTrade(int k);
ControlRecord MakeControl();

// Checks the plan's size; returns an empty text or what is wrong with it.
std::string CheckPlan(const DatasetPlan& plan);

// Writes the seven data files into `folder` (created when missing), each
// replacing any file of the same name. PM$REPRT.DAT is written empty.
// Throws std::runtime_error on a bad plan or a file that cannot be written.
void WriteDataset(const std::string& folder, const DatasetPlan& plan);

}  // namespace bench
}  // namespace zol

#endif  // ZOL_BENCH_DATASET_H_
