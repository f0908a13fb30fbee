#include "web/central/central_view.h"

#include <utility>

#include "database/schema_version.h"
#include "plant/iso_date.h"
#include "web/central/plant_rows.h"
#include "web/due_list.h"
#include "web/history_view.h"

namespace zol {
namespace web {

// A connection of the pool for one request: back to the pool when done,
// dropped when it failed (it may be gone).
class CentralView::Lease {
 public:
  explicit Lease(CentralView& view) : view_(view) {
    {
      std::lock_guard<std::mutex> hold(view_.mutex_);
      if (!view_.idle_.empty()) {
        database_ = std::move(view_.idle_.back());
        view_.idle_.pop_back();
        pooled_ = true;
      }
    }
    if (!database_) database_ = view_.Connect();
  }
  ~Lease() {
    if (!database_) return;
    std::lock_guard<std::mutex> hold(view_.mutex_);
    view_.idle_.push_back(std::move(database_));
  }
  // Runs `work` on the connection. A connection kept from an earlier
  // request may have been lost meanwhile (the server restarted): the work
  // is then done once more on a new one (it only reads). A failure drops
  // the connection and is passed on.
  template <typename Work>
  auto Do(Work work) -> decltype(work(std::declval<Database&>())) {
    try {
      return work(*database_);
    } catch (const DatabaseError&) {
      database_.reset();
      if (!pooled_) throw;
    }
    pooled_ = false;
    database_ = view_.Connect();
    try {
      return work(*database_);
    } catch (const DatabaseError&) {
      database_.reset();
      throw;
    }
  }

 private:
  CentralView& view_;
  std::unique_ptr<Database> database_;
  bool pooled_ = false;  // made for an earlier request
};

CentralView::CentralView(std::string connection, float today, size_t kept)
    : connection_(std::move(connection)), today_(today), kept_(kept < 1 ? 1 : kept) {}

CentralView::~CentralView() = default;

std::unique_ptr<Database> CentralView::Connect() {
  auto database = std::make_unique<Database>(connection_, "zolweb");
  // The view never writes: a session that cannot is the proof of it.
  database->Run("SET SESSION CHARACTERISTICS AS TRANSACTION READ ONLY");
  return database;
}

bool CentralView::Open(std::string* why) {
  try {
    Lease lease(*this);
    int version = lease.Do([](Database& db) {
      QueryResult exists = db.Run("SELECT to_regclass('zolsync_schema') IS NOT NULL");
      if (exists.Text(0, 0) != "t") return 0;
      QueryResult found = db.Run("SELECT max(version) FROM zolsync_schema");
      return found.Get(0, 0) ? static_cast<int>(found.Whole(0, 0)) : 0;
    });
    if (version == 0) {
      *why = "the database holds no plant's tables yet: run zolsync first";
      return false;
    }
    if (version != kSchemaVersion) {
      *why =
          "the database's tables are of version " + std::to_string(version) +
          ", this program reads version " + std::to_string(kSchemaVersion) +
          (version < kSchemaVersion ? ": sync a plant with this version's zolsync to upgrade them"
                                    : ": use the newer zolweb");
      return false;
    }
    return true;
  } catch (const DatabaseError& error) {
    *why = std::string("the database: ") + error.what();
    return false;
  }
}

std::vector<PlantListing> CentralView::Plants() {
  Lease lease(*this);
  return lease.Do([](Database& db) {
    QueryResult rows = db.Run(
        "SELECT name, to_char(last_sync AT TIME ZONE 'UTC', 'YYYY-MM-DD HH24:MI \"UTC\"'),"
        " to_char(last_sync AT TIME ZONE 'UTC', 'YYYY-MM-DD\"T\"HH24:MI:SS\"Z\"'),"
        " extract(epoch FROM now() - last_sync)::double precision, last_sync::text"
        " FROM plants ORDER BY name");
    std::vector<PlantListing> plants;
    for (int i = 0; i < rows.rows(); ++i) {
      PlantListing plant;
      plant.name = rows.Text(i, 0);
      plant.last_sync = rows.Text(i, 1);
      plant.last_sync_iso = rows.Text(i, 2);
      plant.age_seconds = std::strtod(rows.Text(i, 3).c_str(), nullptr);
      plant.stamp = rows.Text(i, 4);
      plants.push_back(std::move(plant));
    }
    return plants;
  });
}

std::shared_ptr<CentralView::Entry> CentralView::EntryOf(const std::string& name) {
  std::lock_guard<std::mutex> hold(mutex_);
  std::shared_ptr<Entry>& entry = entries_[name];
  if (!entry) entry = std::make_shared<Entry>();
  return entry;
}

std::shared_ptr<const Plant> CentralView::Get(const std::string& name, std::string* stamp) {
  Lease lease(*this);
  // The plant's last sync, exact to the microsecond: a new sync is a new
  // state, an unchanged one the state kept.
  std::optional<std::string> last_sync = lease.Do([&name](Database& db) {
    QueryResult row = db.Run("SELECT last_sync::text FROM plants WHERE name = $1", {name});
    return row.rows() == 0 ? std::optional<std::string>() : row.Get(0, 0);
  });
  if (!last_sync) return nullptr;
  std::shared_ptr<Entry> entry = EntryOf(name);
  std::lock_guard<std::mutex> loading(entry->loading);
  {
    std::lock_guard<std::mutex> hold(mutex_);
    entry->used = ++clock_;
    if (entry->plant && entry->last_sync == *last_sync) {
      if (stamp) *stamp = *last_sync;
      return entry->plant;
    }
  }
  {
    std::lock_guard<std::mutex> hold(mutex_);
    entry->plant.reset();  // let go before the new state is read
  }
  Snapshot files = lease.Do([&name](Database& db) { return ReadPlantFiles(db, name); });
  auto plant = std::make_shared<const Plant>(std::move(files), today_);
  // The rows read are of the sync read then, or of a later one: the next
  // request that sees a later last sync reads them again.
  {
    std::lock_guard<std::mutex> hold(mutex_);
    entry->plant = plant;
    entry->last_sync = *last_sync;
    ++loads_;
  }
  if (stamp) *stamp = *last_sync;
  KeepFew();
  return plant;
}

void CentralView::KeepFew() {
  std::lock_guard<std::mutex> hold(mutex_);
  size_t held = 0;
  for (const auto& [name, entry] : entries_) held += entry->plant ? 1 : 0;
  while (held > kept_) {
    Entry* oldest = nullptr;
    for (const auto& [name, entry] : entries_) {
      if (entry->plant && (!oldest || entry->used < oldest->used)) oldest = entry.get();
    }
    oldest->plant.reset();  // a request working on it still holds it
    --held;
  }
}

PlantCounts CentralView::CountsOf(const PlantListing& listing) {
  std::shared_ptr<Entry> entry = EntryOf(listing.name);
  {
    std::lock_guard<std::mutex> hold(mutex_);
    if (entry->counts && entry->counted_sync == listing.stamp) return *entry->counts;
  }
  std::string stamp;
  std::shared_ptr<const Plant> plant = Get(listing.name, &stamp);
  if (!plant) return PlantCounts();
  PlantCounts counts = CountPlant(*plant);
  std::lock_guard<std::mutex> hold(mutex_);
  entry->counts = counts;
  entry->counted_sync = stamp;
  return counts;
}

PlantCounts CountPlant(const Plant& plant) {
  PlantCounts counts;
  DueCounts due = CountDue(plant);
  counts.late = due.late;
  counts.week = due.week;
  counts.month = due.month;
  counts.open_orders = due.open_orders;
  counts.history = plant.history_count();
  std::string today;
  HistoryFilter year;
  if (IsoDate(plant.today(), &today) && ParseIsoDate(today.substr(0, 4) + "-01-01", &year.from)) {
    year.to = plant.today();
    HistoryView view = SelectHistory(plant, year);
    counts.hours = view.hours_beyond;  // the sum of the lines' hours that are numbers
    counts.cost = view.cost;
  }
  return counts;
}

}  // namespace web
}  // namespace zol
