// The redo journal of a data folder, which makes a group of record writes
// (see WriteGroup) commit whole. While a group is open its writes are held
// here and read back from here; the files do not change. At the commit the
// group's records go to the journal file PM$REDO.DAT (storage/journal_format.h)
// and are synced, then they are written to their files. Until the files are
// synced the journal file stays; then it is removed (a checkpoint). A run
// that stops anywhere leaves either no journal, or one whose complete
// groups the next open writes again (storage/journal_recovery.h: the same
// bytes at the same places, so writing a group twice does no harm) and
// whose torn tail is ignored.
#ifndef ZOL_STORAGE_JOURNAL_H_
#define ZOL_STORAGE_JOURNAL_H_

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "storage/file_system.h"
#include "storage/journal_plan.h"
#include "storage/journaled_file.h"

namespace zol {

// The journal of one open drive, working with the record files of it.
class Journal {
 public:
  explicit Journal(std::string folder, FileSystem& fs = PosixFileSystem());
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
  bool pending() const { return journal_file_ != nullptr; }

  // The record file's side. Hold* keep a write back while a group is open
  // (false when none is).
  bool HoldWrite(JournaledFile& file, long n, std::string&& record);
  bool HoldClear(JournaledFile& file);
  enum class Held { kNo, kRecord, kCleared };
  // What the open group made of record n: its bytes, or the file emptied.
  Held Lookup(const JournaledFile& file, long n, std::string* bytes) const;
  // The file's length in bytes, and all its bytes, as the open group leaves them.
  uint64_t LengthAsHeld(const JournaledFile& file, uint64_t length) const;
  void OverlayAll(const JournaledFile& file, std::string* bytes) const;
  // A write is about to go straight to a file: a journal still holding
  // groups is checkpointed first, or a replay at the next open could write
  // older bytes over it.
  void BeforeDirectWrite();
  // The file is closing: whatever the open group holds for it is dropped.
  void Forget(const JournaledFile& file) noexcept;

 private:
  void Append(const std::vector<HeldWrite>& writes);
  // Puts a committed group on its files; one that fails on the way is taken
  // back off them and off the journal, so that it is not written at all.
  void ApplyWithUndo(const std::vector<ApplyStep>& steps);
  void CutLastGroup();
  void DropHeld() noexcept;
  void Index(size_t position);
  void RenumberIndex() noexcept;
  void RemoveJournalFile();

  std::string folder_;
  std::string path_;
  FileSystem& fs_;
  std::function<void()> sync_files_;
  std::function<void()> on_dropped_;
  std::vector<HeldWrite> held_;  // the open group's writes, in order
  // What held_ makes of each file, kept as writes are held, so that a read
  // inside a group of thousands of writes needs no scan of them.
  struct HeldOfFile {
    bool cleared = false;  // emptied by the group
    long last_record = 0;  // the highest record written since the last clear
    std::unordered_map<long, size_t>
        last_write;  // record -> its last write in held_, since the last clear
  };
  std::unordered_map<const JournaledFile*, HeldOfFile> index_;
  int depth_ = 0;
  bool given_up_ = false;                  // a group inside was abandoned
  std::unique_ptr<RawFile> journal_file_;  // open while the journal file exists
  uint64_t journal_size_ = 0;
  uint64_t group_start_ = 0;    // where the last group appended starts
  bool replay_needed_ = false;  // a group that failed could not be taken back
};

}  // namespace zol

#endif  // ZOL_STORAGE_JOURNAL_H_
