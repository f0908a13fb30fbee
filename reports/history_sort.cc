#include "reports/history_sort.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "base/condition.h"
#include "base/field_codec.h"
#include "base/records.h"

namespace zol {
namespace {

// pm_date's place in a HistoryRecord.
constexpr size_t kPmDateOffset = 10;

// A record's date and where its bytes start: the sort moves these small keys
// rather than whole records, which keeps a full file's sort near the cost of
// reading and writing it once.
struct DatedRecord {
  float pm_date;
  size_t offset;
};

std::vector<DatedRecord> SplitRecords(const std::string& bytes) {
  FieldReader reader(bytes);  // a last record cut short reads as zero bytes
  std::vector<DatedRecord> records;
  records.reserve(bytes.size() / HistoryRecord::kLength + 1);
  for (size_t offset = 0; offset < bytes.size(); offset += HistoryRecord::kLength) {
    records.push_back({reader.Single(offset + kPmDateOffset), offset});
  }
  return records;
}

bool Later(const DatedRecord& a, const DatedRecord& b) { return a.pm_date > b.pm_date; }
bool Earlier(const DatedRecord& a, const DatedRecord& b) { return a.pm_date < b.pm_date; }

// Day numbers are whole numbers within a few years of one another, so the
// records of a history file are put in order by counting them by date: two
// passes, stable, where comparing would take log2(32767) = 15 passes. Files
// whose dates span more than this many days are sorted by comparing.
constexpr double kCountedSpan = 200000;

// Sorts by counting when every date is a whole number and the dates span at
// most kCountedSpan days; returns false, leaving the records as they were,
// otherwise (a date that is not a number never takes this way).
bool SortByCounting(std::vector<DatedRecord>* records) {
  double first = records->front().pm_date, last = first;
  for (const DatedRecord& r : *records) {
    if (!std::isfinite(r.pm_date) || r.pm_date != std::floor(r.pm_date)) return false;
    first = std::min(first, static_cast<double>(r.pm_date));
    last = std::max(last, static_cast<double>(r.pm_date));
  }
  if (last - first > kCountedSpan) return false;
  std::vector<size_t> place(static_cast<size_t>(last - first) + 2, 0);
  for (const DatedRecord& r : *records) ++place[static_cast<size_t>(r.pm_date - first) + 1];
  for (size_t day = 1; day < place.size(); ++day) place[day] += place[day - 1];
  std::vector<DatedRecord> sorted(records->size());
  for (const DatedRecord& r : *records) sorted[place[static_cast<size_t>(r.pm_date - first)]++] = r;
  records->swap(sorted);
  return true;
}

// Each run between two records without a date that is a number sorts on
// its own; those records stay where they are.
void SortByComparing(std::vector<DatedRecord>* records) {
  auto start = records->begin();
  while (start != records->end()) {
    auto stop = std::find_if(start, records->end(),
                             [](const DatedRecord& r) { return std::isnan(r.pm_date); });
    std::stable_sort(start, stop, Earlier);
    start = stop == records->end() ? stop : stop + 1;
  }
}

// The records' bytes in their new order, a last record cut short completed
// with zero bytes.
std::string InOrder(const std::vector<DatedRecord>& records, const std::string& bytes) {
  std::string sorted(records.size() * HistoryRecord::kLength, '\0');
  for (size_t n = 0; n < records.size(); ++n) {
    size_t length = std::min(HistoryRecord::kLength, bytes.size() - records[n].offset);
    std::memcpy(&sorted[n * HistoryRecord::kLength], bytes.data() + records[n].offset, length);
  }
  return sorted;
}

}  // namespace

bool SortHistoryBytes(std::string* bytes) {
  std::vector<DatedRecord> records = SplitRecords(*bytes);
  if (std::adjacent_find(records.begin(), records.end(), Later) == records.end()) return false;
  if (!SortByCounting(&records)) SortByComparing(&records);
  *bytes = InOrder(records, *bytes);
  return true;
}

void SortHistoryFile(Console& console, DataFiles& files) {
  console.Clear();
  console.TextLine(kSortingMessage);
  std::string bytes = files.file(DataFile::kHistory).ReadAll();
  if (!SortHistoryBytes(&bytes)) return;
  files.ReplaceWhole(DataFile::kHistory, bytes);
}

}  // namespace zol
