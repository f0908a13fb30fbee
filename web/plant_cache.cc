#include "web/plant_cache.h"

#include <sys/stat.h>

#include "base/records.h"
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

long long Nanoseconds(const struct timespec& t) {
  return static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec;
}

std::string ReadSmallFile(const std::string& path, size_t most) {
  std::string bytes;
  FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) return bytes;
  if (std::fseek(file, 0, SEEK_END) == 0) {
    long size = std::ftell(file);
    long from = size > static_cast<long>(most) ? size - static_cast<long>(most) : 0;
    std::fseek(file, from, SEEK_SET);
    bytes.resize(static_cast<size_t>(size - from));
    bytes.resize(std::fread(&bytes[0], 1, bytes.size(), file));
  }
  std::fclose(file);
  return bytes;
}

}  // namespace

FolderStamp StampFolder(const std::string& folder) {
  FolderStamp stamp;
  for (const char* name : kWatched) {
    struct stat seen;
    if (::lstat((folder + "/" + name).c_str(), &seen) != 0) {
      stamp.values.insert(stamp.values.end(), {-1, 0, 0, 0});
      continue;
    }
    long long changed = Nanoseconds(seen.st_mtim);
    stamp.values.insert(stamp.values.end(),
                        {static_cast<long long>(seen.st_ino), static_cast<long long>(seen.st_size),
                         changed, Nanoseconds(seen.st_ctim)});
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
