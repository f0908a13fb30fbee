// The rows of the central tables from a plant's data files: one table per
// exported file, its columns named as the export's CSV columns and typed
// (whole numbers as integer, singles as numeric, dates as date, texts as
// text in UTF-8), each row keyed by its record number in its file.
#ifndef ZOL_SYNC_PLANT_TABLES_H_
#define ZOL_SYNC_PLANT_TABLES_H_

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "database/database.h"
#include "plant/plant_data.h"

namespace zol {

enum class SqlType { kInteger, kNumeric, kDate, kText };

struct TableColumn {
  std::string name;
  SqlType type;
};

struct TableShape {
  std::string name;  // equipment, parts, history, trades, work_orders, returns
  // `record` first (the trades, work orders and returns have it too: a
  // trade's record number is its ID number), then the CSV file's columns.
  std::vector<TableColumn> columns;
};

// The six tables, in the order of the export's files.
const std::vector<TableShape>& PlantTableShapes();

// The type of a column as its CSV values are: "inspection_due" is a date.
SqlType SqlTypeOf(const std::string& column);
const char* SqlTypeName(SqlType type);

struct TableRow {
  long record = 0;
  std::vector<SqlValue> values;  // one per column of its table, `record` first
  int64_t digest = 0;            // of the values, to find the rows that changed
};

struct PlantTable {
  const TableShape* shape = nullptr;
  std::vector<TableRow> rows;  // in record order
};

struct PlantTables {
  std::vector<PlantTable> tables;  // as PlantTableShapes()
  // "parts record 17: inspection_last 99999 is no date": a value the
  // files hold that is no date or no number, stored as NULL.
  std::vector<std::string> problems;
};

// The rows of the active equipment and parts, of every history record,
// trade, work order and return (whole records of the returns log only).
PlantTables BuildPlantTables(const PlantData& data, const std::vector<ReturnRecord>& returns);
// The same from a consistent copy of the folder's files.
PlantTables BuildPlantTables(const std::map<std::string, std::string>& files);

// The SQL form of a column's name: "order" (a word of SQL) in quotes.
std::string QuotedName(const std::string& column);

// The digest of a row's values (64 bits of FNV-1a over each value and its
// length, a NULL apart from every text).
int64_t RowDigest(const std::vector<SqlValue>& values);

}  // namespace zol

#endif  // ZOL_SYNC_PLANT_TABLES_H_
