/*
 * Turns groups of record writes into journal bytes and back. A JournalGroupWriter puts down the
 * start mark and the entry count, takes one Add for each entry announced, and Finish closes the
 * group, so the number of Adds must equal the count given at the start. Reading moves a single
 * Cursor through the bytes group by group. It stops at the first group that breaks a rule, since a
 * damaged group gives no sure place where the next one starts.
 */
#include "storage/journal_format.h"

#include <cstdint>
#include <map>

#include "base/crc32.h"
#include "base/data_file_catalogue.h"
#include "base/field_codec.h"
#include "base/records.h"

namespace zol {
namespace {

constexpr char kGroupStart[] = "ZOLGROUP";
constexpr char kGroupEnd[] = "COMPLETE";
constexpr size_t kMarkLength = 8;
constexpr size_t kCountLength = 4;
constexpr size_t kCheckLength = 4;
constexpr size_t kEntryFrame = 10;  // name length, kind, record number, byte count
constexpr size_t kGroupFrame = 2 * kMarkLength + kCountLength + kCheckLength;
constexpr uint32_t kMaxEntries = 1u << 20;
constexpr uint32_t kMaxRecordNumber = 1u << 24;
constexpr uint8_t kWriteKind = 0;
constexpr uint8_t kClearKind = 1;

// Walks the journal's bytes one field at a time; a field that runs past
// the end marks the walk failed.
class Cursor {
 public:
  explicit Cursor(const std::string& bytes) : bytes_(bytes), fields_(bytes) {}
  bool ok() const { return ok_; }
  size_t position() const { return at_; }
  bool AtEnd() const { return at_ >= bytes_.size(); }
  std::string Take(size_t length) {
    if (!Need(length)) return std::string();
    std::string piece = bytes_.substr(at_, length);
    at_ += length;
    return piece;
  }
  uint32_t Uint32() { return Need(4) ? fields_.Uint32((at_ += 4) - 4) : 0; }
  uint8_t Uint8() { return Need(1) ? fields_.Uint8(at_++) : 0; }

 private:
  // Once a field has run past the end, ok_ stays false and every later read gives an empty string
  // or 0 without moving. A caller can therefore read several fields and ask ok() once. The
  // subtraction cannot wrap, because at_ never passes the size.
  bool Need(size_t length) {
    if (ok_ && bytes_.size() - at_ < length) ok_ = false;
    return ok_;
  }
  const std::string& bytes_;
  FieldReader fields_;
  size_t at_ = 0;
  bool ok_ = true;
};

bool DecodeEntry(Cursor& in, JournalEntry* entry) {
  entry->file_name = in.Take(in.Uint8());
  uint8_t kind = in.Uint8();
  entry->record = in.Uint32();
  uint32_t length = in.Uint32();
  if (!in.ok()) return false;
  // The name decides which file a replay opens, so a name without a record length is refused.
  size_t record_length = RecordLengthOf(entry->file_name);
  if (record_length == 0) return false;
  if (kind == kClearKind) {
    entry->clear = true;
    return entry->record == 0 && length == 0;
  }
  // A replay writes at (record - 1) * length, so record 0 would wrap to a huge offset.
  if (kind != kWriteKind || entry->record < 1 ||
      entry->record > static_cast<long>(kMaxRecordNumber) || length != record_length) {
    return false;
  }
  entry->bytes = in.Take(length);
  return in.ok();
}

bool DecodeGroup(const std::string& bytes, Cursor& in, JournalGroup* group) {
  size_t start = in.position();
  if (in.Take(kMarkLength) != kGroupStart) return false;
  uint32_t count = in.Uint32();
  // The count is used before the CRC has been compared, hence its own limit.
  if (!in.ok() || count > kMaxEntries) return false;
  for (uint32_t i = 0; i < count; ++i) {
    JournalEntry entry;
    if (!DecodeEntry(in, &entry)) return false;
    group->push_back(std::move(entry));
  }
  // The CRC covers the start mark up to the last entry, so the end is noted before the CRC itself
  // is read.
  size_t end = in.position();
  uint32_t crc = in.Uint32();
  if (!in.ok() || crc != Crc32(bytes.data() + start, end - start)) return false;
  return in.Take(kMarkLength) == kGroupEnd;
}

}  // namespace

JournalGroupWriter::JournalGroupWriter(size_t entries, size_t payload) {
  // A group of a 33-byte record and a clear, both with 12-byte names, takes 24 + 57 + 2 * 10 = 101
  // bytes.
  out_.reserve(kGroupFrame + payload + entries * kEntryFrame);
  FieldWriter head(kMarkLength + kCountLength);
  head.Raw(0, kGroupStart);
  head.Uint32(kMarkLength, static_cast<uint32_t>(entries));
  out_ += head.bytes();
}

void JournalGroupWriter::Add(const std::string& file_name, bool clear, long record,
                             const std::string& bytes) {
  FieldWriter head(kEntryFrame + file_name.size());
  head.Uint8(0, static_cast<uint8_t>(file_name.size()));
  head.Raw(1, file_name);
  size_t at = 1 + file_name.size();
  head.Uint8(at, clear ? kClearKind : kWriteKind);
  head.Uint32(at + 1, static_cast<uint32_t>(record));
  head.Uint32(at + 5, static_cast<uint32_t>(bytes.size()));
  out_ += head.bytes();
  out_ += bytes;
}

std::string JournalGroupWriter::Finish() && {
  FieldWriter tail(kCheckLength + kMarkLength);
  // Must be computed before the tail is appended, as DecodeGroup leaves the tail out too.
  tail.Uint32(0, Crc32(out_.data(), out_.size()));
  tail.Raw(kCheckLength, kGroupEnd);
  out_ += tail.bytes();
  return std::move(out_);
}

std::string EncodeJournalGroup(const JournalGroup& group) {
  size_t payload = 0;
  for (const JournalEntry& entry : group) payload += entry.file_name.size() + entry.bytes.size();
  JournalGroupWriter writer(group.size(), payload);
  for (const JournalEntry& entry : group) {
    writer.Add(entry.file_name, entry.clear, entry.record, entry.bytes);
  }
  return std::move(writer).Finish();
}

std::vector<JournalGroup> DecodeJournal(const std::string& bytes) {
  std::vector<JournalGroup> groups;
  Cursor in(bytes);
  while (!in.AtEnd()) {
    JournalGroup group;
    // The entries of the failed group go with the local `group`; the groups already collected are
    // still returned.
    if (!DecodeGroup(bytes, in, &group)) break;
    groups.push_back(std::move(group));
  }
  return groups;
}

}  // namespace zol
