/*
 * Answers requests for the plant's lists as JSON arrays. Each function for a list hands JsonArray
 * a row count and a function that writes one row, and JsonArray turns them into a reply that is
 * produced piece by piece. The row functions keep shared pointers to the plant, and to any list
 * worked out from it, so these live until the reply is done with. Small helpers shared by the rows
 * write dates, open orders and comments in one form, with null where there is no value.
 */
#include "web/api.h"

#include <cstdlib>

#include "plant/returns_log.h"
#include "web/calendar.h"
#include "web/due_list.h"
#include "web/html.h"
#include "web/json_text.h"
#include "web/open_orders.h"
#include "web/pages/pages.h"

namespace zol {
namespace web {
namespace {

// A piece of a streamed answer ends after the row that passes this size, so
// that 200 clients at once hold a few megabytes between them.
constexpr size_t kPieceBytes = 8 * 1024;
// The upper bound DueApi passes for the days asked for in its query.
constexpr long kMostDays = 36500;

// ISO text, null for no date, the stored number for a value that is no date.
void Date(JsonObject& row, const char* name, float day_number) {
  CivilDate date;
  // Zero has to be caught first, as it stands for no date. Any other number that ToCivil refuses
  // goes out as it is stored, so a reader can tell a bad value from a missing one.
  if (day_number == 0) {
    row.Null(name);
  } else if (ToCivil(day_number, &date)) {
    row.Text(name, IsoText(date));
  } else {
    row.Single(name, day_number);
  }
}

// The days an order has been open, null when its issue day is no calendar
// day.
void DaysOpen(JsonObject& row, const char* name, long days_open) {
  // Only a negative count means unknown; an order issued today is open for 0 days and is written
  // as 0.
  if (days_open < 0) {
    row.Null(name);
  } else {
    row.Whole(name, days_open);
  }
}

// The open order a schedule holds: its number (null for none), whether it
// is re-active, its issue day and the days it has been open.
void Order(JsonObject& row, const char* const names[4], const OrderState& order) {
  // All four names are still written, as nulls, so every row has the same keys whether or not an
  // order is open. The names must come in the order number, reactive, issue day, days open.
  if (order.number == 0) {
    for (int i = 0; i < 4; ++i) row.Null(names[i]);
    return;
  }
  row.Whole(names[0], order.number);
  row.Raw(names[1], order.reactive ? "true" : "false");
  Date(row, names[2], order.issued);
  DaysOpen(row, names[3], order.days_open);
}

// The names and the lines are paired by position. The parameter is really a pointer, so the
// compiler does not check that a caller's array has four names.
void Comments(JsonObject& row, const char* const names[4], const CommentLines& lines) {
  for (size_t i = 0; i < 4; ++i) row.Text(names[i], StoredText(lines[i]));
}

// The summary gives only the record number and the record all the rest, so both must belong to the
// same piece of equipment; EquipmentApi takes them by the same index.
void EquipmentRow(std::string* out, const EquipmentSummary& summary, const EquipmentRecord& e) {
  static const char* const kComments[4] = {"comment_1", "comment_2", "comment_3", "comment_4"};
  JsonObject row(out);
  row.Whole("record", summary.record);
  row.Text("equipment_id", StoredText(e.equipment_id));
  row.Text("description", StoredText(e.equipment_description));
  row.Text("department", StoredText(e.department));
  Date(row, "purchase_date", e.purchase_date);
  row.Whole("warranty_days", e.warranty_days);
  row.Single("warranty_units", e.warranty_units);
  row.Single("units_consumed", e.units_consumed);
  row.Single("parts_attached", e.parts_attached);
  Comments(row, kComments, e.equipment_comments);
}

// The column names of one kind of PM. The arrays `comments` and `order` are handed whole to
// Comments and Order, so their entries must keep the order those two expect.
struct KindColumns {
  const char* cycle;
  const char* last;
  const char* flag;
  const char* due;
  const char* comments[4];
  const char* order[4];
};

// Indexed by the kind's number, the same index that picks a schedule in PartSummary::pm. The
// entries must stay in step with PmKind, or one kind's values would go out under another's names.
const KindColumns kKindColumns[3] = {
    {"inspection_cycle",
     "inspection_last",
     "inspection_flag",
     "inspection_due",
     {"inspection_comment_1", "inspection_comment_2", "inspection_comment_3",
      "inspection_comment_4"},
     {"inspection_open_order", "inspection_reactive", "inspection_issued", "inspection_days_open"}},
    {"lubrication_cycle",
     "lubrication_last",
     "lubrication_flag",
     "lubrication_due",
     {"lubrication_comment_1", "lubrication_comment_2", "lubrication_comment_3",
      "lubrication_comment_4"},
     {"lubrication_open_order", "lubrication_reactive", "lubrication_issued",
      "lubrication_days_open"}},
    {"replacement_cycle",
     "replacement_last",
     "replacement_flag",
     "replacement_due",
     {"replacement_comment_1", "replacement_comment_2", "replacement_comment_3",
      "replacement_comment_4"},
     {"replacement_open_order", "replacement_reactive", "replacement_issued",
      "replacement_days_open"}},
};

void PartRow(std::string* out, const PartSummary& summary, const PartRecord& p, float today) {
  JsonObject row(out);
  row.Whole("record", summary.record);
  row.Text("part_id", StoredText(p.part_id));
  row.Text("description", StoredText(p.part_description));
  row.Text("equipment_id", StoredText(p.equipment_id));
  row.Text("trade", StoredText(p.trade_craft));
  row.Text("pm_basis", StoredText(p.pm_basis));
  // The kinds are gone through three times in this function, since the columns are grouped by
  // subject: first all schedules, then wear and units, then all comments, and the open orders
  // last. Merging the loops would change the order of the columns.
  for (int kind = 0; kind < 3; ++kind) {
    const Schedule& pm = summary.pm[kind];
    const KindColumns& columns = kKindColumns[kind];
    row.Single(columns.cycle, pm.cycle);
    Date(row, columns.last, pm.last);
    row.Whole(columns.flag, pm.flag);
    Date(row, columns.due, pm.due);
  }
  row.Whole("percent_wear", p.percent_wear);
  row.Single("units_to_date", p.units_to_date);
  for (PmKind kind : kPmKinds) {
    Comments(row, kKindColumns[static_cast<int>(kind)].comments, ScheduleOf(p, kind).comments);
  }
  // Beyond the export's columns: the open orders, told apart from work done.
  for (int kind = 0; kind < 3; ++kind) {
    Order(row, kKindColumns[kind].order, OrderOf(summary.pm[kind], today));
  }
}

void HistoryRow(std::string* out, long record, const HistoryRecord& h) {
  JsonObject row(out);
  row.Whole("record", record);
  row.Text("equipment_id", StoredText(h.equipment_id));
  row.Text("part_id", StoredText(h.part_id));
  Date(row, "pm_date", h.pm_date);
  row.Text("pm_type", StoredText(h.pm_type));
  row.Single("man_hours", h.man_hours);
  // The same hours as the line above, as text for people to read; the number stays for programs
  // that add it up.
  row.Text("hours_minutes", HoursText(h.man_hours));
  row.Whole("percent_wear", h.percent_wear);
}

// The part's columns that the lists of PMs and of orders share.
void PartColumns(JsonObject& row, const Plant& plant, const PartSummary& part) {
  row.Text("part_id", part.id);
  row.Text("description", part.description);
  row.Text("equipment_id", part.equipment_id);
  // Asked of the plant, as it is not read from the part's own summary.
  row.Text("department", plant.DepartmentOf(part));
  row.Text("trade", part.trade);
}

// A JSON array written a few rows at a time: `row(i, out)` appends row i.
template <typename RowText>
Reply JsonArray(size_t count, RowText row) {
  Reply reply;
  reply.type = "application/json";
  // The position lives behind a shared pointer because the lambda cannot change what it captures
  // by value, and because copies of it must go on from the same row.
  auto next = std::make_shared<size_t>(0);
  // Appends the next piece and returns true while rows remain. The size test counts all that `out`
  // holds, so the caller must empty it between calls, or no row would be added.
  reply.pieces = [count, row, next](std::string* out) {
    if (*next == 0) *out += '[';
    // The size is tested before a row, not after, so rows are never cut. With rows of 3000 bytes
    // the first piece grows to 1, 3001, 6003 and 9005 bytes, and stops there after three rows.
    for (; *next < count && out->size() < kPieceBytes; ++*next) {
      // The comma goes before each row but the first, so a piece may begin with one and the last
      // row has none after it.
      if (*next > 0) *out += ",\n";
      row(*next, out);
    }
    // When the last row also fills the piece, the array is closed at once, with no extra call.
    // With no rows at all the first call writes "[]" and ends.
    if (*next < count) return true;
    *out += "]\n";
    return false;
  };
  return reply;
}

}  // namespace

Reply EquipmentApi(std::shared_ptr<const Plant> plant, const Query&) {
  return JsonArray(plant->equipment().size(), [plant](size_t i, std::string* out) {
    EquipmentRow(out, plant->equipment()[i], plant->Equipment(static_cast<int>(i)));
  });
}

Reply PartsApi(std::shared_ptr<const Plant> plant, const Query&) {
  return JsonArray(plant->parts().size(), [plant](size_t i, std::string* out) {
    // Days open are counted to the plant's own today, the same for every row of the reply.
    PartRow(out, plant->parts()[i], plant->Part(static_cast<int>(i)), plant->today());
  });
}

Reply HistoryApi(std::shared_ptr<const Plant> plant, const Query&) {
  return JsonArray(plant->history().size(), [plant](size_t i, std::string* out) {
    // Record numbers start at 1 and the index at 0, so the first entry is record 1.
    HistoryRow(out, static_cast<long>(i + 1), plant->history()[i]);
  });
}

Reply DueApi(std::shared_ptr<const Plant> plant, const Query& query) {
  long days = query.Number("days", 30, 0, kMostDays);
  std::string department = query.Text("department", kCodeWidth);
  std::shared_ptr<const std::vector<DuePm>> due = SharedDuePms(plant, days, department);
  // Captures the plant as well as the list, since an entry holds only the part's index and kind,
  // which mean something in this plant alone.
  return JsonArray(due->size(), [plant, due](size_t i, std::string* out) {
    const DuePm& pm = (*due)[i];
    const PartSummary& part = plant->parts()[static_cast<size_t>(pm.part)];
    const Schedule& schedule = part.pm[pm.kind];
    JsonObject row(out);
    PartColumns(row, *plant, part);
    row.Text("kind", KindName(pm.kind));
    Date(row, "last", schedule.last);
    row.Single("cycle", schedule.cycle);
    row.Whole("flag", schedule.flag);
    // A PM never done has no last date to count from, so its due day is null rather than a made-up
    // one.
    if (pm.never_done) {
      row.Null("due");
    } else {
      row.Text("due", IsoText(FromSerial(pm.due)));
    }
    row.Whole("days_late", pm.days_late);
    // These names need no kind in front, unlike those of PartRow: a row here is one PM, and its
    // "kind" column tells which.
    static const char* const kOrder[4] = {"open_order", "reactive", "issued", "days_open"};
    Order(row, kOrder, OrderOf(schedule, plant->today()));
  });
}

// The limit for a late order comes from the caller, not from the query.
Reply WorkOrdersApi(std::shared_ptr<const Plant> plant, const Query&, long late_after) {
  std::shared_ptr<const std::vector<OpenOrder>> orders = SharedOpenOrders(plant, late_after);
  return JsonArray(orders->size(), [plant, orders](size_t i, std::string* out) {
    const OpenOrder& order = (*orders)[i];
    const PartSummary& part = plant->parts()[static_cast<size_t>(order.part)];
    JsonObject row(out);
    // Written without the null case of Order, as each entry of this list is an open order.
    row.Whole("open_order", order.order.number);
    row.Raw("reactive", order.order.reactive ? "true" : "false");
    PartColumns(row, *plant, part);
    row.Text("kind", KindName(order.kind));
    Date(row, "issued", order.order.issued);
    DaysOpen(row, "days_open", order.order.days_open);
    row.Raw("late", order.late ? "true" : "false");
    row.Raw("in_last_run", order.in_last_run ? "true" : "false");
    row.Raw("returned_waiting", order.returned_waiting ? "true" : "false");
  });
}

Reply ReturnsApi(std::shared_ptr<const Plant> plant, const Query&) {
  return JsonArray(plant->returns().size(), [plant](size_t i, std::string* out) {
    const ReturnRecord& r = plant->returns()[i];
    JsonObject row(out);
    // The sign is dropped, so a flag of -12 and one of 12 both show order 12; the state is told by
    // its own column below.
    row.Whole("order", std::abs(r.order_flag));
    row.Text("part", StoredText(r.part_id));
    row.Text("kind", StoredText(r.pm_type));
    Date(row, "date_done", r.date_done);
    row.Single("man_hours", r.man_hours);
    row.Text("note", StoredText(r.note));
    row.Text("person", StoredText(r.person));
    row.Text("recorded_at", StoredText(r.recorded_at));
    row.Text("state", ReturnStateText(r));
    row.Text("entered_at", StoredText(r.entered_at));
  });
}

}  // namespace web
}  // namespace zol
