#include "web/plant_cache.h"

#include <memory>

#include "base/condition.h"
#include "base/records.h"
#include "storage/file_system.h"
#include "storage/journal_format.h"
#include "storage/snapshot.h"

namespace zol {
namespace web {
namespace {

const char* const kWatched[] = {kPartsFile,   kEquipmentFile, kControlFile, kIndexFile,
                                kHistoryFile, kWorkOrderFile, kTradeFile,   kJournalFile,
                                "BACKUP.LOG", kReturnsFile};

// A file changed within this time of the copy may change again within the
// same tick of the file system's clock, unseen by its time stamp: such a
// copy is taken again at the next request.
constexpr std::chrono::milliseconds kSettle{1500};

// The last `most` bytes of a file ("" when there is none or it cannot be read).
std::string ReadSmallFile(const std::string& path, size_t most) {
  try {
    std::unique_ptr<RawFile> file = PosixFileSystem().OpenForReading(path);
    if (!file) return "";
    uint64_t size = file->Size();
    uint64_t from = size > most ? size - most : 0;
    return file->ReadAt(from, static_cast<size_t>(size - from));
  } catch (const Condition&) {
    return "";
  }
}

}  // namespace

FolderStamp StampFolder(const std::string& folder) {
  FolderStamp stamp;
  for (const char* name : kWatched) {
    FileIdentity seen;
    bool present = false;
    try {
      present = PosixFileSystem().IdentityOf(folder + "/" + name, &seen);
    } catch (const Condition&) {
      // Not to be stamped: told as missing, and the copy says why.
    }
    if (!present) {
      stamp.values.insert(stamp.values.end(), {-1, 0, 0, 0});
      continue;
    }
    long long changed = seen.modified_ns;
    stamp.values.insert(stamp.values.end(),
                        {static_cast<long long>(seen.inode), static_cast<long long>(seen.size),
                         changed, seen.status_changed_ns});
    if (changed > stamp.newest_change_ns) stamp.newest_change_ns = changed;
  }
  return stamp;
}

std::shared_ptr<const Plant> PlantCache::Get(std::string* why) {
  std::lock_guard<std::mutex> hold(mutex_);
  FolderStamp now = StampFolder(folder_);
  auto settled = std::chrono::system_clock::time_point(
                     std::chrono::duration_cast<std::chrono::system_clock::duration>(
                         std::chrono::nanoseconds(now.newest_change_ns))) +
                 kSettle;
  if (plant_ && now == stamp_ && taken_ > settled) return plant_;
  // The old state is let go before the new copy is read, so that two whole
  // copies are held only while a request still works on the old one.
  plant_.reset();
  auto taken = std::chrono::system_clock::now();
  Snapshot snapshot;
  if (!TakeSnapshot(folder_, &snapshot, why)) return nullptr;
  auto plant = std::make_shared<Plant>(std::move(snapshot), today_);
  // BACKUP.LOG is written by the back-up alone, outside any group: its last
  // 64 kB are enough for the last entry.
  plant->set_last_backup(LastBackup(ReadSmallFile(folder_ + "/BACKUP.LOG", 64 * 1024)));
  plant_ = plant;
  stamp_ = now;
  taken_ = taken;
  ++loads_;
  return plant_;
}

}  // namespace web
}  // namespace zol
