#include "common/journal.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <map>
#include <memory>
#include <set>
#include <utility>

#include "common/condition.h"
#include "common/raw_file.h"
#include "common/record_file.h"
#include "common/records.h"

namespace zol {
namespace {

constexpr char kGroupStart[] = "ZOLGROUP";
constexpr char kGroupEnd[] = "COMPLETE";
constexpr size_t kMarkLength = 8;
constexpr uint32_t kMaxEntries = 1u << 20;
constexpr uint32_t kMaxRecordNumber = 1u << 24;
// Past this size the files are synced and the journal starts afresh. A few
// batches of work orders go between two checkpoints: each checkpoint costs
// a sync of every file written and the removal of the journal, and a
// journal of this size is read back in a moment at the next open.
constexpr uint64_t kCheckpointSize = 4u << 20;
// A file under the journal's name larger than this was not written by us.
constexpr uint64_t kLargestJournal = 64u << 20;

// The CRC-32 tables for eight bytes at a time (slicing by 8): of_byte[0]
// is the classic table of one byte value; of_byte[k] gives the CRC of a byte
// followed by k zero bytes. A batch of work orders is 800 KB of journal.
struct CrcTables {
  uint32_t of_byte[8][256];
  constexpr CrcTables() : of_byte() {
    for (uint32_t byte = 0; byte < 256; ++byte) {
      uint32_t crc = byte;
      for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
      of_byte[0][byte] = crc;
    }
    for (int k = 1; k < 8; ++k) {
      for (uint32_t byte = 0; byte < 256; ++byte) {
        uint32_t previous = of_byte[k - 1][byte];
        of_byte[k][byte] = (previous >> 8) ^ of_byte[0][previous & 0xFFu];
      }
    }
  }
};
constexpr CrcTables kCrc;

// Drops each write of a record that the same group writes again later: the
// files end up the same, written once a record. A batch of work orders
// rewrites the control record with every order.
template <typename Write>
void KeepLastWriteOfEachRecord(std::vector<Write>* writes) {
  struct Key {
    const RecordFile* file;
    long record;
    size_t at;
  };
  std::vector<Key> keys;
  keys.reserve(writes->size());
  for (size_t i = 0; i < writes->size(); ++i) {
    const Write& write = (*writes)[i];
    if (!write.clear) keys.push_back({write.file, write.record, i});
  }
  std::sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) {
    if (a.file != b.file) return std::less<const RecordFile*>()(a.file, b.file);
    if (a.record != b.record) return a.record < b.record;
    return a.at < b.at;
  });
  std::vector<bool> superseded(writes->size(), false);
  for (size_t i = 0; i + 1 < keys.size(); ++i) {
    superseded[keys[i].at] =
        keys[i].file == keys[i + 1].file && keys[i].record == keys[i + 1].record;
  }
  size_t kept = 0;
  for (size_t i = 0; i < writes->size(); ++i) {
    if (superseded[i]) continue;
    if (kept != i) (*writes)[kept] = std::move((*writes)[i]);
    ++kept;
  }
  writes->resize(kept);
}

void PutUint32(std::string* out, uint32_t value) {
  char bytes[4];
  for (int i = 0; i < 4; ++i) bytes[i] = static_cast<char>((value >> (8 * i)) & 0xFF);
  out->append(bytes, 4);
}

// The journal's form of a group, built by StartGroup, one AddEntry per
// entry and EndGroup.
constexpr size_t kGroupFrame = 2 * kMarkLength + 8;
constexpr size_t kEntryFrame = 10;

void StartGroup(std::string* out, size_t entries) {
  out->append(kGroupStart, kMarkLength);
  PutUint32(out, static_cast<uint32_t>(entries));
}

void AddEntry(std::string* out, const std::string& file_name, bool clear, long record,
              const std::string& bytes) {
  out->push_back(static_cast<char>(file_name.size()));
  *out += file_name;
  out->push_back(clear ? 1 : 0);
  PutUint32(out, static_cast<uint32_t>(record));
  PutUint32(out, static_cast<uint32_t>(bytes.size()));
  *out += bytes;
}

void EndGroup(std::string* out) {
  PutUint32(out, Crc32(out->data(), out->size()));
  out->append(kGroupEnd, kMarkLength);
}

// Reads the journal's bytes one field at a time; any read past the end
// marks the reader failed.
class Reader {
 public:
  explicit Reader(const std::string& bytes) : bytes_(bytes) {}
  bool ok() const { return ok_; }
  size_t position() const { return at_; }
  bool AtEnd() const { return at_ >= bytes_.size(); }
  std::string Take(size_t length) {
    if (!ok_ || bytes_.size() - at_ < length) {
      ok_ = false;
      return std::string();
    }
    std::string piece = bytes_.substr(at_, length);
    at_ += length;
    return piece;
  }
  uint32_t Uint32() {
    std::string piece = Take(4);
    if (!ok_) return 0;
    uint32_t value = 0;
    for (int i = 3; i >= 0; --i) value = (value << 8) | static_cast<unsigned char>(piece[i]);
    return value;
  }
  unsigned Byte() {
    std::string piece = Take(1);
    return ok_ ? static_cast<unsigned char>(piece[0]) : 0;
  }
  void Fail() { ok_ = false; }

 private:
  const std::string& bytes_;
  size_t at_ = 0;
  bool ok_ = true;
};

bool DecodeEntry(Reader& in, JournalEntry* entry) {
  entry->file_name = in.Take(in.Byte());
  unsigned kind = in.Byte();
  entry->record = in.Uint32();
  uint32_t length = in.Uint32();
  if (!in.ok()) return false;
  size_t record_length = RecordLengthOf(entry->file_name);
  if (record_length == 0) return false;
  if (kind == 1) {
    entry->clear = true;
    return entry->record == 0 && length == 0;
  }
  if (kind != 0 || entry->record < 1 || entry->record > static_cast<long>(kMaxRecordNumber) ||
      length != record_length) {
    return false;
  }
  entry->bytes = in.Take(length);
  return in.ok();
}

bool DecodeGroup(const std::string& bytes, Reader& in, JournalGroup* group) {
  size_t start = in.position();
  if (in.Take(kMarkLength) != kGroupStart) return false;
  uint32_t count = in.Uint32();
  if (!in.ok() || count > kMaxEntries) return false;
  for (uint32_t i = 0; i < count; ++i) {
    JournalEntry entry;
    if (!DecodeEntry(in, &entry)) return false;
    group->push_back(std::move(entry));
  }
  size_t end = in.position();
  uint32_t crc = in.Uint32();
  if (!in.ok() || crc != Crc32(bytes.data() + start, end - start)) return false;
  return in.Take(kMarkLength) == kGroupEnd;
}

// The apply lock of every file a group writes, taken in the order of the
// files' names (every writer takes them in that order) and released at the
// end of the scope.
class ApplyLocks {
 public:
  template <typename Write>
  explicit ApplyLocks(const std::vector<Write>& writes) {
    for (const Write& write : writes) files_.push_back(write.file);
    std::sort(files_.begin(), files_.end(), [](const RecordFile* a, const RecordFile* b) {
      return a->name() != b->name() ? a->name() < b->name() : std::less<const RecordFile*>()(a, b);
    });
    files_.erase(std::unique(files_.begin(), files_.end()), files_.end());
    for (RecordFile* file : files_) file->LockForApplyThrough();
  }
  ~ApplyLocks() {
    for (RecordFile* file : files_) file->UnlockAfterApplyThrough();
  }
  ApplyLocks(const ApplyLocks&) = delete;
  ApplyLocks& operator=(const ApplyLocks&) = delete;

 private:
  std::vector<RecordFile*> files_;
};

[[noreturn]] void Fail(int err, const std::string& what) {
  throw Condition(DataFileCondition(err), what);
}

void SyncFolder(const std::string& folder) {
  int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;  // a folder that cannot be opened cannot be synced either
  int result = ::fsync(fd);
  int err = errno;
  ::close(fd);
  if (result != 0 && err != EINVAL) Fail(err, "cannot sync folder " + folder);
}

void RemoveFile(const std::string& path, const std::string& folder) {
  if (::unlink(path.c_str()) != 0 && errno != ENOENT) Fail(errno, "cannot remove " + path);
  SyncFolder(folder);
}

// The journal file's bytes; empty when there is none. Reading is all that
// happens here.
bool ReadJournalBytes(const std::string& path, std::string* bytes) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENOENT) return false;
    Fail(errno, "cannot open " + path);
  }
  struct stat st;
  bool usable = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) &&
                static_cast<uint64_t>(st.st_size) <= kLargestJournal;
  bytes->clear();
  if (usable) {
    bytes->resize(static_cast<size_t>(st.st_size));
    size_t done = 0;
    while (done < bytes->size()) {
      ssize_t n = ::pread(fd, &(*bytes)[done], bytes->size() - done, static_cast<off_t>(done));
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) {
        int err = errno;
        ::close(fd);
        Fail(err, "cannot read " + path);
      }
      if (n == 0) break;
      done += static_cast<size_t>(n);
    }
    bytes->resize(done);
  }
  ::close(fd);
  return true;
}

}  // namespace

size_t RecordLengthOf(const std::string& file_name) {
  static const std::map<std::string, size_t> kLengths = {
      {kPartsFile, PartRecord::kLength},      {kEquipmentFile, EquipmentRecord::kLength},
      {kControlFile, ControlRecord::kLength}, {kIndexFile, IndexRecord::kLength},
      {kHistoryFile, HistoryRecord::kLength}, {kWorkOrderFile, WorkOrderRecord::kLength},
      {kTradeFile, TradeRecord::kLength},
  };
  auto it = kLengths.find(file_name);
  return it == kLengths.end() ? 0 : it->second;
}

uint32_t Crc32(const char* data, size_t size) {
  const auto* in = reinterpret_cast<const unsigned char*>(data);
  const auto& t = kCrc.of_byte;
  uint32_t crc = 0xFFFFFFFFu;
  for (; size >= 8; size -= 8, in += 8) {
    uint32_t low = crc ^ (uint32_t{in[0]} | uint32_t{in[1]} << 8 | uint32_t{in[2]} << 16 |
                          uint32_t{in[3]} << 24);
    crc = t[7][low & 0xFFu] ^ t[6][(low >> 8) & 0xFFu] ^ t[5][(low >> 16) & 0xFFu] ^
          t[4][low >> 24] ^ t[3][in[4]] ^ t[2][in[5]] ^ t[1][in[6]] ^ t[0][in[7]];
  }
  for (; size > 0; --size, ++in) crc = (crc >> 8) ^ t[0][(crc ^ *in) & 0xFFu];
  return ~crc;
}

std::string EncodeJournalGroup(const JournalGroup& group) {
  size_t size = kGroupFrame;
  for (const JournalEntry& entry : group) {
    size += entry.file_name.size() + entry.bytes.size() + kEntryFrame;
  }
  std::string out;
  out.reserve(size);  // one allocation for a batch of hundreds of records
  StartGroup(&out, group.size());
  for (const JournalEntry& entry : group) {
    AddEntry(&out, entry.file_name, entry.clear, entry.record, entry.bytes);
  }
  EndGroup(&out);
  return out;
}

std::vector<JournalGroup> DecodeJournal(const std::string& bytes) {
  std::vector<JournalGroup> groups;
  Reader in(bytes);
  while (!in.AtEnd()) {
    JournalGroup group;
    if (!DecodeGroup(bytes, in, &group)) break;
    groups.push_back(std::move(group));
  }
  return groups;
}

std::vector<JournalGroup> ReadJournal(const std::string& folder) {
  std::string bytes;
  if (!ReadJournalBytes(folder + "/" + kJournalFile, &bytes)) return {};
  return DecodeJournal(bytes);
}

int RecoverJournal(const std::string& folder) {
  std::string path = folder + "/" + kJournalFile;
  std::string bytes;
  if (!ReadJournalBytes(path, &bytes)) return 0;
  std::vector<JournalGroup> groups = DecodeJournal(bytes);
  std::map<std::string, std::unique_ptr<RawFile>> files;
  for (const JournalGroup& group : groups) {
    for (const JournalEntry& entry : group) {
      std::unique_ptr<RawFile>& file = files[entry.file_name];
      if (!file) {
        file = OpenPosixFile(folder + "/" + entry.file_name);
        file->LockForApply();
      }
      if (entry.clear) {
        file->Truncate(0);
      } else {
        uint64_t length = RecordLengthOf(entry.file_name);
        file->WriteAt(static_cast<uint64_t>(entry.record - 1) * length, entry.bytes);
      }
    }
  }
  for (auto& named : files) {
    named.second->Sync();
    named.second->UnlockAfterApply();
  }
  files.clear();
  // Only now, with every group on its files for good, may the journal go.
  RemoveFile(path, folder);
  return static_cast<int>(groups.size());
}

Journal::Journal(std::string folder)
    : folder_(std::move(folder)), path_(folder_ + "/" + kJournalFile) {}

Journal::~Journal() {
  if (journal_fd_ >= 0) ::close(journal_fd_);
}

void Journal::BeginGroup() { ++depth_; }

void Journal::CommitGroup() {
  if (depth_ == 0) return;
  if (--depth_ > 0) return;
  if (given_up_) {
    given_up_ = false;
    DropHeld();
    return;
  }
  if (held_.empty()) return;
  KeepLastWriteOfEachRecord(&held_);
  // From the journal's write to the last file written, or to the group
  // taken back off the files, no reader copies the files.
  {
    ApplyLocks locks(held_);
    try {
      Append(held_);
    } catch (...) {
      DropHeld();  // nothing of the group reached a file
      throw;
    }
    std::vector<HeldWrite> writes = std::move(held_);
    held_.clear();
    ApplyWhole(writes);
  }
  if (journal_size_ > kCheckpointSize) Checkpoint();
}

void Journal::ApplyWhole(const std::vector<HeldWrite>& writes) {
  // What each write replaces, so that a group that cannot be written whole
  // (a full disk) is taken back off the files.
  struct Replaced {
    RecordFile* file;
    uint64_t offset;
    std::string bytes;
    uint64_t length;
  };
  std::vector<Replaced> replaced;
  // Each file's length as the writes so far leave it, asked of the file once
  // a group; a record beyond the end replaces nothing and needs no read.
  std::map<RecordFile*, uint64_t> lengths;
  auto length_of = [&lengths](RecordFile& file) -> uint64_t& {
    auto known = lengths.find(&file);
    if (known == lengths.end()) known = lengths.emplace(&file, file.LengthThrough()).first;
    return known->second;
  };
  // Adjacent records of one file, written with one call.
  auto write_run = [&](RecordFile& file, long first, const std::string& records) {
    uint64_t& length = length_of(file);
    uint64_t offset = static_cast<uint64_t>(first - 1) * file.record_length();
    std::string old_bytes;
    if (offset < length) {
      old_bytes = file.ReadBytesThrough(
          offset, static_cast<size_t>(std::min<uint64_t>(records.size(), length - offset)));
    }
    replaced.push_back({&file, offset, std::move(old_bytes), length});
    file.WriteRecordsThrough(first, records);
    length = std::max<uint64_t>(length, offset + records.size());
  };
  std::vector<size_t> order;
  std::string run;
  try {
    for (size_t begin = 0; begin < writes.size();) {
      if (writes[begin].clear) {
        RecordFile& file = *writes[begin].file;
        uint64_t& length = length_of(file);
        replaced.push_back(
            {&file, 0, file.ReadBytesThrough(0, static_cast<size_t>(length)), length});
        file.ClearThrough();
        length = 0;
        ++begin;
        continue;
      }
      // Up to the next clear the writes are of different records, so their
      // order does not matter: they go in order of file and place, so that
      // a batch of orders takes a few large writes rather than thousands.
      size_t end = begin;
      while (end < writes.size() && !writes[end].clear) ++end;
      order.resize(end - begin);
      for (size_t i = 0; i < order.size(); ++i) order[i] = begin + i;
      std::stable_sort(order.begin(), order.end(), [&writes](size_t a, size_t b) {
        const HeldWrite& x = writes[a];
        const HeldWrite& y = writes[b];
        if (x.file != y.file) return std::less<const RecordFile*>()(x.file, y.file);
        return x.record < y.record;
      });
      for (size_t i = 0; i < order.size();) {
        const HeldWrite& head = writes[order[i]];
        run = head.bytes;
        size_t next = i + 1;
        for (; next < order.size(); ++next) {
          const HeldWrite& write = writes[order[next]];
          if (write.file != head.file || write.record != head.record + static_cast<long>(next - i))
            break;
          run += write.bytes;
        }
        write_run(*head.file, head.record, run);
        i = next;
      }
      begin = end;
    }
  } catch (...) {
    try {
      for (auto it = replaced.rbegin(); it != replaced.rend(); ++it) {
        it->file->RestoreThrough(it->offset, it->bytes, it->length);
      }
      if (sync_files_) sync_files_();
      CutLastGroup();
    } catch (...) {
      // The group stays on the journal whole: the next open writes it again.
      replay_needed_ = true;
    }
    if (on_dropped_) on_dropped_();
    throw;
  }
}

void Journal::CutLastGroup() {
  if (group_start_ == 0) {
    RemoveJournalFile();
    return;
  }
  if (::ftruncate(journal_fd_, static_cast<off_t>(group_start_)) != 0 ||
      (::fdatasync(journal_fd_) != 0 && errno != EINVAL)) {
    Fail(errno, "cannot write " + path_);
  }
  journal_size_ = group_start_;
}

void Journal::AbandonGroup() noexcept {
  if (depth_ == 0) return;
  given_up_ = true;
  if (--depth_ > 0) return;
  given_up_ = false;
  DropHeld();
}

void Journal::DropHeld() noexcept {
  bool dropped = !held_.empty();
  held_.clear();
  if (dropped && on_dropped_) on_dropped_();
}

void Journal::Append(const std::vector<HeldWrite>& writes) {
  size_t size = kGroupFrame;
  for (const HeldWrite& write : writes) {
    size += write.file->name().size() + write.bytes.size() + kEntryFrame;
  }
  std::string bytes;
  bytes.reserve(size);
  StartGroup(&bytes, writes.size());
  for (const HeldWrite& write : writes) {
    AddEntry(&bytes, write.file->name(), write.clear, write.clear ? 0 : write.record, write.bytes);
  }
  EndGroup(&bytes);
  bool created = false;
  if (journal_fd_ < 0) {
    int fd;
    do {
      fd = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) Fail(errno, "cannot open " + path_);
    journal_fd_ = fd;
    journal_size_ = 0;
    created = true;
  }
  int err = 0;
  size_t done = 0;
  while (done < bytes.size() && err == 0) {
    ssize_t n = ::pwrite(journal_fd_, bytes.data() + done, bytes.size() - done,
                         static_cast<off_t>(journal_size_ + done));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) err = errno;
    if (n == 0) err = ENOSPC;
    if (n > 0) done += static_cast<size_t>(n);
  }
  if (err == 0 && ::fdatasync(journal_fd_) != 0 && errno != EINVAL) err = errno;
  if (err != 0) {
    // The torn group is cut off again, so that groups appended later are
    // not hidden behind it.
    if (::ftruncate(journal_fd_, static_cast<off_t>(journal_size_)) != 0) {
      // A journal that cannot be cut holds a torn tail; the next open
      // stops reading there, which is all a torn tail may cause.
    }
    if (created) {
      ::close(journal_fd_);
      journal_fd_ = -1;
      ::unlink(path_.c_str());
    }
    Fail(err, "cannot write " + path_);
  }
  // A new journal's name must be on the disk before any file changes.
  if (created) SyncFolder(folder_);
  group_start_ = journal_size_;
  journal_size_ += bytes.size();
}

void Journal::Checkpoint() {
  if (sync_files_) sync_files_();
  if (journal_fd_ < 0 || replay_needed_) return;
  RemoveJournalFile();
}

void Journal::RemoveJournalFile() {
  ::close(journal_fd_);
  journal_fd_ = -1;
  journal_size_ = 0;
  RemoveFile(path_, folder_);
}

bool Journal::HoldWrite(RecordFile& file, long n, std::string&& record) {
  if (depth_ == 0) return false;
  held_.push_back({&file, n, std::move(record), false});
  return true;
}

bool Journal::HoldClear(RecordFile& file) {
  if (depth_ == 0) return false;
  held_.push_back({&file, 0, std::string(), true});
  return true;
}

Journal::Held Journal::Lookup(const RecordFile& file, long n, std::string* bytes) const {
  for (auto it = held_.rbegin(); it != held_.rend(); ++it) {
    if (it->file != &file) continue;
    if (it->clear) return Held::kCleared;
    if (it->record == n) {
      *bytes = it->bytes;
      return Held::kRecord;
    }
  }
  return Held::kNo;
}

uint64_t Journal::LengthAsHeld(const RecordFile& file, uint64_t length) const {
  for (const HeldWrite& write : held_) {
    if (write.file != &file) continue;
    if (write.clear) {
      length = 0;
    } else {
      length =
          std::max<uint64_t>(length, static_cast<uint64_t>(write.record) * file.record_length());
    }
  }
  return length;
}

void Journal::OverlayAll(const RecordFile& file, std::string* bytes) const {
  for (const HeldWrite& write : held_) {
    if (write.file != &file) continue;
    if (write.clear) {
      bytes->clear();
      continue;
    }
    size_t offset = static_cast<size_t>(write.record - 1) * file.record_length();
    if (bytes->size() < offset + write.bytes.size())
      bytes->resize(offset + write.bytes.size(), '\0');
    bytes->replace(offset, write.bytes.size(), write.bytes);
  }
}

void Journal::BeforeDirectWrite() {
  if (journal_fd_ >= 0 && !replay_needed_) Checkpoint();
}

void Journal::Forget(const RecordFile& file) noexcept {
  held_.erase(std::remove_if(held_.begin(), held_.end(),
                             [&file](const HeldWrite& write) { return write.file == &file; }),
              held_.end());
}

}  // namespace zol
