// A printable sheet of part labels, two across as report 54 lays them out,
// each with the QR code of its part's page. The print style sizes them for
// 1 1/2 x 4 inch labels (2 x 7 on Letter) or 34 x 99 mm (2 x 8 on A4).
#include "web/html.h"
#include "web/pages/pages.h"
#include "web/qr_svg.h"

namespace zol {
namespace web {
namespace {

std::string LabelLine(const char* caption, const std::string& value, const std::string& text) {
  return "<div class=\"label-line\"><span class=\"caption\">" + std::string(caption) +
         "</span> <span class=\"value\">" + Escape(value) + "</span> <span class=\"text\">" +
         Escape(text) + "</span></div>";
}

std::string Label(const PageContext& context, const PartSummary& part) {
  const EquipmentSummary* equipment = context.plant.EquipmentOfPart(part);
  const std::string& department = context.plant.DepartmentOf(part);
  return "<div class=\"label\"><div class=\"label-text\">" +
         LabelLine("PART:", part.id, part.description) +
         LabelLine("EQUIP:", part.equipment_id, equipment ? equipment->description : "") +
         LabelLine("INVNT:", "", "") + "<div class=\"label-line\"><span class=\"caption\">DEPT:" +
         "</span> <span class=\"value\">" + Escape(department) +
         "</span> <span class=\"caption\">TRADE:</span> <span class=\"value\">" +
         Escape(part.trade) + "</span></div></div>" +
         QrSvg(context.base_url + "/parts/" + LinkId(part.stored_id)) + "</div>\n";
}

// The QR codes hold the listening address unless the plant's was given: a
// loopback one leads a phone nowhere.
std::string AddressNote(const PageContext& context) {
  if (context.public_url) return "";
  return "<p class=\"screen-only warning\" id=\"address-note\">The QR codes hold the listening "
         "address " +
         Escape(context.base_url) +
         "/, as no --public-url was given: start zolweb with --public-url and the plant's "
         "address (for example http://10.1.2.3:8437/) before printing labels for phones.</p>\n";
}

}  // namespace

Reply LabelsPage(const PageContext& context, const Query& query) {
  const Plant& plant = context.plant;
  std::string equipment_id = query.Text("equipment", kIdentifierWidth);
  std::string department = query.Text("department", kCodeWidth);
  std::string sheet = query.Get("sheet", "letter");
  if (sheet != "letter" && sheet != "a4") throw Refusal(400, "sheet must be letter or a4");
  int equipment = -1;
  if (!equipment_id.empty()) {
    equipment = plant.FindEquipment(equipment_id);
    if (equipment < 0) throw Refusal(404, "there is no equipment " + equipment_id);
  }
  int per_sheet = sheet == "a4" ? 16 : 14;
  // A page of the whole plant would be tens of megabytes: 50 sheets a page.
  long first = query.Number("start", 0, 0, 1000000);
  long most = per_sheet * 50;
  auto chosen = [&](const PartSummary& part) {
    if (equipment >= 0 && part.equipment != equipment) return false;
    return department.empty() ||
           (plant.EquipmentOfPart(part) && SameCode(plant.DepartmentOf(part), department));
  };
  // Counted first, then written straight into the page: the page of 50
  // sheets is held once while it is made, not in three copies.
  int count = 0;
  long matching = 0;
  for (const PartSummary& part : plant.parts()) {
    if (!chosen(part)) continue;
    if (matching++ >= first && count < most) ++count;
  }
  std::string more;
  if (first + count < matching) {
    more = "<p class=\"screen-only\"><a id=\"more-labels\" href=\"/labels?equipment=" +
           Escape(UrlEncode(equipment_id)) + "&amp;department=" + Escape(UrlEncode(department)) +
           "&amp;sheet=" + sheet + "&amp;start=" + std::to_string(first + count) +
           "\">The next labels</a></p>\n";
  }
  std::string page = PageHead({"Part labels", ""});
  page +=
      "<form method=\"get\" action=\"/labels\" class=\"screen-only\">Equipment <input "
      "name=\"equipment\" size=\"5\" value=\"" +
      Escape(equipment_id) + "\"> department <input name=\"department\" size=\"6\" value=\"" +
      Escape(department) + "\"> sheet <select name=\"sheet\"><option value=\"letter\"" +
      (sheet == "letter" ? " selected" : "") + ">Letter, 2 x 7</option><option value=\"a4\"" +
      (sheet == "a4" ? " selected" : "") +
      ">A4, 2 x 8</option></select> <button>Show</button></form>\n<p class=\"screen-only\" "
      "id=\"label-count\">" +
      std::to_string(count) + " of " + std::to_string(matching) +
      " labels; print this page on label sheets.</p>\n" + AddressNote(context) +
      "<div class=\"labels " + sheet + "\" id=\"labels\">";
  int written = 0;
  long seen = 0;
  for (const PartSummary& part : plant.parts()) {
    if (!chosen(part) || seen++ < first || written >= most) continue;
    if (written % per_sheet == 0)
      page += written == 0 ? "<div class=\"sheet\">" : "</div><div class=\"sheet\">";
    page += Label(context, part);
    ++written;
  }
  if (written > 0) page += "</div>\n";
  page += "</div>\n" + more + kPageTail;
  Reply reply;
  reply.body = std::move(page);
  return reply;
}

}  // namespace web
}  // namespace zol
