#include "reports/history_sort.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <vector>

#include "common/condition.h"
#include "common/drives.h"
#include "common/records.h"

namespace zol {
namespace {

struct DatedRecord {
  float pm_date;
  std::string bytes;
};

std::vector<DatedRecord> SplitRecords(const std::string& bytes) {
  std::vector<DatedRecord> records;
  for (size_t offset = 0; offset < bytes.size(); offset += HistoryRecord::kLength) {
    std::string record = bytes.substr(offset, HistoryRecord::kLength);
    record.resize(HistoryRecord::kLength, '\0');
    records.push_back({HistoryRecord::Decode(record).pm_date, record});
  }
  return records;
}

bool Later(const DatedRecord& a, const DatedRecord& b) { return a.pm_date > b.pm_date; }
bool Earlier(const DatedRecord& a, const DatedRecord& b) { return a.pm_date < b.pm_date; }

// The folder part of a path, for syncing the rename into it.
std::string FolderOf(const std::string& path) {
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

void SyncFolder(const std::string& folder) {
  int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;  // a folder that cannot be opened cannot be synced either
  int result = ::fsync(fd);
  int err = errno;
  ::close(fd);
  if (result != 0 && err != EINVAL) {
    throw Condition(DataFileCondition(err), "cannot sync folder " + folder);
  }
}

}  // namespace

bool SortHistoryBytes(std::string* bytes) {
  std::vector<DatedRecord> records = SplitRecords(*bytes);
  if (std::adjacent_find(records.begin(), records.end(), Later) == records.end()) return false;
  // Each run between two records without a date that is a number sorts on
  // its own; those records stay where they are.
  auto start = records.begin();
  while (start != records.end()) {
    auto stop = std::find_if(start, records.end(),
                             [](const DatedRecord& r) { return std::isnan(r.pm_date); });
    std::stable_sort(start, stop, Earlier);
    start = stop == records.end() ? stop : stop + 1;
  }
  std::string sorted;
  sorted.reserve(records.size() * HistoryRecord::kLength);
  for (const DatedRecord& record : records) sorted += record.bytes;
  *bytes = std::move(sorted);
  return true;
}

void ReplaceFileWhole(const std::string& path, const std::string& bytes,
                      const RawFileOpener& open) {
  std::string temporary = path + ".tmp";
  {
    std::unique_ptr<RawFile> file = open(temporary);
    file->Truncate(0);
    file->WriteAt(0, bytes);
    file->Sync();
  }
  struct stat old_file;
  if (::stat(path.c_str(), &old_file) == 0) ::chmod(temporary.c_str(), old_file.st_mode & 07777);
  if (::rename(temporary.c_str(), path.c_str()) != 0) {
    throw Condition(DataFileCondition(errno), "cannot replace " + path);
  }
  SyncFolder(FolderOf(path));
}

void SortHistoryFile(Console& console, DataFiles& files) {
  console.Clear();
  console.TextLine(kSortingMessage);
  std::string bytes = files.history().ReadAll();
  if (!SortHistoryBytes(&bytes)) return;
  ReplaceFileWhole(PathOnDrive(files.drive_letter(), kHistoryFile), bytes);
  files.Reopen(DataFile::kHistory);
}

}  // namespace zol
