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
template <typename Record, typename... Ignored>
void DecodeInto(const std::string& bytes, Record* record, Ignored...) {
  *record = Record::Decode(bytes);
}

// The bytes of one data file, none when it is absent.
const std::string& BytesOf(const std::map<std::string, std::string>& files, const char* name) {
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
    each(static_cast<long>(offset / Record::kLength) + 1, record);
  }
}

CsvFile EquipmentCsv(const std::string& bytes, CsvSink& sink, std::vector<std::string>* problems,
                     bool guard) {
  CsvFile file{"equipment.csv", 0};
  CsvRowWriter row(file.name, &sink, problems, guard);
  row.Header(EquipmentColumns());
  ForEachRecord<EquipmentRecord>(bytes, [&](long record, const EquipmentRecord& e) {
    if (!e.IsActive()) return;
    row.Begin(record);
    row.Whole(record);
    EquipmentFields(e, row);
    row.End();
    ++file.rows;
  });
  return file;
}

CsvFile PartsCsv(const std::string& bytes, CsvSink& sink, std::vector<std::string>* problems,
                 bool guard) {
  CsvFile file{"parts.csv", 0};
  CsvRowWriter row(file.name, &sink, problems, guard);
  row.Header(PartColumns());
  ForEachRecord<PartRecord>(bytes, [&](long record, const PartRecord& p) {
    if (!p.IsActive()) return;
    row.Begin(record);
    row.Whole(record);
    PartFields(p, row);
    row.End();
    ++file.rows;
  });
  return file;
}

CsvFile HistoryCsv(const std::string& bytes, CsvSink& sink, std::vector<std::string>* problems,
                   bool guard) {
  CsvFile file{"history.csv", 0};
  CsvRowWriter row(file.name, &sink, problems, guard);
  row.Header(HistoryColumns());
  ForEachRecord<HistoryRecord>(bytes, [&](long record, const HistoryRecord& h) {
    row.Begin(record);
    row.Whole(record);
    HistoryFields(h, row);
    row.End();
    ++file.rows;
  });
  return file;
}

CsvFile TradesCsv(const std::string& bytes, CsvSink& sink, std::vector<std::string>* problems,
                  bool guard) {
  CsvFile file{"trades.csv", 0};
  CsvRowWriter row(file.name, &sink, problems, guard);
  row.Header(TradeColumns());
  ForEachRecord<TradeRecord>(bytes, [&](long record, const TradeRecord& t) {
    row.Begin(record);
    TradeFields(t, row);
    row.End();
    ++file.rows;
  });
  return file;
}

CsvFile WorkOrdersCsv(const std::string& bytes, CsvSink& sink, std::vector<std::string>* problems,
                      bool guard) {
  CsvFile file{"work_orders.csv", 0};
  CsvRowWriter row(file.name, &sink, problems, guard);
  row.Header(WorkOrderColumns());
  ForEachRecord<WorkOrderRecord>(bytes, [&](long record, const WorkOrderRecord& w) {
    row.Begin(record);
    WorkOrderFields(w, row);
    row.End();
    ++file.rows;
  });
  return file;
}

// The returns log: the order by its number (a re-active one's too), the
// state in words. A return cut short at the end was never confirmed and is
// left out.
CsvFile ReturnsCsv(const std::string& bytes, CsvSink& sink, std::vector<std::string>* problems,
                   bool guard) {
  CsvFile file{"returns.csv", 0};
  CsvRowWriter row(file.name, &sink, problems, guard);
  row.Header(ReturnColumns());
  std::string whole = bytes.substr(0, bytes.size() - bytes.size() % ReturnRecord::kLength);
  ForEachRecord<ReturnRecord>(whole, [&](long record, const ReturnRecord& r) {
    row.Begin(record);
    ReturnFields(r, row);
    row.End();
    ++file.rows;
  });
  return file;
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
  out.files.push_back(
      EquipmentCsv(BytesOf(files, kEquipmentFile), sink_for("equipment.csv"), problems, g));
  out.files.push_back(PartsCsv(BytesOf(files, kPartsFile), sink_for("parts.csv"), problems, g));
  out.files.push_back(
      HistoryCsv(BytesOf(files, kHistoryFile), sink_for("history.csv"), problems, g));
  out.files.push_back(TradesCsv(BytesOf(files, kTradeFile), sink_for("trades.csv"), problems, g));
  out.files.push_back(
      WorkOrdersCsv(BytesOf(files, kWorkOrderFile), sink_for("work_orders.csv"), problems, g));
  out.files.push_back(
      ReturnsCsv(BytesOf(files, kReturnsFile), sink_for("returns.csv"), problems, g));
  return out;
}

}  // namespace zol
