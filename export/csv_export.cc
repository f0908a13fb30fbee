#include "export/csv_export.h"

#include "common/csv_columns.h"
#include "export/csv_row.h"

namespace zol {
namespace {

void Comments(CsvRowWriter& row, const CommentLines& lines) {
  for (const std::string& line : lines) row.Text(line);
}

CsvFile EquipmentCsv(const PlantData& data, std::vector<std::string>* problems) {
  CsvFile file{"equipment.csv", "", 0};
  CsvRowWriter row(file.name, &file.bytes, problems);
  row.Header(EquipmentColumns());
  for (const auto& [record, e] : data.equipment) {
    if (!e.IsActive()) continue;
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
  }
  return file;
}

// The cycle, last date, flag and due day of one PM type.
void Schedule(CsvRowWriter& row, const char* type, float cycle, float last, int16_t flag) {
  std::string name(type);
  row.Single((name + "_cycle").c_str(), cycle);
  row.Date((name + "_last").c_str(), last);
  row.Whole(flag);
  row.Due(last, cycle);
}

CsvFile PartsCsv(const PlantData& data, std::vector<std::string>* problems) {
  CsvFile file{"parts.csv", "", 0};
  CsvRowWriter row(file.name, &file.bytes, problems);
  row.Header(PartColumns());
  for (const auto& [record, p] : data.parts) {
    if (!p.IsActive()) continue;
    row.Begin(record);
    row.Whole(record);
    row.Text(p.part_id);
    row.Text(p.part_description);
    row.Text(p.equipment_id);
    row.Text(p.trade_craft);
    row.Text(p.pm_basis);
    Schedule(row, "inspection", p.inspection_cycle, p.last_inspection_date, p.inspection_flag);
    Schedule(row, "lubrication", p.lubrication_cycle, p.last_lubrication_date, p.lubrication_flag);
    Schedule(row, "replacement", p.replacement_cycle, p.last_replacement_date, p.replacement_flag);
    row.Whole(p.percent_wear);
    row.Single("units_to_date", p.units_to_date);
    Comments(row, p.inspection_comments);
    Comments(row, p.lubrication_comments);
    Comments(row, p.replacement_comments);
    row.End();
    ++file.rows;
  }
  return file;
}

CsvFile HistoryCsv(const PlantData& data, std::vector<std::string>* problems) {
  CsvFile file{"history.csv", "", 0};
  CsvRowWriter row(file.name, &file.bytes, problems);
  row.Header(HistoryColumns());
  for (const auto& [record, h] : data.history) {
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
  }
  return file;
}

CsvFile TradesCsv(const PlantData& data, std::vector<std::string>* problems) {
  CsvFile file{"trades.csv", "", 0};
  CsvRowWriter row(file.name, &file.bytes, problems);
  row.Header(TradeColumns());
  for (const auto& [record, t] : data.trades) {
    row.Begin(record);
    row.Text(t.trade_craft);
    row.Single("hourly_rate", t.hourly_rate);
    row.End();
    ++file.rows;
  }
  return file;
}

CsvFile WorkOrdersCsv(const PlantData& data, std::vector<std::string>* problems) {
  CsvFile file{"work_orders.csv", "", 0};
  CsvRowWriter row(file.name, &file.bytes, problems);
  row.Header(WorkOrderColumns());
  for (const auto& [record, w] : data.work_orders) {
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
  }
  return file;
}

}  // namespace

CsvExport ExportCsv(const PlantData& data) {
  CsvExport out;
  out.files.push_back(EquipmentCsv(data, &out.problems));
  out.files.push_back(PartsCsv(data, &out.problems));
  out.files.push_back(HistoryCsv(data, &out.problems));
  out.files.push_back(TradesCsv(data, &out.problems));
  out.files.push_back(WorkOrdersCsv(data, &out.problems));
  return out;
}

}  // namespace zol
