/*
 * Takes a returned work order from form to log, and from the log into the plant files. Record
 * checks the answers, appends under mutex_, then sets woken_ and signals; the thread begun by
 * Start sits in Run and calls EnterWaiting until nothing waits. mutex_ covers the log while it is
 * read, appended to or entered, and wake_mutex_ is held just for the wake-up flags. The two are
 * never held together, so a slow entering does not block the signal.
 */
#include "web/returns_desk.h"

#include <chrono>
#include <cstdio>
#include <ctime>

#include "base/cp437.h"
#include "plant/returns_log.h"
#include "storage/data_files.h"
#include "storage/drive_lock.h"

namespace zol {
namespace web {
namespace {

constexpr std::chrono::milliseconds kRetryEvery{250};

ReturnOutcome Refused(const std::string& field, const std::string& why) {
  ReturnOutcome outcome;
  outcome.refusal = {field, why};
  return outcome;
}

// Counts the bytes that do not continue a UTF-8 sequence (10xxxxxx), so "é", two bytes long,
// counts once.
size_t CodePoints(const std::string& text) {
  size_t count = 0;
  for (char c : text) count += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return count;
}

// The note as the log stores it (code page 437), or the reason it cannot be.
bool StoredNote(const std::string& note, std::string* stored, std::string* why) {
  if (CodePoints(note) > kNoteLength) {
    *why = "The note is longer than 200 characters.";
    return false;
  }
  if (note.find(',') != std::string::npos) {
    *why = "Commas are never accepted by the PM system.";
    return false;
  }
  // Bytes of 128 and above pass here; whether they can be stored is settled by the conversion
  // below.
  for (unsigned char c : note) {
    if (c < 32 || c == 127) {
      *why = "The note holds a line break or a control character.";
      return false;
    }
  }
  char32_t unstorable = 0;
  *stored = Utf8ToCp437(note, &unstorable);
  if (unstorable != 0) {
    *why = "The note holds a character the PM files cannot keep.";
    return false;
  }
  return true;
}

// Six characters are enough for "-32768" and keep value far from overflow. A lone "-" is refused,
// and "-1001" is read as 1001 and then negated.
bool ParseOrder(const std::string& text, int16_t* flag) {
  if (text.empty() || text.size() > 6) return false;
  size_t at = text[0] == '-' ? 1 : 0;
  if (at == text.size()) return false;
  long value = 0;
  for (; at < text.size(); ++at) {
    if (text[at] < '0' || text[at] > '9') return false;
    value = value * 10 + (text[at] - '0');
  }
  if (text[0] == '-') value = -value;
  if (value < -32768 || value > 32767) return false;
  *flag = static_cast<int16_t>(value);
  return true;
}

int KindOfLetter(const std::string& letter) { return KindIndexOf(letter); }

std::string Trimmed(std::string text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

}  // namespace

std::string UtcNow() {
  std::time_t now = std::time(nullptr);
  std::tm parts;
  // The reentrant form is needed because request threads and the desk's own thread may both ask
  // for the time.
  gmtime_r(&now, &parts);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &parts);
  return text;
}

ReturnsDesk::ReturnsDesk(std::string folder, float today, FileSystem& fs)
    : folder_(std::move(folder)), today_(today), fs_(fs) {}

// The thread works on this object's members, and destroying a std::thread that is still joinable
// ends the process.
ReturnsDesk::~ReturnsDesk() { Stop(); }

// Callers hold mutex_ already; it is not recursive, so locking it here again would deadlock.
std::vector<ReturnRecord> ReturnsDesk::ReadLog() {
  std::string bytes;
  if (!fs_.ReadWhole(LogPath(), &bytes)) return {};
  return DecodeReturns(bytes);
}

std::vector<ReturnRecord> ReturnsDesk::Returns() {
  std::lock_guard<std::mutex> hold(mutex_);
  return ReadLog();
}

ReturnOutcome ReturnsDesk::Record(const Plant& plant, const ReturnForm& form, const Returner& who) {
  int index = plant.FindPart(form.part_id);
  if (index < 0) return Refused("order", "There is no such part.");
  const PartSummary& part = plant.parts()[static_cast<size_t>(index)];
  int kind = KindOfLetter(form.kind);
  int16_t flag = 0;
  if (kind < 0 || !ParseOrder(form.order, &flag))
    return Refused("order", "There is no such order.");
  // Flags 0 and 1 name no order. Otherwise the flag must still be the part's own: a form showing
  // 1001 is refused once the part carries 1003.
  if ((flag >= 0 && flag <= 1) || part.pm[kind].flag != flag) {
    return Refused("order", "Order " + std::to_string(flag < 0 ? -flag : flag) +
                                " is no longer open on this part.");
  }
  PartRecord record = plant.Part(index);
  TicketRefusal refusal = CheckKindAndRoom(record, KindAt(kind), static_cast<int16_t>(0));
  if (refusal.refused()) return Refused("order", refusal.why);
  float date_done = 0;
  refusal = CheckMaintenanceDate(form.date_done, today_, &date_done);
  if (refusal.refused()) return Refused("date_done", refusal.why);
  float man_hours = 0;
  refusal = CheckManHours(form.man_hours, &man_hours);
  if (refusal.refused()) return Refused("man_hours", refusal.why);
  std::string note, why;
  if (!StoredNote(form.note, &note, &why)) return Refused("note", why);

  ReturnRecord entry;
  entry.record_marker = kReturnMarker;
  entry.order_flag = flag;
  // Taken from the plant's record and not from the form, so "pa001" and "PA001" meet as one part
  // in the duplicate check below.
  entry.part_id = record.part_id;
  entry.pm_type = KindLetter(kind);
  entry.date_done = date_done;
  entry.man_hours = man_hours;
  entry.note = note;
  // Converting before cutting keeps a character of several bytes from being split; an overlong
  // name is shortened, not refused.
  entry.person = Utf8ToCp437(who.person).substr(0, kPersonLength);
  entry.address = who.address.substr(0, 45);
  entry.recorded_at = UtcNow();
  entry.state = kReturnWaiting;

  ReturnOutcome outcome;
  {
    // Reading, checking and appending share one lock, or two requests for the same order could
    // both find it free and both append.
    std::lock_guard<std::mutex> hold(mutex_);
    std::vector<ReturnRecord> log = ReadLog();
    // Each waiting return will need a history record later: with 32765 records and two waiting,
    // the sum is 32767 and a third is refused.
    long waiting = 0;
    for (const ReturnRecord& r : log) {
      if (Trimmed(r.state) != kReturnWaiting) continue;
      ++waiting;
      if (r.part_id == record.part_id && r.pm_type == entry.pm_type && r.order_flag == flag) {
        return Refused("order", "This order was returned already and waits to be entered.");
      }
    }
    // Room in the history for this one after those waiting before it.
    if (plant.history_count() + waiting >= kHistoryCapacity) {
      return Refused("order",
                     "The history file is full (32767 records): it must be archived "
                     "first.");
    }
    outcome.number = AppendReturn(fs_, folder_, entry);
  }
  outcome.recorded = true;
  {
    // Setting the flag under the lock keeps the signal from falling between Run's test of it and
    // its sleep.
    std::lock_guard<std::mutex> hold(wake_mutex_);
    woken_ = true;
  }
  wake_.notify_one();
  return outcome;
}

bool ReturnsDesk::EnterWaiting() {
  std::lock_guard<std::mutex> hold(mutex_);
  bool any = false;
  // The log is looked at first, so the drive's lock is not sought when there is nothing to enter.
  for (const ReturnRecord& r : ReadLog()) any = any || Trimmed(r.state) == kReturnWaiting;
  if (!any) return true;
  DriveLock lock(fs_, std::chrono::milliseconds(0));
  if (!lock.TryAcquire(folder_)) return false;
  try {
    DataFiles files(folder_, fs_);
    OpenFilesForEntering(files);
    EnteredReturns entered = EnterWaitingReturns(files, UtcNow());
    files.CloseAll();
    if (entered.history_full) {
      std::fprintf(stderr, "zolweb: the history file is full; returns wait to be entered\n");
      return false;  // until the history is archived
    }
  } catch (const Condition& failure) {
    // The journal keeps what was committed; the next try goes on from there.
    std::fprintf(stderr, "zolweb: returns not entered: %s\n", failure.what());
    return false;
  }
  return true;
}

void ReturnsDesk::Start() {
  if (thread_.joinable()) return;
  // Cleared before the thread exists, so that a desk once stopped can be started again.
  stopping_ = false;
  thread_ = std::thread([this] { Run(); });
}

// An entering under way is finished first, since Run looks at stopping_ only between tries. A
// second call finds no thread to join.
void ReturnsDesk::Stop() {
  {
    std::lock_guard<std::mutex> hold(wake_mutex_);
    stopping_ = true;
  }
  wake_.notify_one();
  if (thread_.joinable()) thread_.join();
}

void ReturnsDesk::Run() {
  // Returns of an earlier run may wait. Once none does, the log is read
  // again only when a return comes, not every quarter of a second.
  bool some_wait = true;
  for (;;) {
    {
      std::unique_lock<std::mutex> hold(wake_mutex_);
      // A return recorded during EnterWaiting leaves woken_ set, so the next wait ends at once.
      auto woken = [this] { return woken_ || stopping_; };
      if (some_wait) {
        wake_.wait_for(hold, kRetryEvery, woken);
      } else {
        wake_.wait(hold, woken);
      }
      if (stopping_) return;
      woken_ = false;
    }
    some_wait = !EnterWaiting();
  }
}

}  // namespace web
}  // namespace zol
