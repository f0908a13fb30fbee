/*
 * Turns one plant's rows in the central tables back into the bytes of its data files.
 * ReadPlantFiles opens a transaction and calls one function per table; each runs a SELECT, walks
 * the rows with a RowReader, fills a record, encodes it and has Place put the bytes at the offset
 * of the record number. The reader moves on by one column with each value read, so the assignments
 * must stay in the order of the SELECT list: a column added to one and not the other shifts all
 * the values after it. The strings become a Snapshot once the transaction is over.
 */
#include "web/central/plant_rows.h"

#include <cstdlib>
#include <vector>

#include "base/cp437.h"
#include "base/records.h"
#include "plant/iso_date.h"
#include "plant/returns_log.h"

namespace zol {
namespace web {
namespace {

// The values of one row, read column by column in the order of a SELECT.
class RowReader {
 public:
  RowReader(const QueryResult& result, int row) : result_(result), row_(row) {}

  // The record number is the first column of each SELECT here, so this is called before the other
  // reads. A NULL gives 0, which Place then drops.
  long Record() { return Whole(); }
  // The database's UTF-8 text goes back to the code page of the data files; a NULL becomes an
  // empty string.
  std::string Text() {
    SqlValue value = result_.Get(row_, column_++);
    return value ? Utf8ToCp437(*value) : std::string();
  }
  // Takes one column for each element of CommentLines, in order; the SELECTs list four comment
  // columns for each call.
  CommentLines Lines() {
    CommentLines lines;
    for (std::string& line : lines) line = Text();
    return lines;
  }
  // strtol stops at the first character that is no digit, so "12.5" would give 12 and a text
  // without a number 0.
  long Whole() {
    SqlValue value = result_.Get(row_, column_++);
    return value ? std::strtol(value->c_str(), nullptr, 10) : 0;
  }
  // Reads any 16-bit field, not just flags: day counts, percentages and sequence numbers come
  // through here too. A value outside -32768 to 32767 does not survive the cast.
  int16_t Flag() { return static_cast<int16_t>(Whole()); }
  // A numeric holds the shortest decimal of the stored single: read back,
  // it is the same single.
  float Single() {
    // The column is passed even when it is NULL, so that the reads after it stay in step.
    SqlValue value = result_.Get(row_, column_++);
    return value ? std::strtof(value->c_str(), nullptr) : 0;
  }
  // A NULL and a text that ParseIsoDate refuses both give 0, whatever the parser left in `day`.
  float Date() {
    SqlValue value = result_.Get(row_, column_++);
    float day = 0;
    if (!value || !ParseIsoDate(*value, &day)) return 0;
    return day;
  }
  void Skip() { ++column_; }

 private:
  // Held by reference: the result must outlive the reader, as it does in the loops below.
  const QueryResult& result_;
  int row_;
  int column_ = 0;
};

// The records in place: record n at its n-th slot, the slots between
// records not synced (deleted ones) as zero bytes.
void Place(std::string* file, size_t length, long record, const std::string& bytes) {
  // Records count from 1. A 0 or a negative number would wrap round to a huge offset in the
  // unsigned arithmetic below. With a length of 100, record 3 goes to offset 200 and the file
  // grows to at least 300 bytes.
  if (record < 1) return;
  size_t offset = static_cast<size_t>(record - 1) * length;
  if (file->size() < offset + length) file->resize(offset + length, '\0');
  // Takes out `length` bytes and puts in all of `bytes`, so an encoded record must be exactly
  // `length` long; otherwise the records behind it would move off their offsets.
  file->replace(offset, length, bytes);
}

// The vector is kept for each thread and overwritten by the next call, so the reference has to be
// used before Key is called again on that thread. The callers hand it straight to Run.
const std::vector<SqlValue>& Key(const std::string& plant) {
  static thread_local std::vector<SqlValue> key;
  key = {plant};
  return key;
}

std::string EquipmentFile(Database& db, const std::string& plant) {
  QueryResult rows = db.Run(
      "SELECT record, equipment_id, description, department, purchase_date, warranty_days,"
      " warranty_units, units_consumed, parts_attached, comment_1, comment_2, comment_3,"
      " comment_4 FROM equipment WHERE plant = $1 ORDER BY record",
      Key(plant));
  std::string file;
  for (int i = 0; i < rows.rows(); ++i) {
    RowReader row(rows, i);
    EquipmentRecord e;
    long record = row.Record();
    // The marker is no column of the table: that the row exists is what makes the record active.
    e.record_marker = kActiveMarker;
    e.equipment_id = row.Text();
    e.equipment_description = row.Text();
    e.department = row.Text();
    e.purchase_date = row.Date();
    e.warranty_days = row.Flag();
    e.warranty_units = row.Single();
    e.units_consumed = row.Single();
    e.parts_attached = row.Single();
    e.equipment_comments = row.Lines();
    Place(&file, EquipmentRecord::kLength, record, e.Encode());
  }
  return file;
}

// Takes the four columns of one kind of maintenance. The reader is passed by reference, so the
// caller goes on at the column after them.
void ReadSchedule(RowReader& row, float* cycle, float* last, int16_t* flag) {
  *cycle = row.Single();
  *last = row.Date();
  *flag = row.Flag();
  // If this column were not passed, the next group would take this due date for its cycle.
  row.Skip();  // the due day, worked out again from the cycle and the last date
}

std::string PartsFile(Database& db, const std::string& plant) {
  QueryResult rows = db.Run(
      "SELECT record, part_id, description, equipment_id, trade, pm_basis,"
      " inspection_cycle, inspection_last, inspection_flag, inspection_due,"
      " lubrication_cycle, lubrication_last, lubrication_flag, lubrication_due,"
      " replacement_cycle, replacement_last, replacement_flag, replacement_due,"
      " percent_wear, units_to_date,"
      " inspection_comment_1, inspection_comment_2, inspection_comment_3, inspection_comment_4,"
      " lubrication_comment_1, lubrication_comment_2, lubrication_comment_3,"
      " lubrication_comment_4, replacement_comment_1, replacement_comment_2,"
      " replacement_comment_3, replacement_comment_4"
      " FROM parts WHERE plant = $1 ORDER BY record",
      Key(plant));
  std::string file;
  for (int i = 0; i < rows.rows(); ++i) {
    RowReader row(rows, i);
    PartRecord p;
    long record = row.Record();
    p.record_marker = kActiveMarker;
    p.part_id = row.Text();
    p.part_description = row.Text();
    p.equipment_id = row.Text();
    p.trade_craft = row.Text();
    p.pm_basis = row.Text();
    // The three calls follow the order of the SELECT: inspection, lubrication, replacement. The
    // comments further down come in the same order, four columns for each kind.
    ReadSchedule(row, &p.inspection_cycle, &p.last_inspection_date, &p.inspection_flag);
    ReadSchedule(row, &p.lubrication_cycle, &p.last_lubrication_date, &p.lubrication_flag);
    ReadSchedule(row, &p.replacement_cycle, &p.last_replacement_date, &p.replacement_flag);
    p.percent_wear = row.Flag();
    p.units_to_date = row.Single();
    p.inspection_comments = row.Lines();
    p.lubrication_comments = row.Lines();
    p.replacement_comments = row.Lines();
    Place(&file, PartRecord::kLength, record, p.Encode());
  }
  return file;
}

std::string HistoryFile(Database& db, const std::string& plant) {
  QueryResult rows = db.Run(
      "SELECT record, equipment_id, part_id, pm_date, pm_type, man_hours, percent_wear"
      " FROM history WHERE plant = $1 ORDER BY record",
      Key(plant));
  std::string file;
  // Room for one record per row, which is the whole file when the record numbers have no gaps.
  // With gaps, Place still grows it further.
  file.reserve(static_cast<size_t>(rows.rows()) * HistoryRecord::kLength);
  for (int i = 0; i < rows.rows(); ++i) {
    RowReader row(rows, i);
    HistoryRecord h;
    long record = row.Record();
    h.equipment_id = row.Text();
    h.part_id = row.Text();
    h.pm_date = row.Date();
    h.pm_type = row.Text();
    h.man_hours = row.Single();
    h.percent_wear = row.Flag();
    Place(&file, HistoryRecord::kLength, record, h.Encode());
  }
  return file;
}

// A plant without rows gives an empty string here, as in the other table functions, since only
// Place makes the file grow.
std::string TradesFile(Database& db, const std::string& plant) {
  QueryResult rows = db.Run(
      "SELECT record, trade, hourly_rate FROM trades WHERE plant = $1 ORDER BY record", Key(plant));
  std::string file;
  for (int i = 0; i < rows.rows(); ++i) {
    RowReader row(rows, i);
    TradeRecord t;
    long record = row.Record();
    t.trade_craft = row.Text();
    t.hourly_rate = row.Single();
    Place(&file, TradeRecord::kLength, record, t.Encode());
  }
  return file;
}

std::string WorkOrderFile(Database& db, const std::string& plant) {
  QueryResult rows = db.Run(
      "SELECT record, sequence_number, part_id, equipment_id, description, pm_basis,"
      " inspection_flag, lubrication_flag, replacement_flag, trade,"
      " comment_1, comment_2, comment_3, comment_4"
      " FROM work_orders WHERE plant = $1 ORDER BY record",
      Key(plant));
  std::string file;
  for (int i = 0; i < rows.rows(); ++i) {
    RowReader row(rows, i);
    WorkOrderRecord w;
    long record = row.Record();
    // The sequence number is a 16-bit field, hence the read through Flag.
    w.sequence_number = row.Flag();
    w.part_id = row.Text();
    w.equipment_id = row.Text();
    w.part_description = row.Text();
    w.pm_basis = row.Text();
    w.inspection_flag = row.Flag();
    w.lubrication_flag = row.Flag();
    w.replacement_flag = row.Flag();
    w.trade_craft = row.Text();
    w.work_comments = row.Lines();
    Place(&file, WorkOrderRecord::kLength, record, w.Encode());
  }
  return file;
}

// The state as the export words it ("entered", "not entered: ...",
// "waiting") back to its letter.
std::string StateLetter(const std::string& words) {
  // "entered" must match in full, while "not entered" is matched on its 11 characters alone, so
  // that a reason after it is dropped. Anything else, the empty text of a NULL included, counts as
  // waiting.
  if (words == "entered") return kReturnEntered;
  if (words.compare(0, 11, "not entered") == 0) return kReturnNotEntered;
  return kReturnWaiting;
}

std::string ReturnsFile(Database& db, const std::string& plant) {
  // order is a reserved word of SQL, so the column's name has to stand in quotes.
  QueryResult rows = db.Run(
      "SELECT record, \"order\", part, kind, date_done, man_hours, note, person, recorded_at,"
      " state, entered_at FROM returns WHERE plant = $1 ORDER BY record",
      Key(plant));
  std::string file;
  for (int i = 0; i < rows.rows(); ++i) {
    RowReader row(rows, i);
    ReturnRecord r;
    long record = row.Record();
    r.record_marker = kReturnMarker;
    r.order_flag = row.Flag();
    r.part_id = row.Text();
    r.pm_type = row.Text();
    r.date_done = row.Date();
    r.man_hours = row.Single();
    r.note = row.Text();
    r.person = row.Text();
    r.recorded_at = row.Text();
    r.state = StateLetter(row.Text());
    r.entered_at = row.Text();
    Place(&file, ReturnRecord::kLength, record, r.Encode());
  }
  return file;
}

}  // namespace

Snapshot ReadPlantFiles(Database& database, const std::string& plant) {
  std::map<std::string, std::string> files;
  // One snapshot of the database for all six tables: a sync that commits
  // meanwhile is seen whole or not at all.
  database.Run("BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY");
  // BEGIN stands before the try because there is nothing to roll back if it fails. After it, any
  // exception must end the transaction, or the connection would be left inside it for its next
  // user.
  try {
    files[kEquipmentFile] = EquipmentFile(database, plant);
    files[kPartsFile] = PartsFile(database, plant);
    files[kHistoryFile] = HistoryFile(database, plant);
    files[kTradeFile] = TradesFile(database, plant);
    files[kWorkOrderFile] = WorkOrderFile(database, plant);
    files[kReturnsFile] = ReturnsFile(database, plant);
    database.Run("COMMIT");
  } catch (...) {
    // A failing ROLLBACK is swallowed so that the caller gets the first error, the one that tells
    // what went wrong; the throw below passes that one on.
    try {
      database.Run("ROLLBACK");
    } catch (const DatabaseError&) {
      // the connection is gone, and its transaction with it
    }
    throw;
  }
  // Built after the COMMIT, so the transaction is not held open for this work.
  return SnapshotOfFiles(std::move(files));
}

}  // namespace web
}  // namespace zol
