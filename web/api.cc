#include "web/api.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <nlohmann/json.hpp>

#include "web/calendar.h"
#include "web/due_list.h"
#include "web/html.h"
#include "web/pages.h"

namespace zol {
namespace web {
namespace {

using json = nlohmann::ordered_json;

constexpr size_t kRowsAPiece = 256;
constexpr long kMostDays = 36500;

// A single as a JSON number: the double of its shortest text, which the
// JSON writer gives back as that text.
json Single(float value) {
  if (!std::isfinite(value)) return nullptr;
  if (value == std::floor(value) && std::fabs(value) < 1e15) {
    return static_cast<long long>(value);
  }
  return std::strtod(SingleText(value).c_str(), nullptr);
}

json Date(float day_number) {
  if (day_number == 0) return nullptr;
  CivilDate date;
  if (!ToCivil(day_number, &date)) return Single(day_number);
  return IsoText(date);
}

json Text(const std::string& stored) { return StoredText(stored); }

void Comments(json& row, const std::string& prefix, const CommentLines& lines) {
  for (int i = 0; i < 4; ++i)
    row[prefix + std::to_string(i + 1)] = Text(lines[static_cast<size_t>(i)]);
}

json EquipmentRow(const EquipmentSummary& summary, const EquipmentRecord& e) {
  json row = json::object();
  row["record"] = summary.record;
  row["equipment_id"] = Text(e.equipment_id);
  row["description"] = Text(e.equipment_description);
  row["department"] = Text(e.department);
  row["purchase_date"] = Date(e.purchase_date);
  row["warranty_days"] = e.warranty_days;
  row["warranty_units"] = Single(e.warranty_units);
  row["units_consumed"] = Single(e.units_consumed);
  row["parts_attached"] = Single(e.parts_attached);
  Comments(row, "comment_", e.equipment_comments);
  return row;
}

void ScheduleColumns(json& row, const char* kind, float cycle, float last, int16_t flag,
                     float due) {
  std::string name = kind;
  row[name + "_cycle"] = Single(cycle);
  row[name + "_last"] = Date(last);
  row[name + "_flag"] = flag;
  row[name + "_due"] = due == 0 ? json(nullptr) : Date(due);
}

json PartRow(const PartSummary& summary, const PartRecord& p) {
  json row = json::object();
  row["record"] = summary.record;
  row["part_id"] = Text(p.part_id);
  row["description"] = Text(p.part_description);
  row["equipment_id"] = Text(p.equipment_id);
  row["trade"] = Text(p.trade_craft);
  row["pm_basis"] = Text(p.pm_basis);
  ScheduleColumns(row, "inspection", p.inspection_cycle, p.last_inspection_date, p.inspection_flag,
                  summary.pm[kInspection].due);
  ScheduleColumns(row, "lubrication", p.lubrication_cycle, p.last_lubrication_date,
                  p.lubrication_flag, summary.pm[kLubrication].due);
  ScheduleColumns(row, "replacement", p.replacement_cycle, p.last_replacement_date,
                  p.replacement_flag, summary.pm[kReplacement].due);
  row["percent_wear"] = p.percent_wear;
  row["units_to_date"] = Single(p.units_to_date);
  Comments(row, "inspection_comment_", p.inspection_comments);
  Comments(row, "lubrication_comment_", p.lubrication_comments);
  Comments(row, "replacement_comment_", p.replacement_comments);
  return row;
}

json HistoryRow(long record, const HistoryRecord& h) {
  json row = json::object();
  row["record"] = record;
  row["equipment_id"] = Text(h.equipment_id);
  row["part_id"] = Text(h.part_id);
  row["pm_date"] = Date(h.pm_date);
  row["pm_type"] = Text(h.pm_type);
  row["man_hours"] = Single(h.man_hours);
  row["hours_minutes"] = HoursText(h.man_hours);
  row["percent_wear"] = h.percent_wear;
  return row;
}

// A JSON array written a few rows at a time: `row(i, out)` appends the
// dump of row i.
template <typename RowText>
Reply JsonArray(size_t count, RowText row) {
  Reply reply;
  reply.type = "application/json";
  auto next = std::make_shared<size_t>(0);
  reply.pieces = [count, row, next](std::string* out) {
    if (*next == 0) *out += '[';
    size_t end = std::min(count, *next + kRowsAPiece);
    for (; *next < end; ++*next) {
      if (*next > 0) *out += ",\n";
      row(*next, out);
    }
    if (*next < count) return true;
    *out += "]\n";
    return false;
  };
  return reply;
}

}  // namespace

std::string SingleText(float value) {
  if (!std::isfinite(value)) return "null";
  char text[48];
  if (value == std::floor(value) && std::fabs(value) < 1e15) {
    std::snprintf(text, sizeof text, "%.0f", static_cast<double>(value));
    return text;
  }
  for (int digits = 1; digits <= 9; ++digits) {
    std::snprintf(text, sizeof text, "%.*g", digits, static_cast<double>(value));
    if (std::strtof(text, nullptr) == value) break;
  }
  return text;
}

Reply EquipmentApi(std::shared_ptr<const Plant> plant, const Query&) {
  return JsonArray(plant->equipment().size(), [plant](size_t i, std::string* out) {
    *out += JsonForScript(
        EquipmentRow(plant->equipment()[i], plant->Equipment(static_cast<int>(i))).dump());
  });
}

Reply PartsApi(std::shared_ptr<const Plant> plant, const Query&) {
  return JsonArray(plant->parts().size(), [plant](size_t i, std::string* out) {
    *out += JsonForScript(PartRow(plant->parts()[i], plant->Part(static_cast<int>(i))).dump());
  });
}

Reply HistoryApi(std::shared_ptr<const Plant> plant, const Query&) {
  return JsonArray(plant->history().size(), [plant](size_t i, std::string* out) {
    *out += JsonForScript(HistoryRow(static_cast<long>(i + 1), plant->history()[i]).dump());
  });
}

Reply DueApi(std::shared_ptr<const Plant> plant, const Query& query) {
  long days = query.Number("days", 30, 0, kMostDays);
  std::string department = query.Text("department", 6);
  auto due = std::make_shared<std::vector<DuePm>>(DuePms(*plant, days, department));
  return JsonArray(due->size(), [plant, due](size_t i, std::string* out) {
    const DuePm& pm = (*due)[i];
    const PartSummary& part = plant->parts()[static_cast<size_t>(pm.part)];
    const Schedule& schedule = part.pm[pm.kind];
    json row = json::object();
    row["part_id"] = part.id;
    row["description"] = part.description;
    row["equipment_id"] = part.equipment_id;
    row["department"] = part.equipment < 0
                            ? ""
                            : plant->equipment()[static_cast<size_t>(part.equipment)].department;
    row["trade"] = part.trade;
    row["kind"] = kKindNames[pm.kind];
    row["last"] = Date(schedule.last);
    row["cycle"] = Single(schedule.cycle);
    row["flag"] = schedule.flag;
    row["due"] = pm.never_done ? json(nullptr) : json(IsoText(FromSerial(pm.due)));
    row["days_late"] = pm.days_late;
    *out += JsonForScript(row.dump());
  });
}

}  // namespace web
}  // namespace zol
