// The scripted session the reliability tests run in line mode, from an
// empty drive C: two pieces of equipment added, four parts added, one part
// moved to the other equipment, one deleted, report 11 NEW, three completed
// tickets in zolwot, report 53 (which sorts the history), the shutdown.
// And what must hold of the files wherever the session was stopped.
#ifndef ZOL_TESTS_RELIABILITY_SESSION_H_
#define ZOL_TESTS_RELIABILITY_SESSION_H_

#include <string>
#include <vector>

#include "base/records.h"
#include "plant/data_check.h"
#include "tests/testing.h"

namespace zol {
namespace testing {

inline std::vector<std::string> PartAnswers(const std::string& id, const std::string& description,
                                            const std::string& equipment,
                                            const std::string& last_inspection) {
  std::vector<std::string> lines = {id, description, "", equipment};
  lines.insert(lines.end(), 12, "");  // comment lines
  for (const char* line : {"", "", "30", "60", "0", "MECH"}) lines.push_back(line);
  lines.insert(lines.end() - 6, last_inspection);
  return lines;
}

inline std::vector<std::string> SessionLines() {
  std::vector<std::string> lines = {"", "22JUN91", "C", "e", "a"};
  for (const char* id : {"eq001", "eq002"}) {
    for (const char* line : {id, "CONVEYOR", "PLANT1", "", "", "", "", "01JAN90"})
      lines.push_back(line);
  }
  lines.insert(lines.end(), {"", "", "p", "a"});
  for (const auto& part : {PartAnswers("pa001", "GEAR BOX", "eq001", "01MAY91"),
                           PartAnswers("pa002", "BELT", "eq001", "10MAY91"),
                           PartAnswers("pa003", "MOTOR", "eq001", ""),
                           PartAnswers("pa004", "ROLLER", "eq002", "20JUN91")}) {
    lines.insert(lines.end(), part.begin(), part.end());
  }
  lines.insert(lines.end(), {"", "g", "pa002", "2", "eq002", "", "d", "pa003", "yes", "", ""});
  lines.insert(lines.end(), {"r", "11", "new", ""});
  lines.insert(lines.end(), {"w", "pa004", "I", "21JUN91", "0:30", "pa001", "L", "20JUN91", "1:00",
                             "pa002", "I", "22JUN91", "2:15", ""});
  lines.insert(lines.end(), {"r", "53", "", "", "q", "no"});
  return lines;
}

inline std::string Joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

// The three tickets of the session, in the order they are entered, as the
// history holds them, and whether a part record shows one as done.
struct Ticket {
  HistoryRecord history;
  bool (*done_in)(const PartRecord& part);
};

inline HistoryRecord Done(const char* equipment, const char* part, float date, const char* type,
                          float man_hours) {
  HistoryRecord h;
  h.equipment_id = equipment;
  h.part_id = part;
  h.pm_date = date;
  h.pm_type = type;
  h.man_hours = man_hours;
  return h;
}

inline std::vector<Ticket> SessionTickets() {
  return {
      {Done("EQ002", "PA004", 91172, "I", 0.5f),
       [](const PartRecord& p) { return p.last_inspection_date == 91172; }},
      {Done("EQ001", "PA001", 91171, "L", 1.0f),
       [](const PartRecord& p) {
         return p.last_lubrication_date == 91171 && p.lubrication_flag == 0 &&
                p.inspection_flag == 0;
       }},
      {Done("EQ002", "PA002", 91173, "I", 2.25f),
       [](const PartRecord& p) {
         return p.last_inspection_date == 91173 && p.inspection_flag == 0;
       }},
  };
}

// Wherever the session stopped: the check finds nothing wrong, the history
// holds the first tickets entered, each once, and a ticket is in the
// history exactly when its part shows it done. Returns the failures.
inline std::string SessionStateProblems(const std::string& drive) {
  std::string problems;
  DataCheck check = CheckDataFolder(drive);
  for (const std::string& p : check.problems) problems += p + "\n";
  std::string history = FileAsWritten(drive, kHistoryFile);
  std::string parts = FileAsWritten(drive, kPartsFile);
  std::vector<Ticket> tickets = SessionTickets();
  size_t records = history.size() / HistoryRecord::kLength;
  size_t done = 0;
  for (size_t t = 0; t < tickets.size(); ++t) {
    std::string wanted = tickets[t].history.Encode();
    size_t copies = 0;
    for (size_t r = 0; r < records; ++r) {
      if (history.compare(r * HistoryRecord::kLength, HistoryRecord::kLength, wanted) == 0)
        ++copies;
    }
    if (copies > 1) problems += "ticket " + std::to_string(t + 1) + " is in the history twice\n";
    if (copies == 1) {
      if (done != t)
        problems += "ticket " + std::to_string(t + 1) + " is in the history, an earlier one not\n";
      ++done;
    }
    bool in_part = false;
    for (size_t k = 0; k + PartRecord::kLength <= parts.size(); k += PartRecord::kLength) {
      PartRecord part = PartRecord::Decode(parts.substr(k, PartRecord::kLength));
      if (part.IsActive() && part.part_id == tickets[t].history.part_id)
        in_part = tickets[t].done_in(part);
    }
    if (in_part != (copies > 0)) {
      problems += "ticket " + std::to_string(t + 1) +
                  (in_part ? " is done in its part but not in the history\n"
                           : " is in the history but not done in its part\n");
    }
  }
  if (records != done)
    problems += "the history holds " + std::to_string(records) + " records, " +
                std::to_string(done) + " of them from the tickets\n";
  return problems;
}

}  // namespace testing
}  // namespace zol

#endif  // ZOL_TESTS_RELIABILITY_SESSION_H_
