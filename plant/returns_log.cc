/*
 * Records returns first and settles them later. Appending goes through the raw file; entering goes
 * through DataFiles, where each waiting record is checked against its part and index entry and
 * then becomes a completed ticket, is marked not entered, or stays waiting because the history is
 * full. The state field carries the outcome, so a later run passes over records already settled.
 */
#include "plant/returns_log.h"

#include <cstdlib>

#include "base/field_codec.h"
#include "plant/completed_ticket.h"
#include "storage/write_group.h"

namespace zol {
namespace {

// The return's mark, written in the group of its ticket's writes.
void Mark(DataFiles& files, long n, ReturnRecord record, bool entered, const std::string& now) {
  record.state = entered ? kReturnEntered : kReturnNotEntered;
  // A refused return gets an empty time, so only an entered one carries the time of entering.
  record.entered_at = entered ? now : std::string();
  files.returns().Write(n, record);
}

}  // namespace

std::vector<ReturnRecord> DecodeReturns(const std::string& bytes) {
  std::vector<ReturnRecord> records;
  // Integer division drops a partial tail: two full records and a few stray bytes give 2.
  size_t whole = bytes.size() / ReturnRecord::kLength;
  records.reserve(whole);
  for (size_t i = 0; i < whole; ++i) {
    records.push_back(
        ReturnRecord::Decode(bytes.substr(i * ReturnRecord::kLength, ReturnRecord::kLength)));
  }
  return records;
}

long AppendReturn(FileSystem& fs, const std::string& folder, const ReturnRecord& record) {
  std::string path = folder + "/" + kReturnsFile;
  bool is_new = fs.KindOf(path) == PathKind::kMissing;
  std::unique_ptr<RawFile> file = fs.OpenFile(path);
  // Rounding down puts the new record over a partial tail. With two whole records it is written at
  // offset 2 * kLength and its number, counted from 1, is 3.
  uint64_t whole = file->Size() / ReturnRecord::kLength;
  file->LockForApply();
  file->WriteAt(whole * ReturnRecord::kLength, record.Encode());
  file->UnlockAfterApply();
  file->Sync();
  if (is_new) fs.SyncFolder(folder);
  return static_cast<long>(whole) + 1;
}

std::string ReturnStateText(const ReturnRecord& record) {
  std::string state = TrimField(record.state);
  if (state == kReturnEntered) return "entered";
  if (state == kReturnNotEntered) {
    // A flag can be negative; -1001 is shown as order 1001.
    return "not entered: order " + std::to_string(std::abs(record.order_flag)) +
           " is no longer open";
  }
  return "waiting";
}

bool OrderStillOpen(const PartRecord& part, const ReturnRecord& record) {
  PmKind kind;
  if (!part.IsActive() || !PmKindOfAnswer(TrimField(record.pm_type), &kind)) return false;
  int16_t flag = ScheduleOf(part, kind).flag;
  // The sign counts, so -1001 does not match 1001. Flags 0 and 1 are refused even when the part
  // holds the same value.
  return record.order_flag != 0 && record.order_flag != 1 && flag == record.order_flag;
}

void OpenFilesForEntering(DataFiles& files) {
  files.Open({DataFile::kParts, DataFile::kEquipment, DataFile::kControl, DataFile::kHistory,
              DataFile::kIndex, DataFile::kReturns});
}

EnteredReturns EnterWaitingReturns(DataFiles& files, const std::string& now) {
  EnteredReturns result;
  int16_t history_count = HistoryCountOfLength(files.history().LengthBytes());
  long count = files.returns().RecordCount();
  ReturnRecord record;
  for (long n = 1; n <= count; ++n) {
    if (!files.returns().Read(n, &record) || TrimField(record.state) != kReturnWaiting) continue;
    CompletedTicket ticket;
    ticket.part_id = TrimField(record.part_id);
    ticket.part_number = files.index().Find(IndexColumn::kPart, ticket.part_id);
    if (ticket.part_number != 0) ticket.part = files.parts().Read(ticket.part_number);
    PmKind kind = PmKind::kInspection;
    // The answer is not looked at here: an unknown type leaves kInspection in place, and
    // OrderStillOpen below refuses the return.
    PmKindOfAnswer(TrimField(record.pm_type), &kind);
    if (ticket.part_number == 0 || !OrderStillOpen(ticket.part, record) ||
        IsBlockedOut(ticket.part, kind)) {
      WriteGroup group(files);
      Mark(files, n, record, false, now);
      group.Commit();
      ++result.not_entered;
      continue;
    }
    if (!HistoryHasRoom(history_count)) {
      result.history_full = true;
      break;
    }
    ticket.kind = kind;
    ticket.maintenance_date = record.date_done;
    ticket.man_hours = record.man_hours;
    int16_t number = static_cast<int16_t>(history_count + 1);
    WriteGroup group(files);
    EnterCompletedTicket(files, ticket, number);
    Mark(files, n, record, true, now);
    group.Commit();
    // Moves on only after the commit, so from 5 history records the next two tickets get numbers 6
    // and 7.
    history_count = number;
    ++result.entered;
  }
  files.SyncAll();
  return result;
}

}  // namespace zol
