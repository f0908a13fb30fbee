// The returned work orders in the pages: a part's open orders with their
// forms, and the returns log for the supervisor.
#include <algorithm>

#include "plant/returns_log.h"
#include "web/calendar.h"
#include "web/html.h"
#include "web/open_orders.h"
#include "web/pages/pages.h"
#include "web/paging.h"
#include "web/returns_desk.h"
#include "web/returns_pages.h"

namespace zol {
namespace web {
namespace {

constexpr const char* kWaitingText = "returned, waiting to be entered";

// A day number that is no calendar date gives an empty text instead of an error.
std::string Iso(float day_number) {
  CivilDate date;
  return ToCivil(day_number, &date) ? IsoText(date) : std::string();
}

// Takes blanks and NULs off the end in any mixture, so that padded fields of a record compare
// equal to typed text. Blanks at the front stay.
std::string Trimmed(std::string text) {
  while (!text.empty() && (text.back() == ' ' || text.back() == '\0')) text.pop_back();
  return text;
}

// The form calls this beside each field and gets a text only for the one field the refusal names.
// Without a refusal the result is empty, so the calls need no test.
std::string RefusalFor(const ReturnFormView* refused, const std::string& field) {
  if (!refused || refused->refusal.field != field) return "";
  return "<p class=\"refusal\" id=\"refusal-" + field + "\">" + Escape(refused->refusal.why) +
         "</p>";
}

// An open order of a part: its kind and the flag that holds it (the number,
// negative for a re-active order).
struct PartOrder {
  // The index into the part's pm array, which KindName and KindLetter take as well.
  int kind = 0;
  int16_t flag = 0;
  OrderState state;
};

// The form under an order: date done (today unless typed), man-hours, note.
std::string ReturnFormHtml(const PageContext& context, const PartSummary& part,
                           const PartOrder& order, const ReturnFormView* refused) {
  // Null for a fresh form, and then each field below falls back to its default. After a refusal
  // the person's own answers are put back, even the wrong one, so that it can be corrected.
  const ReturnForm* typed = refused ? &refused->typed : nullptr;
  std::string today = Iso(context.plant.today());
  std::string date = typed ? typed->date_done : today;
  // The plain number serves for the page's ids, while the hidden order field below carries the
  // signed flag. A re-active order 123 thus has the form return-123 but sends -123, and SameOrder
  // needs that sign to find the form again.
  std::string id = std::to_string(order.state.number);
  std::string html = "<form class=\"return\" method=\"post\" action=\"/parts/" +
                     LinkId(part.stored_id) + "/return\" id=\"return-" + id + "\">\n";
  html += "<input type=\"hidden\" name=\"form_token\" value=\"" + Escape(context.form_token) +
          "\">\n<input type=\"hidden\" name=\"kind\" value=\"" + KindLetter(order.kind) +
          "\">\n<input type=\"hidden\" name=\"order\" value=\"" + std::to_string(order.flag) +
          "\">\n";
  // The order is a hidden field with no place of its own on the screen, so a refusal about it
  // stands at the head of the form.
  html += RefusalFor(refused, "order");
  // A browser without a date picker shows a text field: DDMMMYY is taken too.
  html += "<label>Date done <input type=\"date\" name=\"date_done\" value=\"" + Escape(date) +
          "\" max=\"" + today + "\" placeholder=\"DDMMMYY\" required></label>" +
          RefusalFor(refused, "date_done") + "\n";
  html +=
      "<label>Man-hours <input type=\"text\" name=\"man_hours\" inputmode=\"numeric\" "
      "placeholder=\"H:MM\" autocomplete=\"off\" value=\"" +
      Escape(typed ? typed->man_hours : std::string()) + "\" required></label>" +
      RefusalFor(refused, "man_hours") + "\n";
  html += "<label>Note <textarea name=\"note\" maxlength=\"200\" rows=\"2\">" +
          Escape(typed ? typed->note : std::string()) + "</textarea></label>" +
          RefusalFor(refused, "note") + "\n";
  html += "<button>Record the work done</button>\n</form>\n";
  return html;
}

// Kind and flag must both agree, so a refusal returns to one kind's form even if another kind
// holds the same number. The flag is compared as text: an order sent as 012 does not match the
// flag 12.
bool SameOrder(const ReturnFormView* refused, const PartOrder& order) {
  return refused && refused->typed.kind == KindLetter(order.kind) &&
         refused->typed.order == std::to_string(order.flag);
}

// Each filter left empty lets every record through, and those given must all hold. The person must
// match in full and in the same case, once the stored text is converted and its padding removed.
bool Matches(const ReturnRecord& r, const std::string& person, const std::string& state,
             const std::string& date) {
  if (!person.empty() && Trimmed(StoredText(r.person)) != person) return false;
  if (!state.empty()) {
    // The query's words are mapped to the log's own state values. A word other than these three
    // would filter out nothing, which is why ReturnsPage refuses it beforehand.
    std::string s = Trimmed(r.state);
    if ((state == "waiting" && s != kReturnWaiting) ||
        (state == "entered" && s != kReturnEntered) ||
        (state == "not-entered" && s != kReturnNotEntered)) {
      return false;
    }
  }
  // Compared as ISO text. A record whose day number is no date gives an empty text and so never
  // matches a date asked for.
  return date.empty() || Iso(r.date_done) == date;
}

}  // namespace

std::string OpenOrdersSection(const PageContext& context, const PartSummary& part,
                              const ReturnFormView* refused) {
  // The open orders are gathered before anything is written, so that a part without one gets a
  // sentence in place of an empty list.
  std::vector<PartOrder> orders;
  for (int kind = 0; kind < 3; ++kind) {
    // A number of 0 means that this schedule has no open order.
    OrderState state = OrderOf(part.pm[kind], context.plant.today());
    if (state.number != 0) orders.push_back({kind, part.pm[kind].flag, state});
  }
  std::string html = "<section id=\"open-orders\">\n<h2>Open work orders</h2>\n";
  if (orders.empty()) return html + "<p>No work order is open for this part.</p>\n</section>\n";
  for (const PartOrder& order : orders) {
    bool waiting = context.plant.ReturnWaiting(part, order.kind);
    std::string id = std::to_string(order.state.number);
    html += "<div class=\"order\" id=\"order-" + id + "\">\n<p><strong>Order " + id + "</strong> " +
            KindName(order.kind) + (order.state.reactive ? " (re-active)" : "") + ", issued " +
            DateCell(order.state.issued) + "</p>\n";
    // A return already waiting takes the place of the form, so the page does not offer to record
    // the same order twice. A person who may not close orders sees the order alone.
    if (waiting) {
      html += "<p class=\"waiting\">" + std::string(kWaitingText) + "</p>\n";
    } else if (context.may_close) {
      // The refusal is passed only to the form it came from; given to all, it would put the typed
      // answers and the reason under each of the part's orders.
      html += ReturnFormHtml(context, part, order, SameOrder(refused, order) ? refused : nullptr);
    }
    html += "</div>\n";
  }
  return html + "</section>\n";
}

// The constant is private to this file, so this function is how other pages show the same words.
std::string WaitingText() { return kWaitingText; }

Reply ReturnsPage(const PageContext& context, const Query& query) {
  const Plant& plant = context.plant;
  std::string person = query.Text("person", kPersonLength);
  std::string state = query.Get("state");
  if (!state.empty() && state != "waiting" && state != "entered" && state != "not-entered") {
    throw Refusal(400, "state must be waiting, entered or not-entered");
  }
  std::string date = query.Get("date");
  CivilDate civil;
  // The parsed date serves only as a check; Matches compares the text itself.
  if (!date.empty() && !ParseIso(date, &civil)) throw Refusal(400, "date must be YYYY-MM-DD");
  const std::vector<ReturnRecord>& log = plant.returns();
  // Pointers into the plant's own log, so records are not copied. They hold as long as the
  // context's plant does, which outlasts this function.
  std::vector<const ReturnRecord*> chosen;
  // The test comes before the decrement, so the body sees the last index down to 0 and an empty
  // log is skipped. A condition of "i >= 0" would never end, since size_t has no negative values.
  for (size_t i = log.size(); i-- > 0;) {  // the latest first
    if (Matches(log[i], person, state, date)) chosen.push_back(&log[i]);
  }
  // A page at a time: only its rows are written out.
  PageSpan span = PageOf(query, static_cast<long>(chosen.size()));
  std::vector<std::vector<std::string>> rows;
  for (size_t i = span.first; i < span.end; ++i) {
    const ReturnRecord& r = *chosen[i];
    // The log can name a part the plant does not find; its stored identifier is then shown as text
    // without a link.
    int part = plant.FindStoredPart(r.part_id);
    std::string part_cell = part < 0 ? Escape(StoredText(r.part_id))
                                     : PartLink(plant.parts()[static_cast<size_t>(part)]);
    // A kind the log does not name is shown as an inspection, as the plant
    // counts it.
    std::string kind = KindName(std::max(KindIndexOf(r.pm_type), static_cast<int>(kInspection)));
    std::string shown_state = ReturnStateText(r);
    // The waiting state is shown in the same words as on the part's page.
    if (shown_state == "waiting") shown_state = kWaitingText;
    // The cells must keep the order and number of the headings given to Table below. The order
    // appears without its sign, so the flag -123 reads 123.
    rows.push_back({Escape(Trimmed(r.recorded_at)), part_cell, kind,
                    std::to_string(r.order_flag < 0 ? -r.order_flag : r.order_flag),
                    DateCell(r.date_done), HoursText(r.man_hours), Escape(StoredText(r.note)),
                    Escape(StoredText(r.person)), Escape(Trimmed(r.address)), Escape(shown_state),
                    Escape(Trimmed(r.entered_at))});
  }
  // Writes the opening tag only; the caller adds the label and the closing tag. The empty value
  // stands for any state and is selected when the query has none.
  auto selected = [&](const char* value) {
    return std::string("<option value=\"") + value + "\"" + (state == value ? " selected" : "") +
           ">";
  };
  std::string body =
      "<form method=\"get\" action=\"/returns\" class=\"filters\"><label>Person <input "
      "name=\"person\" size=\"12\" value=\"" +
      Escape(person) + "\"></label> <label>State <select name=\"state\">" + selected("") +
      "any</option>" + selected("waiting") + "waiting</option>" + selected("entered") +
      "entered</option>" + selected("not-entered") +
      "not entered</option></select></label> <label>Date done <input type=\"date\" "
      "name=\"date\" value=\"" +
      Escape(date) + "\"></label> <button>Show</button></form>\n";
  // Counts every return that passes the filters, not just the rows of this page.
  body += "<p id=\"returns-count\">" + std::to_string(chosen.size()) + " returns.</p>\n";
  std::string pages = PageLinks("/returns", query, span);
  body += pages + "<div class=\"wide\">" +
          Table({"Received (UTC)", "Part", "Kind", "Order", "Date done", "Man-hours", "Note",
                 "Person", "From", "State", "Entered (UTC)"},
                rows, "returns") +
          "</div>\n" + pages;
  Reply reply;
  reply.body = RenderPage({"Returned work orders", body});
  return reply;
}

}  // namespace web
}  // namespace zol
