// Where the web view takes the work orders a technician returns from the
// machine: each is checked by the ticket entry's own rules, appended to the
// returns log and synced before it is confirmed, and entered into the part
// and the history later, in the order received, only while the view holds
// the drive's lock, which it takes as the programs take it, when no
// operator works on the drive, and gives back at once.
#ifndef ZOL_WEB_RETURNS_DESK_H_
#define ZOL_WEB_RETURNS_DESK_H_

#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "base/records.h"
#include "plant/completed_ticket.h"
#include "storage/file_system.h"
#include "web/plant.h"

namespace zol {
namespace web {

// The answers of a return's form, as typed.
struct ReturnForm {
  std::string part_id;    // as linked or typed
  std::string kind;       // "I", "L" or "R"
  std::string order;      // the flag the order was shown with (negative: re-active)
  std::string date_done;  // DDMMMYY or YYYY-MM-DD
  std::string man_hours;  // H:MM
  std::string note;       // UTF-8, optional
};

// Who returns it, from where.
struct Returner {
  std::string person;
  std::string address;
};

// The field a refusal is about: "order", "date_done", "man_hours", "note".
struct ReturnRefusal {
  std::string field;
  std::string why;
};

struct ReturnOutcome {
  bool recorded = false;
  ReturnRefusal refusal;  // when not recorded
  long number = 0;        // the record of the log
};

inline constexpr size_t kNoteLength = 200;
inline constexpr size_t kPersonLength = 32;

// The current UTC time as the log keeps it: YYYY-MM-DDTHH:MM:SSZ.
std::string UtcNow();

class ReturnsDesk {
 public:
  ReturnsDesk(std::string folder, float today, FileSystem& fs = PosixFileSystem());
  ~ReturnsDesk();
  ReturnsDesk(const ReturnsDesk&) = delete;
  ReturnsDesk& operator=(const ReturnsDesk&) = delete;

  // Checks a return against the plant as the page showed it and the log as
  // it stands; a return accepted is on the disk, synced, when this returns.
  // A refusal writes nothing.
  ReturnOutcome Record(const Plant& plant, const ReturnForm& form, const Returner& who);

  // Enters the waiting returns when the drive is free. False when some
  // still wait for the next try: an operator holds the drive, or the
  // history is full until it is archived.
  bool EnterWaiting();

  // Tries in a thread of its own: at once after a return is recorded, and
  // every quarter of a second while some still wait.
  void Start();
  void Stop();

  // The log as it stands.
  std::vector<ReturnRecord> Returns();

 private:
  std::string LogPath() const { return folder_ + "/" + kReturnsFile; }
  std::vector<ReturnRecord> ReadLog();
  void Run();

  std::string folder_;
  float today_;
  FileSystem& fs_;
  std::mutex mutex_;  // one append or one entering at a time
  std::mutex wake_mutex_;
  std::condition_variable wake_;
  bool woken_ = false;
  bool stopping_ = false;
  std::thread thread_;
};

}  // namespace web
}  // namespace zol

#endif  // ZOL_WEB_RETURNS_DESK_H_
