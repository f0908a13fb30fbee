// The redo journal of a data folder, which makes a group of record writes
// (see WriteGroup) commit whole. While a group is open its writes are held
// here and read back from here; the files do not change. At the commit the
// group's records go to the journal file PM$REDO.DAT and are synced, then
// they are written to their files in the order they were made. Until the
// files are synced the journal file stays; then it is removed (a
// checkpoint). A run that stops anywhere leaves either no journal, or one
// whose complete groups the next open writes again (the same bytes at the
// same places, so writing a group twice does no harm) and whose torn tail
// is ignored.
//
// A group on the journal file: "ZOLGROUP", the entry count (uint32), each
// entry (name length, name, kind 0 write / 1 clear, record number (uint32),
// byte count (uint32), bytes), a CRC-32 of all of that, and "COMPLETE".
// Numbers are little-endian.
#ifndef ZOL_COMMON_JOURNAL_H_
#define ZOL_COMMON_JOURNAL_H_

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace zol {

class RecordFile;

// Named .DAT so that the back-up takes a journal still waiting to be written
// along with the files it belongs to.
inline constexpr const char* kJournalFile = "PM$REDO.DAT";

struct JournalEntry {
  std::string file_name;  // PM$PARTS.DAT, ...
  long record = 0;        // from 1; 0 for a clear
  std::string bytes;      // the whole record
  bool clear = false;     // the file was emptied
};
using JournalGroup = std::vector<JournalEntry>;

// The record length of a data file of the system by its name, 0 when the
// name is not one of them.
size_t RecordLengthOf(const std::string& file_name);

// The CRC-32 (polynomial 0xEDB88320, as in zip) that closes a group.
uint32_t Crc32(const char* data, size_t size);

std::string EncodeJournalGroup(const JournalGroup& group);
// The complete groups at the start of a journal file's bytes, up to the
// first one that is torn, damaged or foreign.
std::vector<JournalGroup> DecodeJournal(const std::string& bytes);

// The complete groups of the folder's journal, none when there is no journal.
std::vector<JournalGroup> ReadJournal(const std::string& folder);

// Writes the complete groups of a journal left in the folder to their
// files, syncs them and removes the journal; an unusable journal is just
// removed. Returns the number of groups written. Runs at the first open of
// a drive's files, under the drive's lock.
int RecoverJournal(const std::string& folder);

// The journal of one open drive, working with the record files of it.
class Journal {
 public:
  explicit Journal(std::string folder);
  ~Journal();
  Journal(const Journal&) = delete;
  Journal& operator=(const Journal&) = delete;

  // Syncs every open file of the drive (set by DataFiles).
  void SetSyncFiles(std::function<void()> sync_files) { sync_files_ = std::move(sync_files); }
  // Held writes were dropped (an abandoned group): the in-memory index must
  // be read again.
  void SetOnWritesDropped(std::function<void()> on_dropped) { on_dropped_ = std::move(on_dropped); }

  // A group inside a group joins the outer one: only the outermost commit
  // writes, and a group given up anywhere gives up the whole.
  void BeginGroup();
  void CommitGroup();
  void AbandonGroup() noexcept;
  bool group_open() const { return depth_ > 0; }

  // Syncs the files and removes the journal file. A journal whose group
  // could neither be written to its files nor taken back off them stays
  // for the next open.
  void Checkpoint();
  bool pending() const { return journal_fd_ >= 0; }

  // The record file's side. Hold* keep a write back while a group is open
  // (false when none is).
  bool HoldWrite(RecordFile& file, long n, std::string&& record);
  bool HoldClear(RecordFile& file);
  enum class Held { kNo, kRecord, kCleared };
  // What the open group made of record n: its bytes, or the file emptied.
  Held Lookup(const RecordFile& file, long n, std::string* bytes) const;
  // The file's length in bytes, and all its bytes, as the open group leaves them.
  uint64_t LengthAsHeld(const RecordFile& file, uint64_t length) const;
  void OverlayAll(const RecordFile& file, std::string* bytes) const;
  // A write is about to go straight to a file: a journal still holding
  // groups is checkpointed first, or a replay at the next open could write
  // older bytes over it.
  void BeforeDirectWrite();
  // The file is closing: whatever the open group holds for it is dropped.
  void Forget(const RecordFile& file) noexcept;

 private:
  struct HeldWrite {
    RecordFile* file;
    long record;
    std::string bytes;
    bool clear;
  };
  void Append(const std::vector<HeldWrite>& writes);
  // Writes a committed group to its files; one that fails on the way is
  // taken back off them and off the journal, so that it is not written at all.
  void ApplyWhole(const std::vector<HeldWrite>& writes);
  void CutLastGroup();
  void DropHeld() noexcept;
  void RemoveJournalFile();

  std::string folder_;
  std::string path_;
  std::function<void()> sync_files_;
  std::function<void()> on_dropped_;
  std::vector<HeldWrite> held_;  // the open group's writes, in order
  int depth_ = 0;
  bool given_up_ = false;  // a group inside was abandoned
  int journal_fd_ = -1;    // open while the journal file exists
  uint64_t journal_size_ = 0;
  uint64_t group_start_ = 0;    // where the last group appended starts
  bool replay_needed_ = false;  // a group that failed could not be taken back
};

}  // namespace zol

#endif  // ZOL_COMMON_JOURNAL_H_
