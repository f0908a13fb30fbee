// The plants of the central database as the pages read them: the list of
// plants with their last sync, and each plant's state built into the same
// Plant the single-plant view builds from the files (plant_rows.h), kept
// until the plant's last sync changes. Read only: every session of it is a
// read-only one.
#ifndef ZOL_WEB_CENTRAL_CENTRAL_VIEW_H_
#define ZOL_WEB_CENTRAL_CENTRAL_VIEW_H_

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "database/database.h"
#include "web/plant.h"

namespace zol {
namespace web {

// A plant whose last sync is older than this is marked on /plants.
inline constexpr double kStaleAfterSeconds = 24 * 60 * 60;

struct PlantListing {
  std::string name;
  std::string last_sync;      // "2027-01-02 23:40 UTC"
  std::string last_sync_iso;  // "2027-01-02T23:40:05Z"
  double age_seconds = 0;     // since the last sync, by the server's clock
  std::string stamp;          // the last sync to the microsecond: a state's key
  bool stale() const { return age_seconds > kStaleAfterSeconds; }
};

// What /plants tells of one plant, from its Plant with the pages' own rules.
struct PlantCounts {
  long late = 0, week = 0, month = 0, open_orders = 0, history = 0;
  double hours = 0;  // man-hours this year (of today's year, up to today)
  double cost = 0;   // their labour cost
};

class CentralView {
 public:
  // `connection` as zolsync takes it; `today` a day number; at most `kept`
  // plants' whole states are held at once (the counts of every plant are).
  CentralView(std::string connection, float today, size_t kept = 8);
  ~CentralView();

  // Connects, and checks that the tables are of the version this program
  // reads; false with *why (one line, no password) when not.
  bool Open(std::string* why);

  float today() const { return today_; }

  // Every plant, by name. Throws DatabaseError.
  std::vector<PlantListing> Plants();
  // A plant's state; nullptr when the centre holds no such plant. Throws
  // DatabaseError. *stamp, when asked, is the last sync of the state given.
  std::shared_ptr<const Plant> Get(const std::string& name, std::string* stamp = nullptr);
  PlantCounts CountsOf(const PlantListing& plant);
  int loads() const { return loads_; }

 private:
  class Lease;
  struct Entry {
    std::mutex loading;  // one load of a plant at a time
    std::string last_sync;
    std::shared_ptr<const Plant> plant;
    std::optional<PlantCounts> counts;
    std::string counted_sync;
    uint64_t used = 0;
  };
  std::unique_ptr<Database> Connect();
  std::shared_ptr<Entry> EntryOf(const std::string& name);
  void KeepFew();

  std::string connection_;
  float today_;
  size_t kept_;
  std::mutex mutex_;
  std::vector<std::unique_ptr<Database>> idle_;
  std::map<std::string, std::shared_ptr<Entry>> entries_;
  uint64_t clock_ = 0;
  int loads_ = 0;
};

// The counts of a plant as /plants shows them.
PlantCounts CountPlant(const Plant& plant);

}  // namespace web
}  // namespace zol

#endif  // ZOL_WEB_CENTRAL_CENTRAL_VIEW_H_
