/*
 * Checks the answers typed for a finished maintenance ticket and enters the ticket in the parts
 * and history files. A check returns an empty refusal when its answer stands, otherwise the field
 * at fault and the words for it; the two that read typed text set their output only when they
 * accept it. EnterCompletedTicket repeats none of these checks, so they have to come before it.
 */
#include "plant/completed_ticket.h"

#include <cmath>

#include "base/dates.h"
#include "plant/iso_date.h"
#include "storage/write_group.h"

namespace zol {
namespace {

TicketRefusal Refuse(TicketRefusal::Field field, std::string why) {
  TicketRefusal refusal;
  refusal.field = field;
  refusal.why = std::move(why);
  return refusal;
}

// The rounding of the ticket entry stays inside 16 bits.
bool FitsInt16(double value) {
  // Tested after rounding, so 32767.4 passes and 32768 does not; isfinite comes first because NaN
  // and infinity have no 16-bit value.
  return std::isfinite(value) && std::nearbyint(value) >= -32768 && std::nearbyint(value) <= 32767;
}

}  // namespace

HistoryRecord HistoryOfTicket(const CompletedTicket& ticket) {
  HistoryRecord history;
  history.equipment_id = ticket.part.equipment_id;
  history.part_id = ticket.part_id;
  history.pm_date = ticket.maintenance_date;
  history.pm_type = PmTypeLetter(ticket.kind);
  history.percent_wear = 0;
  history.man_hours = ticket.man_hours;
  return history;
}

// The part is written back whole from the ticket's copy, so that copy must be the record as it now
// stands in the file.
void EnterCompletedTicket(DataFiles& files, const CompletedTicket& ticket, int16_t history_number) {
  PartRecord part = ticket.part;
  RecordCompletion(ticket.kind, ticket.maintenance_date, &part);
  HistoryRecord history = HistoryOfTicket(ticket);
  WriteGroup group(files);
  files.parts().Write(ticket.part_number, part);
  files.history().Write(history_number, history);
  group.Commit();
}

TicketRefusal CheckMaintenanceDate(const std::string& text, float today, float* day_number) {
  if (text.empty()) return Refuse(TicketRefusal::kDate, "Give the date the work was done.");
  float day = 0;
  if (!ParseIsoDate(text, &day)) {
    DateParts parts;
    std::string message;
    // A date refused only for being later is let through here, so that both typed forms meet the
    // same test against today below.
    if (!DateToDayNumber(text, today, &parts, &message) && message != kLaterMessage) {
      return Refuse(TicketRefusal::kDate,
                    "The date is not a real date: type it as DDMMMYY (02JAN27) or pick it.");
    }
    day = parts.day_number;
  }
  if (day > today) return Refuse(TicketRefusal::kDate, "The date is later than today.");
  *day_number = day;
  return {};
}

TicketRefusal CheckManHours(const std::string& text, float* man_hours) {
  size_t colon = text.find(':');
  // Both sides of the colon are tested before ParseManHours sees them: 40000:00 is refused here,
  // while 1000:00 fits 16 bits and is left to the parser's own limit. Text without a colon skips
  // this and gets the parser's kNoColon.
  if (colon != std::string::npos && (!FitsInt16(LeadingNumber(text.substr(0, colon))) ||
                                     !FitsInt16(LeadingNumber(text.substr(colon + 1))))) {
    return Refuse(TicketRefusal::kManHours, "The hours must be 0 to 999.");
  }
  ManHours entry = ParseManHours(text);
  switch (entry.verdict) {
    case ManHours::kAccepted:
      *man_hours = entry.value;
      return {};
    case ManHours::kNoColon:
      return Refuse(TicketRefusal::kManHours, "Type the man-hours as H:MM, with a colon (2:30).");
    case ManHours::kMinutesRefused:
      return Refuse(TicketRefusal::kManHours, "The minutes must be 0 to 59.");
    case ManHours::kHoursRefused:
      return Refuse(TicketRefusal::kManHours, "The hours must be 0 to 999.");
  }
  return {};
}

// The kind is looked at first, so a blocked out kind is the refusal given even when the history is
// full as well. The count is the one before the append.
TicketRefusal CheckKindAndRoom(const PartRecord& part, PmKind kind, int16_t history_count) {
  if (IsBlockedOut(part, kind)) {
    return Refuse(TicketRefusal::kKind, std::string("The ") + PmKindName(kind) +
                                            " was blocked out for this part when it was added.");
  }
  if (!HistoryHasRoom(history_count)) {
    return Refuse(TicketRefusal::kHistory,
                  "The history file is full (32767 records): it must be archived first.");
  }
  return {};
}

}  // namespace zol
