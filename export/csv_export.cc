#include "export/csv_export.h"

#include <cstdlib>

#include "base/csv_columns.h"
#include "export/csv_row.h"
#include "plant/pm_kind.h"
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

void Comments(CsvRowWriter& row, const CommentLines& lines) {
  for (const std::string& line : lines) row.Text(line);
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
    row.Text(e.equipment_id);
    row.Text(e.equipment_description);
    row.Text(e.department);
    row.Date("purchase_date", e.purchase_date);
    row.Whole(e.warranty_days);
    row.Single("warranty_units", e.warranty_units);
    row.Single("units_consumed", e.units_consumed);
    row.Single("parts_attached", e.parts_attached);
    Comments(row, e.equipment_comments);
    row.End();
    ++file.rows;
  });
  return file;
}

// The cycle, last date, flag and due day of one PM kind.
void Schedule(CsvRowWriter& row, const PartRecord& part, PmKind kind) {
  ConstPmSchedule schedule = ScheduleOf(part, kind);
  std::string name = PmKindName(kind);
  row.Single((name + "_cycle").c_str(), schedule.cycle);
  row.Date((name + "_last").c_str(), schedule.last_date);
  row.Whole(schedule.flag);
  row.Due(schedule.last_date, schedule.cycle);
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
    row.Text(p.part_id);
    row.Text(p.part_description);
    row.Text(p.equipment_id);
    row.Text(p.trade_craft);
    row.Text(p.pm_basis);
    for (PmKind kind : kPmKinds) Schedule(row, p, kind);
    row.Whole(p.percent_wear);
    row.Single("units_to_date", p.units_to_date);
    for (PmKind kind : kPmKinds) Comments(row, ScheduleOf(p, kind).comments);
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
    row.Text(h.equipment_id);
    row.Text(h.part_id);
    row.Date("pm_date", h.pm_date);
    row.Text(h.pm_type);
    row.Single("man_hours", h.man_hours);
    row.HoursMinutes("hours_minutes", h.man_hours);
    row.Whole(h.percent_wear);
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
    row.Text(t.trade_craft);
    row.Single("hourly_rate", t.hourly_rate);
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
    row.Whole(w.sequence_number);
    row.Text(w.part_id);
    row.Text(w.equipment_id);
    row.Text(w.part_description);
    row.Text(w.pm_basis);
    row.Whole(w.inspection_flag);
    row.Whole(w.lubrication_flag);
    row.Whole(w.replacement_flag);
    row.Text(w.trade_craft);
    Comments(row, w.work_comments);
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
    row.Whole(std::abs(r.order_flag));
    row.Text(r.part_id);
    row.Text(r.pm_type);
    row.Date("date_done", r.date_done);
    row.Single("man_hours", r.man_hours);
    row.Text(r.note);
    row.Text(r.person);
    row.Text(r.recorded_at);
    row.Text(ReturnStateText(r));
    row.Text(r.entered_at);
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
