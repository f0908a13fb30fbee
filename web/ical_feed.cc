/*
 * Writes a plant's due PMs as iCalendar text piece by piece, and decides what a key in a request
 * opens. The FeedWriter constructor fixes the time stamp and takes the due list; each Next call
 * then appends events to the caller's text, and a cursor into that list carries over to the
 * following call. Free text is escaped first and the whole property line folded afterwards, so the
 * fold counts the added backslashes too.
 */
#include "web/ical_feed.h"

#include <algorithm>
#include <cstdio>

#include "web/access.h"
#include "web/calendar.h"
#include "web/due_list.h"
#include "web/html.h"
#include "web/open_orders.h"
#include "web/reply.h"

namespace zol {
namespace web {
namespace {

// The kind as the tickets' banners name it.
const char* const kKindWords[3] = {"INSPECT", "LUBRICATE", "REPLACE"};
constexpr size_t kFoldAt = 75;

// Picks the digits by position, so the text must be laid out as YYYY-MM-DD: 1991-07-22 gives
// 19910722.
std::string BasicDate(const CivilDate& date) {
  std::string iso = IsoText(date);
  return iso.substr(0, 4) + iso.substr(5, 2) + iso.substr(8, 2);
}

// The stored identifier in hex: any byte a foreign file holds gives a UID
// of plain characters, and two parts never share one.
std::string HexId(const StoredId& id) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string hex;
  for (char c : id) {
    // Without the cast a byte above 0x7F could be negative where char is signed, and would index
    // before the table.
    hex += kHex[static_cast<unsigned char>(c) >> 4];
    hex += kHex[static_cast<unsigned char>(c) & 15];
  }
  return hex;
}

// Lines that show as empty are dropped, and a line end goes only between the kept ones, never
// after the last.
std::string CommentsText(const CommentLines& lines) {
  std::string text;
  for (const std::string& line : lines) {
    std::string shown = StoredText(line);
    if (shown.empty()) continue;
    if (!text.empty()) text += '\n';
    text += shown;
  }
  return text;
}

void Property(std::string* out, const std::string& name, const std::string& value) {
  *out += FoldedLine(name + ":" + value);
}

void Event(std::string* out, const Plant& plant, const DuePm& due, const std::string& base_url,
           const std::string& stamp) {
  const PartSummary& part = plant.parts()[static_cast<size_t>(due.part)];
  long serial = due.due;
  // A PM never done is dated today, so its event moves on with the plant's day.
  if (due.never_done) SerialOf(plant.today(), &serial);  // due now: shown today
  CivilDate day = FromSerial(serial);
  std::string equipment = part.equipment_id;
  if (const EquipmentSummary* active = plant.EquipmentOfPart(part)) {
    equipment += " " + active->description;
  }
  PartRecord record = plant.Part(due.part);
  std::string description;
  std::string order = OrderText(OrderOf(part.pm[due.kind], plant.today()));
  if (!order.empty()) description = "Work " + order + ".\n";
  if (due.never_done) description += "Never done: due now.\n";
  description += CommentsText(ScheduleOf(record, KindAt(due.kind)).comments);
  *out += "BEGIN:VEVENT\r\n";
  // NEVER stands in for the date because that event's day moves: a dated UID would change daily
  // and look like a new event each time.
  Property(out, "UID",
           HexId(part.stored_id) + "-" + KindLetter(due.kind) + "-" +
               (due.never_done ? std::string("NEVER") : BasicDate(day)) + "@zolpm");
  Property(out, "DTSTAMP", stamp);
  Property(out, "DTSTART;VALUE=DATE", BasicDate(day));
  // The end date of an all-day event is exclusive, hence the next day. Going through the serial
  // number carries over month ends: 31 July ends on 1 August.
  Property(out, "DTEND;VALUE=DATE", BasicDate(FromSerial(ToSerial(day) + 1)));
  Property(out, "SUMMARY",
           FeedText(std::string(kKindWords[due.kind]) + " " + part.id + " " + part.description +
                    " (" + equipment + ")"));
  if (!description.empty()) Property(out, "DESCRIPTION", FeedText(description));
  Property(out, "URL", base_url + "/parts/" + LinkId(part.stored_id));
  Property(out, "TRANSP", "TRANSPARENT");
  *out += "END:VEVENT\r\n";
}

// Only the trade is tested here, since the department already went into the choice of the due
// list. An empty trade takes every PM.
bool Chosen(const Plant& plant, const FeedChoice& choice, const DuePm& due) {
  const PartSummary& part = plant.parts()[static_cast<size_t>(due.part)];
  if (!choice.trade.empty() && !SameCode(part.trade, choice.trade)) return false;
  return true;
}

}  // namespace

// One pass over the input, so the backslashes it adds are not escaped again. A CR LF pair comes
// out as a single \n.
std::string FeedText(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '\\' || c == ';' || c == ',') {
      out += '\\';
      out += c;
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\r' || (static_cast<unsigned char>(c) < 0x20 && c != '\t')) {
      continue;  // no control character is allowed in a TEXT value
    } else {
      out += c;
    }
  }
  return out;
}

std::string FoldedLine(const std::string& line) {
  std::string out;
  size_t at = 0, limit = kFoldAt;
  // A line that just fits is not folded. 150 plain characters give pieces of 75, 74 and 1.
  while (line.size() - at > limit) {
    size_t end = at + limit;
    // Back to the start of a UTF-8 character.
    while (end > at && (static_cast<unsigned char>(line[end]) & 0xC0) == 0x80) --end;
    out += line.substr(at, end - at) + "\r\n ";
    at = end;
    limit = kFoldAt - 1;  // the continuation's blank counts
  }
  return out + line.substr(at) + "\r\n";
}

FeedWriter::FeedWriter(std::shared_ptr<const Plant> plant, const FeedChoice& choice,
                       std::string base_url, std::time_t now)
    : plant_(std::move(plant)), choice_(choice), base_url_(std::move(base_url)) {
  std::tm utc{};
  gmtime_r(&now, &utc);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%SZ", &utc);
  stamp_ = stamp;
  // The member is passed, not the parameter, which was moved from above.
  due_ = SharedDuePms(plant_, choice.days, choice.department);
}

// The last piece comes with the false result, so the caller must still send what was appended
// then, and must not call again: the closing line would be written twice.
bool FeedWriter::Next(std::string* out) {
  constexpr size_t kEventsAPiece = 32;  // a few dozen kilobytes a piece
  if (!started_) {
    *out +=
        "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//zolpm//PM view//EN\r\n"
        "CALSCALE:GREGORIAN\r\nMETHOD:PUBLISH\r\n";
    Property(out, "X-WR-CALNAME", "PMs due");
    started_ = true;
  }
  const std::vector<DuePm>& due = *due_;
  // Entries that are not chosen advance the cursor but do not count towards the piece. With 70
  // chosen events the calls write 32, 32 and 6.
  for (size_t written = 0; next_ < due.size() && written < kEventsAPiece; ++next_) {
    if (!Chosen(*plant_, choice_, due[next_])) continue;
    Event(out, *plant_, due[next_], base_url_, stamp_);
    ++written;
  }
  if (next_ < due.size()) return true;
  *out += "END:VCALENDAR\r\n";
  return false;
}

FeedAccess FeedAccessOf(const std::string& path, bool has_key, const std::string& key,
                        const std::string& feed_key) {
  if (path != kFeedPath || !has_key) return FeedAccess::kAsAnyPage;
  // The test for an empty feed key comes first, so that with none set even an empty key is
  // refused.
  if (!feed_key.empty() && SameSecret(key, feed_key)) return FeedAccess::kByKey;
  return FeedAccess::kRefused;
}

}  // namespace web
}  // namespace zol
