// A completed work order ticket and the rules it is entered by, the same
// for the ticket entry at the terminal and for a return recorded at the
// machine: the kind must not be blocked out for the part, the date must be
// a real day no later than today, the man-hours are taken as HHH:MM, the
// history must have room for one more record; entering sets the last dates
// the kind covers, clears their flags and appends one history record, as
// one group of writes.
#ifndef ZOL_PLANT_COMPLETED_TICKET_H_
#define ZOL_PLANT_COMPLETED_TICKET_H_

#include <cstdint>
#include <string>

#include "base/records.h"
#include "plant/history_count.h"
#include "plant/man_hours.h"
#include "plant/pm_completion.h"
#include "storage/data_files.h"

namespace zol {

struct CompletedTicket {
  std::string part_id;  // as looked up: upper case
  RecordNumber part_number = 0;
  PartRecord part;  // as read
  PmKind kind = PmKind::kInspection;
  float maintenance_date = 0;  // DayNumber
  float man_hours = 0;
};

// Whether the history can count one more record.
inline bool HistoryHasRoom(int16_t history_count) { return history_count < kHistoryCapacity; }

// The record a ticket appends to the history.
HistoryRecord HistoryOfTicket(const CompletedTicket& ticket);

// Writes the part with its dates set and flags cleared, then the history
// record under number `history_number` (the count after the append), as one
// group. Called inside an open WriteGroup the writes join it, so that other
// writes (the returns log's mark) commit with them or not at all.
void EnterCompletedTicket(DataFiles& files, const CompletedTicket& ticket, int16_t history_number);

// Which answer of a ticket typed elsewhere than at the terminal was refused
// (by the same rules), and why, in words for the person who typed it.
struct TicketRefusal {
  enum Field { kNone, kKind, kDate, kManHours, kHistory };
  Field field = kNone;
  std::string why;
  bool refused() const { return field != kNone; }
};

// The maintenance date of a typed text: DDMMMYY as the terminal takes it,
// or YYYY-MM-DD as a date picker sends it; a real day no later than today.
TicketRefusal CheckMaintenanceDate(const std::string& text, float today, float* day_number);
// The man-hours of a typed H:MM, by the ticket entry's rules; a number too
// large for the entry is refused here rather than stopping a program.
TicketRefusal CheckManHours(const std::string& text, float* man_hours);
// The kind, blocked out or not, and the room in the history.
TicketRefusal CheckKindAndRoom(const PartRecord& part, PmKind kind, int16_t history_count);

}  // namespace zol

#endif  // ZOL_PLANT_COMPLETED_TICKET_H_
