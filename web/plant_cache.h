// The decoded state of the data folder, kept between requests and taken
// again only when a data file (or the journal) changed: a page shows the
// operator's latest confirmed work on its next load, and a page of an
// unchanged plant costs no reading of the files.
#ifndef ZOL_WEB_PLANT_CACHE_H_
#define ZOL_WEB_PLANT_CACHE_H_

#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "web/plant.h"

namespace zol {
namespace web {

// What the folder's files look like from outside: identity, size and time
// of change of each, absent ones included.
struct FolderStamp {
  std::vector<long long> values;
  long long newest_change_ns = 0;
  bool operator==(const FolderStamp& other) const { return values == other.values; }
};
FolderStamp StampFolder(const std::string& folder);

class PlantCache {
 public:
  PlantCache(std::string folder, float today) : folder_(std::move(folder)), today_(today) {}

  // The current state; nullptr with *why when no consistent state could be
  // had (the files are unreadable, or a writer held them for 5 s).
  std::shared_ptr<const Plant> Get(std::string* why);
  int loads() const { return loads_; }

 private:
  std::string folder_;
  float today_;
  std::mutex mutex_;
  std::shared_ptr<const Plant> plant_;
  FolderStamp stamp_;
  std::chrono::system_clock::time_point taken_;
  int loads_ = 0;
};

}  // namespace web
}  // namespace zol

#endif  // ZOL_WEB_PLANT_CACHE_H_
