#include "web/routes.h"

#include <httplib.h>

#include "web/api.h"
#include "web/html.h"
#include "web/ical_feed.h"
#include "web/pages/pages.h"
#include "web/static_assets.h"

namespace zol {
namespace web {
namespace {

using Page = std::function<Reply(const PageContext&, const Query&, const std::string& id)>;
using Api = std::function<Reply(std::shared_ptr<const Plant>, const Query&)>;

void Plain(httplib::Response& res, int status, const std::string& message) {
  res.status = status;
  res.set_content(message + "\n", "text/plain; charset=utf-8");
}

void Send(httplib::Response& res, Reply reply) {
  res.status = reply.status;
  if (!reply.pieces) {
    res.set_content(std::move(reply.body), reply.type.c_str());
    return;
  }
  auto pieces = std::move(reply.pieces);
  res.set_chunked_content_provider(reply.type, [pieces](size_t, httplib::DataSink& sink) {
    std::string out;
    bool more = false;
    try {
      more = pieces(&out);
    } catch (...) {
      return false;  // the connection is dropped: the body is not whole
    }
    if (!out.empty() && !sink.write(out.data(), out.size())) return false;
    if (!more) sink.done();
    return true;
  });
}

// The current state, or the reason none could be had, as a 503.
std::shared_ptr<const Plant> Current(const Routes& routes, httplib::Response& res) {
  std::string why;
  std::shared_ptr<const Plant> plant = routes.cache.Get(&why);
  if (!plant) Plain(res, 503, "the data files cannot be read now: " + why);
  return plant;
}

Query QueryOf(const httplib::Request& req) {
  std::multimap<std::string, std::string> params(req.params.begin(), req.params.end());
  return Query(std::move(params));
}

httplib::Server::Handler PageHandler(const Routes& routes, std::function<std::string()> address,
                                     Page page) {
  return [&routes, address, page](const httplib::Request& req, httplib::Response& res) {
    std::shared_ptr<const Plant> plant = Current(routes, res);
    if (!plant) return;
    PageContext context{*plant,
                        plant,
                        !routes.chart_js.empty(),
                        BaseUrl(req.get_header_value("Host"), address()),
                        routes.late_after_days,
                        false,
                        ""};
    try {
      std::string id = req.matches.size() > 1 ? req.matches[1].str() : "";
      Send(res, page(context, QueryOf(req), id));
    } catch (const Refusal& refusal) {
      Plain(res, refusal.status(), refusal.what());
    }
  };
}

httplib::Server::Handler ApiHandler(const Routes& routes, Api api) {
  return [&routes, api](const httplib::Request& req, httplib::Response& res) {
    std::shared_ptr<const Plant> plant = Current(routes, res);
    if (!plant) return;
    try {
      Send(res, api(plant, QueryOf(req)));
    } catch (const Refusal& refusal) {
      Plain(res, refusal.status(), refusal.what());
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

void Login(const Routes& routes, const httplib::Request& req, httplib::Response& res) {
  const std::string form =
      "<form method=\"get\" action=\"/login\">Token <input type=\"password\" name=\"token\" "
      "autocomplete=\"off\"> <button>Log in</button></form>\n";
  if (!routes.access.required()) {
    res.set_redirect("/", 303);
    return;
  }
  if (!req.has_param("token")) {
    res.set_content(RenderPage({"Log in", form, false, true, false}), "text/html; charset=utf-8");
    return;
  }
  if (!routes.access.Matches(req.get_param_value("token"))) {
    res.status = 401;
    res.set_content(RenderPage({"Log in", "<p class=\"warning\">That is not the token.</p>" + form,
                                false, true, false}),
                    "text/html; charset=utf-8");
    return;
  }
  res.set_header("Set-Cookie", std::string(kCookieName) + "=" + routes.access.cookie_value() +
                                   "; Path=/; HttpOnly; SameSite=Strict");
  res.set_redirect("/", 303);
}

}  // namespace

std::string BaseUrl(const std::string& host_header, const std::string& fallback) {
  if (host_header.empty() || host_header.size() > 255) return fallback;
  for (char c : host_header) {
    bool plain = std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == ':' ||
                 c == '[' || c == ']';
    if (!plain) return fallback;
  }
  return "http://" + host_header;
}

void AddRoutes(httplib::Server& http, const Routes& routes, std::function<std::string()> address) {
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
  http.Get("/login", [&routes](const httplib::Request& req, httplib::Response& res) {
    Login(routes, req, res);
  });
  http.Get("/static/style.css", [](const httplib::Request&, httplib::Response& res) {
    res.set_content(StyleSheet(), "text/css; charset=utf-8");
  });
  http.Get("/static/plots.js", [](const httplib::Request&, httplib::Response& res) {
    res.set_content(PlotScript(), "text/javascript; charset=utf-8");
  });
  http.Get("/static/chart.js", [&routes](const httplib::Request&, httplib::Response& res) {
    if (routes.chart_js.empty()) {
      Plain(res, 404, "Chart.js is not installed (Debian package libjs-chart.js)");
      return;
    }
    res.set_content(routes.chart_js, "text/javascript; charset=utf-8");
  });
}

}  // namespace web
}  // namespace zol
