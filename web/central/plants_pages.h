// The pages of the central view across plants: /plants, every plant with
// its counts and its last sync (and the same as JSON), and the due list,
// the open work orders and the forecast of every plant with a plant column
// and a plant filter. Each plant's figures come from its Plant by the
// single-plant pages' own rules.
#ifndef ZOL_WEB_CENTRAL_PLANTS_PAGES_H_
#define ZOL_WEB_CENTRAL_PLANTS_PAGES_H_

#include "web/central/central_view.h"
#include "web/reply.h"

namespace zol {
namespace web {

// The paths of the lists across plants (a plant named "due" keeps its own
// pages under /plants/due/).
inline constexpr const char* kAllDuePath = "/all-plants/due";
inline constexpr const char* kAllWorkOrdersPath = "/all-plants/work-orders";
inline constexpr const char* kAllForecastPath = "/all-plants/forecast";

// ?sort=name|late|week|month|orders|history|hours|cost|sync
Reply PlantsPage(CentralView& view, const Query& query);
Reply PlantsApi(CentralView& view, const Query& query);

// ?plant=NAME (all when empty); ?days=N; ?page=
Reply AllDuePage(CentralView& view, const Query& query);
// ?plant=NAME; ?page=
Reply AllWorkOrdersPage(CentralView& view, const Query& query, long late_after_days);
// ?plant=NAME; ?months=N
Reply AllForecastPage(CentralView& view, const Query& query);

}  // namespace web
}  // namespace zol

#endif  // ZOL_WEB_CENTRAL_PLANTS_PAGES_H_
