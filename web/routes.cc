#include "web/routes.h"

#include "web/api.h"
#include "web/html.h"
#include "web/ical_feed.h"
#include "web/pages/pages.h"
#include "web/signin/sign_in.h"
#include "web/static_assets.h"

namespace zol {
namespace web {
namespace {

using Page = std::function<Reply(const PageContext&, const Query&, const std::string& id)>;
using Api = std::function<Reply(std::shared_ptr<const Plant>, const Query&)>;

void Send(http::Response& res, Reply reply) {
  res.status = reply.status;
  res.type = reply.type;
  res.body = std::move(reply.body);
  res.pieces = std::move(reply.pieces);
}

// The current state, or the reason none could be had, as a 503.
std::shared_ptr<const Plant> Current(const Routes& routes, http::Response& res) {
  std::string why;
  std::shared_ptr<const Plant> plant = routes.cache.Get(&why);
  if (!plant) res.Plain(503, "the data files cannot be read now: " + why);
  return plant;
}

// Answers from the page cache when the answer is the same for every client
// (`shared`): built by one of them while those that ask at the same time
// wait for it; a streamed answer is written for each.
void BuildOnce(const Routes& routes, const std::shared_ptr<const Plant>& plant,
               const http::Request& req, http::Response& res, bool shared,
               const std::function<void()>& build) {
  PageCache::Page built;
  auto from_cache = [&] {
    if (!routes.pages->Find(plant, req.target, &built)) return false;
    res.type = built.type;
    res.shared_body = built.body;
    return true;
  };
  if (!shared) {
    build();
    return;
  }
  if (from_cache()) return;
  std::lock_guard<std::mutex> building(routes.pages->building());
  if (from_cache()) return;
  build();
  if (res.status == 200 && !res.pieces) {
    res.shared_body = std::make_shared<const std::string>(std::move(res.body));
    res.body.clear();
    routes.pages->Put(plant, req.target, {res.type, res.shared_body});
  }
}

Query QueryOf(const http::Request& req) { return Query(http::ParseForm(req.query)); }

http::Handler PageHandler(const Routes& routes, std::function<std::string()> address, Page page) {
  return [&routes, address, page](http::Request& req, http::Response& res) {
    std::shared_ptr<const Plant> plant = Current(routes, res);
    if (!plant) return;
    // A person who may record work sees the forms, with their session's token.
    Visitor visitor = routes.access.Identify(req);
    bool may_close = visitor.signed_in && visitor.who.role == Role::kClose;
    PageContext context{*plant,
                        plant,
                        !routes.chart_js.empty(),
                        address(),
                        routes.late_after_days,
                        may_close,
                        may_close ? visitor.who.form_token : "",
                        routes.public_url};
    // A page with no form is the same for every client: built once.
    try {
      std::string id = req.matches.empty() ? "" : req.matches[0];
      BuildOnce(routes, plant, req, res, !may_close,
                [&] { Send(res, page(context, QueryOf(req), id)); });
    } catch (const Refusal& refusal) {
      res.Plain(refusal.status(), refusal.what());
    }
  };
}

http::Handler ApiHandler(const Routes& routes, Api api) {
  return [&routes, api](http::Request& req, http::Response& res) {
    std::shared_ptr<const Plant> plant = Current(routes, res);
    if (!plant) return;
    try {
      BuildOnce(routes, plant, req, res, true, [&] { Send(res, api(plant, QueryOf(req))); });
    } catch (const Refusal& refusal) {
      res.Plain(refusal.status(), refusal.what());
    }
  };
}

Page Simple(Reply (*page)(const PageContext&, const Query&)) {
  return [page](const PageContext& c, const Query& q, const std::string&) { return page(c, q); };
}

Page WithId(Reply (*page)(const PageContext&, const std::string&, const Query&)) {
  return [page](const PageContext& c, const Query& q, const std::string& id) {
    return page(c, id, q);
  };
}

}  // namespace

void AddRoutes(http::Router& http, const Routes& routes, std::function<std::string()> address) {
  // An identifier is anything after the prefix, "/" included (a foreign
  // file's identifier may hold one); it only ever names a record.
  http.Get("/", PageHandler(routes, address, Simple(OverviewPage)));
  http.Get("/due", PageHandler(routes, address, Simple(DuePage)));
  http.Get("/calendar", PageHandler(routes, address, Simple(CalendarPage)));
  http.Get("/equipment", PageHandler(routes, address, Simple(EquipmentListPage)));
  http.Get(R"(/equipment/(.+))", PageHandler(routes, address, WithId(EquipmentPage)));
  http.Get(R"(/parts/(.+))", PageHandler(routes, address, WithId(PartPage)));
  http.Get("/history", PageHandler(routes, address, Simple(HistoryPage)));
  http.Get("/labels", PageHandler(routes, address, Simple(LabelsPage)));
  http.Get("/work-orders", PageHandler(routes, address, Simple(WorkOrdersPage)));
  http.Get("/forecast", PageHandler(routes, address, Simple(ForecastPage)));
  http.Get(kFeedPath, PageHandler(routes, address, Simple(CalendarFeedPage)));
  http.Get("/returns", PageHandler(routes, address, Simple(ReturnsPage)));
  http.Get("/api/equipment", ApiHandler(routes, EquipmentApi));
  http.Get("/api/parts", ApiHandler(routes, PartsApi));
  http.Get("/api/history", ApiHandler(routes, HistoryApi));
  http.Get("/api/due", ApiHandler(routes, DueApi));
  long late_after = routes.late_after_days;
  http.Get("/api/work_orders",
           ApiHandler(routes, [late_after](std::shared_ptr<const Plant> plant, const Query& q) {
             return WorkOrdersApi(std::move(plant), q, late_after);
           }));
  http.Get("/api/forecast", ApiHandler(routes, ForecastApi));
  http.Get("/forecast.csv", ApiHandler(routes, ForecastCsv));
  http.Get("/api/returns", ApiHandler(routes, ReturnsApi));
  http.Get("/static/style.css", [](http::Request&, http::Response& res) {
    Send(res, {200, "text/css; charset=utf-8", StyleSheet(), nullptr});
  });
  http.Get("/static/plots.js", [](http::Request&, http::Response& res) {
    Send(res, {200, "text/javascript; charset=utf-8", PlotScript(), nullptr});
  });
  http.Get("/static/chart.js", [&routes](http::Request&, http::Response& res) {
    if (routes.chart_js.empty()) {
      res.Plain(404, "Chart.js is not installed (Debian package libjs-chart.js)");
      return;
    }
    Send(res, {200, "text/javascript; charset=utf-8", routes.chart_js, nullptr});
  });
}

}  // namespace web
}  // namespace zol
