// The check of every imported row against the rules of the dialogues and
// the files as they stand, and what the import will write when no row is
// refused: the records to add, the records to change in place (--replace),
// the trades to add or replace and the history to append.
#ifndef ZOL_IMPORT_IMPORT_PLAN_H_
#define ZOL_IMPORT_IMPORT_PLAN_H_

#include <string>
#include <utility>
#include <vector>

#include "base/records.h"
#include "import/import_table.h"

namespace zol {

// The data files as the import finds them (record k at k - 1).
struct CurrentData {
  std::vector<IndexRecord> index;
  std::vector<EquipmentRecord> equipment;
  std::vector<PartRecord> parts;
  std::vector<TradeRecord> trades;
  long history_count = 0;  // as the programs count it: the length / 21, rounded
};

// An equipment or part record the import writes: its bytes as they go on
// the file (encoded when its row is checked, so that a plan of the full
// data set holds one text a record), and what the writing needs of it.
struct PlannedRecord {
  long record = 0;           // of a record changed in place; 0 for a new one
  std::string id;            // its identifier
  std::string equipment_id;  // a part's equipment
  std::string bytes;
};

struct ImportPlan {
  std::vector<PlannedRecord> new_equipment;
  std::vector<PlannedRecord> changed_equipment;
  std::vector<PlannedRecord> new_parts;
  std::vector<PlannedRecord> changed_parts;
  std::vector<TradeRecord> trades;  // each replaces the first of its code, or is added
  std::vector<HistoryRecord> history;
};

struct ImportOptions {
  float today = 0;
  bool replace = false;  // an identifier already on the files changes that record
  bool raw = false;      // texts taken as they are: no leading ' taken off
};

// Checks the tables (equipment first, then parts, trades and history, each
// kind in the order given) and fills *plan. Returns every refusal; none
// means the plan may be written.
std::vector<Refusal> PlanImport(const std::vector<ImportTable>& tables, const CurrentData& current,
                                const ImportOptions& options, ImportPlan* plan);

// The summary of what the plan adds ("12 equipment, 48 parts, 3 trades, 960
// history records added"), and a second line for the records it changes
// in place when there are any.
std::string PlanSummary(const ImportPlan& plan);

}  // namespace zol

#endif  // ZOL_IMPORT_IMPORT_PLAN_H_
