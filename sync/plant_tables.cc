/*
 * Turns decoded plant records into rows of SQL text values and digests. BuildPlantTables goes
 * through the kinds of record in the order of the shapes; for each record kept, a RowBuilder is
 * begun, handed to the field function of that kind, which feeds it the values in column order, and
 * ended, which adds the digest. Column types follow from the CSV names alone. A stored number or
 * date that cannot be written becomes NULL and adds a line to the one list of problems.
 */
#include "sync/plant_tables.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <set>

#include "base/condition.h"
#include "base/cp437.h"
#include "base/csv_columns.h"
#include "base/number_text.h"
#include "plant/due_date.h"
#include "plant/iso_date.h"
#include "plant/man_hours_split.h"
#include "plant/record_fields.h"
#include "plant/returns_log.h"

namespace zol {
namespace {

// Puts record in front unless the CSV columns begin with it: the trades' two columns become three.
// The list must not be empty, as front() is read at once.
std::vector<TableColumn> Typed(const std::vector<std::string>& csv_columns) {
  std::vector<TableColumn> columns;
  if (csv_columns.front() != "record") columns.push_back({"record", SqlType::kInteger});
  for (const std::string& name : csv_columns) columns.push_back({name, SqlTypeOf(name)});
  return columns;
}

// A value that is no number, as a problem line names it.
std::string RawText(float value) {
  std::string text;
  if (ShortestDecimal(value, &text)) return text;
  if (std::isnan(value)) return "NaN";
  return value < 0 ? "-Infinity" : "Infinity";
}

// The values of one row, field by field in the order of the columns.
class RowBuilder : public FieldSink {
 public:
  RowBuilder(const std::string& table, std::vector<std::string>* problems)
      : table_(table), problems_(problems) {}

  // Starts a row afresh, which also makes row_ usable again after End has moved it away. The
  // record number is the first value, as record is the first column.
  void Begin(long record) {
    row_ = TableRow();
    row_.record = record;
    Whole(record);
  }
  TableRow End() {
    row_.digest = RowDigest(row_.values);
    return std::move(row_);
  }

  // A fixed-width text: trailing blanks and zero bytes cut, a zero byte
  // within as the blank the screen shows for it (a text value holds none).
  void Text(const std::string& stored) override {
    // A text of blanks alone ends up empty, not NULL. Of the bytes X, zero, Y, zero, blank the
    // last two are cut and the inner zero becomes a blank: "X Y".
    size_t end = stored.size();
    while (end > 0 && (stored[end - 1] == ' ' || stored[end - 1] == '\0')) --end;
    std::string bytes = stored.substr(0, end);
    for (char& c : bytes) {
      if (c == '\0') c = ' ';
    }
    row_.values.push_back(Cp437ToUtf8(bytes));
  }

  void Whole(long value) override { row_.values.push_back(std::to_string(value)); }
  void Single(const char* column, float value) override {
    std::string text;
    if (!ShortestDecimal(value, &text)) {
      Problem(column, RawText(value), "is no number");
      row_.values.push_back(std::nullopt);
      return;
    }
    row_.values.push_back(text);
  }
  void Date(const char* column, float day_number) override {
    std::string text;
    // Zero is NULL without a problem line, while 99999 is reported and then stored as NULL. Each
    // path adds a value, or the later columns would shift.
    if (day_number == 0) {
      row_.values.push_back(std::nullopt);
    } else if (IsoDate(day_number, &text)) {
      row_.values.push_back(text);
    } else {
      Problem(column, RawText(day_number), "is no date");
      row_.values.push_back(std::nullopt);
    }
  }
  // The day the PM falls due by the scheduled run's rule; none when it
  // never does (blocked out, no last date).
  void Due(float last_date, float cycle) override {
    // A last date of 91143 with a cycle of 30 days falls due on 91173, stored as 1991-06-22. No
    // problem is noted here; a last date that is no date is named by Date for its own column.
    std::string text;
    float due = FirstDueDay(last_date, cycle);
    if (due != 0 && IsoDate(due, &text)) {
      row_.values.push_back(text);
    } else {
      row_.values.push_back(std::nullopt);
    }
  }
  // "2:30", as the history reports print the man-hours.
  void HoursMinutes(const char* column, float man_hours) override {
    if (!std::isfinite(man_hours)) {  // named already as no number
      row_.values.push_back(std::nullopt);
      return;
    }
    try {
      HoursAndMinutes split = SplitManHours(man_hours);
      char buffer[32];
      std::snprintf(buffer, sizeof buffer, "%d:%02d", split.hours, split.minutes);
      // The minutes are padded to two digits, so 2 hours and 5 minutes give 2:05.
      row_.values.push_back(std::string(buffer));
    } catch (const Condition&) {
      Problem(column, RawText(man_hours), "is beyond what the reports print");
      row_.values.push_back(std::nullopt);
    }
  }

 private:
  void Problem(const char* column, const std::string& raw, const char* what) {
    problems_->push_back(table_ + " record " + std::to_string(row_.record) + ": " + column + " " +
                         raw + " " + what);
  }

  const std::string& table_;
  std::vector<std::string>* problems_;
  TableRow row_;
};

// The rows of one file's records, in record order; `kept`, when given,
// leaves out the deleted equipment and parts.
template <typename Record>
PlantTable TableOf(size_t shape, const std::vector<Numbered<Record>>& records,
                   void (*fields)(const Record&, FieldSink&), std::vector<std::string>* problems,
                   bool (*kept)(const Record&) = nullptr) {
  // The index has to belong to the same kind of record as the field function, since values and
  // columns are paired by position alone.
  PlantTable table{&PlantTableShapes()[shape], {}};
  RowBuilder row(table.shape->name, problems);
  for (const auto& [record, value] : records) {
    // A record left out does not renumber the others: with record 2 deleted the rows are 1 and 3,
    // and a sync removes the stored row 2 only.
    if (kept && !kept(value)) continue;
    row.Begin(record);
    fields(value, row);
    table.rows.push_back(row.End());
  }
  return table;
}

template <typename Record>
bool Active(const Record& record) {
  return record.IsActive();
}

// The returns log: the order by its number (a re-active one's too), the
// state in words, as the export writes them.
PlantTable Returns(const std::vector<ReturnRecord>& returns, std::vector<std::string>* problems) {
  PlantTable table{&PlantTableShapes()[5], {}};
  RowBuilder row(table.shape->name, problems);
  long record = 0;
  for (const ReturnRecord& r : returns) {
    // The place in the log, counted from 1, serves as the record number.
    row.Begin(++record);
    ReturnFields(r, row);
    table.rows.push_back(row.End());
  }
  return table;
}

}  // namespace

// A name in none of the sets is text, so a new whole, single or date column has to be entered
// here.
SqlType SqlTypeOf(const std::string& column) {
  static const std::set<std::string> kWhole = {
      "record",           "warranty_days", "inspection_flag", "lubrication_flag",
      "replacement_flag", "percent_wear",  "sequence_number", "order"};
  static const std::set<std::string> kNumeric = {
      "warranty_units",   "units_consumed",    "parts_attached",
      "inspection_cycle", "lubrication_cycle", "replacement_cycle",
      "units_to_date",    "man_hours",         "hourly_rate"};
  static const std::set<std::string> kDates = {
      "purchase_date",    "pm_date",          "inspection_last",
      "inspection_due",   "lubrication_last", "lubrication_due",
      "replacement_last", "replacement_due",  "date_done"};
  if (kWhole.count(column)) return SqlType::kInteger;
  if (kNumeric.count(column)) return SqlType::kNumeric;
  if (kDates.count(column)) return SqlType::kDate;
  return SqlType::kText;
}

const char* SqlTypeName(SqlType type) {
  switch (type) {
    case SqlType::kInteger:
      return "integer";
    case SqlType::kNumeric:
      return "numeric";
    case SqlType::kDate:
      return "date";
    case SqlType::kText:
      return "text";
  }
  return "text";
}

// Built once on first use and then constant, so the shape pointers in each PlantTable stay valid.
// The indexes 0 to 5 used below rely on this order.
const std::vector<TableShape>& PlantTableShapes() {
  static const std::vector<TableShape> kShapes = {
      {"equipment", Typed(EquipmentColumns())},   {"parts", Typed(PartColumns())},
      {"history", Typed(HistoryColumns())},       {"trades", Typed(TradeColumns())},
      {"work_orders", Typed(WorkOrderColumns())}, {"returns", Typed(ReturnColumns())}};
  return kShapes;
}

std::string QuotedName(const std::string& column) {
  return column == "order" ? "\"order\"" : column;
}

PlantTables BuildPlantTables(const std::map<std::string, std::string>& files) {
  auto found = files.find(kReturnsFile);
  std::vector<ReturnRecord> returns;
  // Without a returns file the table has no rows, and a sync then deletes the returns stored for
  // the plant.
  if (found != files.end()) returns = DecodeReturns(found->second);
  return BuildPlantTables(LoadPlantData(files), returns);
}

PlantTables BuildPlantTables(const PlantData& data, const std::vector<ReturnRecord>& returns) {
  PlantTables out;
  std::vector<std::string>* problems = &out.problems;
  out.tables.push_back(TableOf(0, data.equipment, EquipmentFields, problems, Active));
  out.tables.push_back(TableOf(1, data.parts, PartFields, problems, Active));
  out.tables.push_back(TableOf(2, data.history, HistoryFields, problems));
  out.tables.push_back(TableOf(3, data.trades, TradeFields, problems));
  out.tables.push_back(TableOf(4, data.work_orders, WorkOrderFields, problems));
  out.tables.push_back(Returns(returns, &out.problems));
  return out;
}

// Digests are stored and compared by later syncs, so a change to this mixing makes the stored rows
// look changed and be written again.
int64_t RowDigest(const std::vector<SqlValue>& values) {
  uint64_t hash = 14695981039346656037ull;
  auto mix = [&hash](unsigned char byte) {
    hash ^= byte;
    hash *= 1099511628211ull;
  };
  for (const SqlValue& value : values) {
    // A NULL mixes in a single 0, an empty text a 1 and four zero length bytes. The length keeps
    // neighbours apart: "ab", "c" and "a", "bc" hold the same letters but are mixed differently.
    mix(value ? 1 : 0);
    if (!value) continue;
    size_t length = value->size();
    for (int shift = 0; shift < 32; shift += 8) mix(static_cast<unsigned char>(length >> shift));
    for (char c : *value) mix(static_cast<unsigned char>(c));
  }
  return static_cast<int64_t>(hash);
}

}  // namespace zol
