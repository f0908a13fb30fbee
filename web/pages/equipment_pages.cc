// The equipment list, one piece of equipment, and one part.
#include "plant/due_date.h"
#include "web/due_list.h"
#include "web/history_view.h"
#include "web/html.h"
#include "web/open_orders.h"
#include "web/pages/pages.h"
#include "web/paging.h"
#include "web/qr_svg.h"

namespace zol {
namespace web {
namespace {

std::string Comments(const CommentLines& lines) {
  std::string html;
  for (const std::string& line : lines) {
    // The test is on the converted text, so a comment line that comes out empty adds no blank line
    // to the cell.
    std::string text = StoredText(line);
    if (!text.empty()) html += Escape(text) + "<br>";
  }
  return html;
}

std::string DueCell(const Schedule& pm) {
  // This test must come first: a blocked-out schedule without a due date would otherwise read "now
  // (never done)". An empty DateCell is what tells that there is no due date.
  if (CycleBlocksOut(pm.cycle)) return "";
  std::string due = DateCell(pm.due);
  return due.empty() ? std::string("now (never done)") : due;
}

// Cycle, last date and due date of each kind, a row a part.
std::string PartsTable(const Plant& plant, const EquipmentSummary& equipment) {
  // A row is three cells for the part and then one for each entry of `part.pm`. The headings below
  // name those Inspection, Lubrication and Replacement, so they rely on that order.
  std::vector<std::vector<std::string>> rows;
  for (int index : equipment.parts) {
    const PartSummary& part = plant.parts()[static_cast<size_t>(index)];
    std::vector<std::string> row = {PartLink(part), Escape(part.description), Escape(part.trade)};
    for (const Schedule& pm : part.pm) {
      bool open = OrderOf(pm, plant.today()).number != 0;
      // A cycle of 30 gives "30 days, last ..., due ...". While a work order is open the word
      // "last" is left out and the text of LastCell stands by itself.
      row.push_back(CycleBlocksOut(pm.cycle)
                        ? std::string("blocked out")
                        : Escape(NumberText(pm.cycle)) + " days, " + (open ? "" : "last ") +
                              LastCell(pm, plant.today()) + ", due " + DueCell(pm));
    }
    rows.push_back(std::move(row));
  }
  return Table({"Part", "Description", "Trade", "Inspection", "Lubrication", "Replacement"}, rows,
               "parts");
}

std::string PlotsOrNote(const PageContext& context, const std::string& plots) {
  // The caller has built the plots by then, and they are dropped when no chart can be drawn. The
  // month table on the same page does not pass through here, so its figures are shown either way.
  return context.chart_available ? plots : std::string();
}

}  // namespace

Reply EquipmentListPage(const PageContext& context, const Query& query) {
  const Plant& plant = context.plant;
  std::string department = query.Text("department", kCodeWidth);
  // Only the rows of the page shown are written out: 32000 pieces of
  // equipment as HTML would be megabytes held for one page of 100.
  std::vector<const EquipmentSummary*> chosen;
  for (const EquipmentSummary& equipment : plant.equipment()) {
    // No department in the query means all equipment. The list keeps pointers into the plant,
    // which the context holds for the whole call.
    if (department.empty() || SameCode(equipment.department, department)) {
      chosen.push_back(&equipment);
    }
  }
  // The span counts within `chosen`, not within the plant's own list, so its indexes may only be
  // used on `chosen`.
  PageSpan span = PageOf(query, static_cast<long>(chosen.size()));
  std::vector<std::vector<std::string>> rows;
  for (size_t i = span.first; i < span.end; ++i) {
    const EquipmentSummary& equipment = *chosen[i];
    rows.push_back({EquipmentLink(equipment), Escape(equipment.description),
                    Escape(equipment.department), std::to_string(equipment.parts.size())});
  }
  std::string pages = PageLinks("/equipment", query, span);
  // The form carries the department back into its field, escaped because it comes from the query.
  // The count is of all the equipment chosen, also when the table shows one page of it.
  std::string body =
      "<form method=\"get\" action=\"/equipment\">Department <input name=\"department\" "
      "size=\"6\" value=\"" +
      Escape(department) + "\"> <button>Show</button></form>\n<p id=\"equipment-count\">" +
      std::to_string(chosen.size()) + " pieces of equipment.</p>\n" + pages +
      Table({"Equipment", "Description", "Department", "Parts"}, rows, "equipment") + pages;
  Reply reply;
  reply.body = RenderPage({"Equipment", body});
  return reply;
}

Reply EquipmentPage(const PageContext& context, const std::string& id, const Query&) {
  const Plant& plant = context.plant;
  int index = plant.FindEquipment(id);
  // FindEquipment answers an unknown id with a negative index, which must be caught before it is
  // cast to size_t and used on the list.
  if (index < 0) throw Refusal(404, "there is no equipment " + id);
  const EquipmentSummary& summary = plant.equipment()[static_cast<size_t>(index)];
  // The summary has the id, description and department; purchase, warranty, units and comments
  // come from the full record.
  EquipmentRecord record = plant.Equipment(index);
  std::string body = Fields({
      {"Equipment", Escape(summary.id)},
      {"Description", Escape(summary.description)},
      {"Department", Escape(summary.department)},
      {"Purchase date", DateCell(record.purchase_date)},
      {"Warranty days", std::to_string(record.warranty_days)},
      {"Warranty units", Escape(NumberText(record.warranty_units))},
      {"Units consumed", Escape(NumberText(record.units_consumed))},
      {"Parts attached", Escape(NumberText(record.parts_attached))},
      {"Comments", Comments(record.equipment_comments)},
  });
  // The address is made from the stored id through LinkId, while the page itself shows
  // `summary.id`.
  body += "<p><a href=\"/labels?equipment=" + LinkId(summary.stored_id) +
          "\">Labels of its parts</a></p>\n<h2>Parts</h2>\n" + PartsTable(plant, summary);
  HistoryFilter filter;
  filter.equipment_id = record.equipment_id;
  // One selection feeds both plots, the month table and the history table, so the four show the
  // same entries.
  HistoryView view = SelectHistory(plant, filter);
  body += "<h2>Labour per month</h2>\n" +
          PlotsOrNote(context, "<div class=\"plots\">" +
                                   PlotBlock("plot-hours", "Man-hours per month", HoursPlot(view)) +
                                   PlotBlock("plot-cost", "Labour cost per month", CostPlot(view)) +
                                   "</div>\n") +
          MonthFiguresTable(view) + "<h2>History</h2>\n" + HistoryTable(plant, view);
  Reply reply;
  reply.body = RenderPage({"Equipment " + summary.id, body, true, context.chart_available});
  return reply;
}

Reply PartPage(const PageContext& context, const std::string& id, const Query& query) {
  // The null pointer says that no return form was refused, so the page has none to show again.
  return PartPageWith(context, id, query, nullptr);
}

// Builds the page for both cases, with or without a refused return form. The form's view is only
// handed on to OpenOrdersSection; the rest of the page is the same.
Reply PartPageWith(const PageContext& context, const std::string& id, const Query& query,
                   const ReturnFormView* refused) {
  const Plant& plant = context.plant;
  int index = plant.FindPart(id);
  if (index < 0) throw Refusal(404, "there is no part " + id);
  const PartSummary& summary = plant.parts()[static_cast<size_t>(index)];
  PartRecord record = plant.Part(index);
  // A negative index means that the part names equipment the plant does not have, so the bare id
  // is shown with a note. Either way the text is finished HTML and goes into Fields without
  // another Escape.
  std::string equipment = summary.equipment < 0
                              ? Escape(summary.equipment_id) + " (not in the files)"
                              : EquipmentOf(plant, summary.equipment, summary.equipment_id);
  // The code holds the full address, since a phone that scans it has no page to complete a
  // relative link from. The path brings its own slash, so base_url should end without one.
  std::string body = "<div class=\"part-qr\" id=\"qr\">" +
                     QrSvg(context.base_url + "/parts/" + LinkId(summary.stored_id), 160) +
                     "</div>\n";
  body += Fields({
      {"Part", Escape(summary.id)},
      {"Description", Escape(summary.description)},
      {"Equipment", equipment},
      {"Trade", Escape(summary.trade)},
      {"PM basis", Escape(StoredText(record.pm_basis))},
      {"Percent wear", std::to_string(record.percent_wear)},
      {"Units to date", Escape(NumberText(record.units_to_date))},
  });
  // Without the parameter the number is 0 and no notice appears. The notice shows a parsed number
  // and not the query's text, so nothing needs escaping.
  long returned = query.Number("returned", 0, 0, 32767);
  if (returned > 0) {
    body += "<p class=\"notice\" id=\"returned\">The work on order " + std::to_string(returned) +
            " is recorded.</p>\n";
  }
  body += OpenOrdersSection(context, summary, refused);
  std::vector<std::vector<std::string>> rows;
  // One number picks the name, the summary's schedule and the record's schedule, so KindName,
  // `summary.pm` and KindAt have to agree on the order of the kinds.
  for (int kind = 0; kind < 3; ++kind) {
    const Schedule& pm = summary.pm[kind];
    rows.push_back({KindName(kind),
                    CycleBlocksOut(pm.cycle) ? "blocked out" : Escape(NumberText(pm.cycle)),
                    LastCell(pm, plant.today()), DueCell(pm), Escape(FlagText(pm.flag)),
                    Comments(ScheduleOf(record, KindAt(kind)).comments)});
  }
  body += "<h2>Schedules</h2>\n" +
          Table({"Kind", "Cycle (days)", "Last date", "Due date", "Work order", "Comments"}, rows,
                "schedules");
  // Only the part is set, so the history is chosen by part; EquipmentPage sets only the equipment
  // instead.
  HistoryFilter filter;
  filter.part_id = record.part_id;
  body += "<h2>History</h2>\n" + HistoryTable(plant, SelectHistory(plant, filter));
  Reply reply;
  reply.body = RenderPage({"Part " + summary.id, body});
  return reply;
}

}  // namespace web
}  // namespace zol
