#include "export/csv_export.h"

#include <cstdlib>

#include "base/csv_columns.h"
#include "export/csv_row.h"
#include "plant/record_fields.h"
#include "plant/returns_log.h"

namespace zol {
namespace {

// A record decoded into the room of the last one where its type can.
template <typename Record>
auto DecodeInto(const std::string& bytes, Record* record)
    -> decltype(Record::Decode(bytes, record), void()) {
  Record::Decode(bytes, record);
}
// Where both overloads fit, this one loses, as its trailing pack makes it the less specialized; it
// is left for types without a two-argument Decode.
template <typename Record, typename... Ignored>
void DecodeInto(const std::string& bytes, Record* record, Ignored...) {
  *record = Record::Decode(bytes);
}

// The bytes of one data file, none when it is absent.
const std::string& BytesOf(const std::map<std::string, std::string>& files, const char* name) {
  // Static, because the caller gets a reference that must outlive this call.
  static const std::string kNone;
  auto found = files.find(name);
  return found == files.end() ? kNone : found->second;
}

// Calls `each` with every record of a file's bytes and its number, the
// record decoded into the same room each time.
template <typename Record, typename Each>
void ForEachRecord(const std::string& bytes, Each each) {
  std::string one;
  Record record;
  for (size_t offset = 0; offset < bytes.size(); offset += Record::kLength) {
    one.assign(bytes, offset, Record::kLength);
    DecodeInto(one, &record);
    // Numbers count from 1 by position: at offset 2 * kLength the record is 3. The next pass
    // overwrites `record`, so `each` must not keep a reference to it.
    each(static_cast<long>(offset / Record::kLength) + 1, record);
  }
}

// One file's CSV: its header, then a row for each record `kept` leaves
// in (all when none is given); `numbered` rows begin with the record's
// number, the others carry their own key.
template <typename Record>
CsvFile CsvOf(const char* name, const std::vector<std::string>& columns, const std::string& bytes,
              void (*fields)(const Record&, FieldSink&), bool numbered, CsvSink& sink,
              std::vector<std::string>* problems, bool guard,
              bool (*kept)(const Record&) = nullptr) {
  CsvFile file{name, 0};
  CsvRowWriter row(file.name, &sink, problems, guard);
  row.Header(columns);
  ForEachRecord<Record>(bytes, [&](long record, const Record& value) {
    if (kept && !kept(value)) return;
    row.Begin(record);
    if (numbered) row.Whole(record);
    fields(value, row);
    row.End();
    ++file.rows;
  });
  return file;
}

template <typename Record>
bool Active(const Record& record) {
  return record.IsActive();
}

// The returns log: the order by its number (a re-active one's too), the
// state in words. A return cut short at the end was never confirmed and is
// left out.
CsvFile ReturnsCsv(const std::string& bytes, CsvSink& sink, std::vector<std::string>* problems,
                   bool guard) {
  std::string whole = bytes.substr(0, bytes.size() - bytes.size() % ReturnRecord::kLength);
  return CsvOf("returns.csv", ReturnColumns(), whole, ReturnFields, false, sink, problems, guard);
}

}  // namespace

const std::vector<std::string>& CsvFileNames() {
  static const std::vector<std::string> kNames = {
      "equipment.csv", "parts.csv", "history.csv", "trades.csv", "work_orders.csv", "returns.csv"};
  return kNames;
}

CsvExport ExportCsv(const std::map<std::string, std::string>& files,
                    const std::function<CsvSink&(const std::string& name)>& sink_for,
                    bool guard_formulas) {
  const bool g = guard_formulas;
  CsvExport out;
  std::vector<std::string>* problems = &out.problems;
  out.files.push_back(CsvOf("equipment.csv", EquipmentColumns(), BytesOf(files, kEquipmentFile),
                            EquipmentFields, true, sink_for("equipment.csv"), problems, g, Active));
  out.files.push_back(CsvOf("parts.csv", PartColumns(), BytesOf(files, kPartsFile), PartFields,
                            true, sink_for("parts.csv"), problems, g, Active));
  out.files.push_back(CsvOf("history.csv", HistoryColumns(), BytesOf(files, kHistoryFile),
                            HistoryFields, true, sink_for("history.csv"), problems, g));
  out.files.push_back(CsvOf("trades.csv", TradeColumns(), BytesOf(files, kTradeFile), TradeFields,
                            false, sink_for("trades.csv"), problems, g));
  out.files.push_back(CsvOf("work_orders.csv", WorkOrderColumns(), BytesOf(files, kWorkOrderFile),
                            WorkOrderFields, false, sink_for("work_orders.csv"), problems, g));
  out.files.push_back(
      ReturnsCsv(BytesOf(files, kReturnsFile), sink_for("returns.csv"), problems, g));
  return out;
}

}  // namespace zol
