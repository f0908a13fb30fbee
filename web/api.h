// The same data as the pages, as JSON: arrays of objects whose names are
// the columns of the export's CSV files, dates as ISO 8601 (null for no
// date, the stored number for a value that is no date), numbers with the
// fewest digits that read back to the same single. "<", ">" and "&" are
// written as JSON escapes, so no text of a record reads as markup anywhere.
#ifndef ZOL_WEB_API_H_
#define ZOL_WEB_API_H_

#include <memory>
#include <string>

#include "web/plant.h"
#include "web/reply.h"

namespace zol {
namespace web {

Reply EquipmentApi(std::shared_ptr<const Plant> plant, const Query& query);
Reply PartsApi(std::shared_ptr<const Plant> plant, const Query& query);
Reply HistoryApi(std::shared_ptr<const Plant> plant, const Query& query);
Reply DueApi(std::shared_ptr<const Plant> plant, const Query& query);
// Every open work order; those open longer than `late_after` days are late.
Reply WorkOrdersApi(std::shared_ptr<const Plant> plant, const Query& query, long late_after);
// The months ahead (?months=N) as JSON, and as CSV.
Reply ForecastApi(std::shared_ptr<const Plant> plant, const Query& query);
Reply ForecastCsv(std::shared_ptr<const Plant> plant, const Query& query);
// The returns log: the columns of the export's returns.csv.
Reply ReturnsApi(std::shared_ptr<const Plant> plant, const Query& query);

}  // namespace web
}  // namespace zol

#endif  // ZOL_WEB_API_H_
