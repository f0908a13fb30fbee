#include "web/routes.h"

#include <cstdlib>

#include "web/api.h"
#include "web/html.h"
#include "web/ical_feed.h"
#include "web/page_cache.h"
#include "web/pages/pages.h"
#include "web/returns_pages.h"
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
// The pages of every plant served, kept by the plant's state they show.
PageCache& Pages() {
  static PageCache pages;
  return pages;
}

void BuildOnce(const std::shared_ptr<const Plant>& plant, const http::Request& req,
               http::Response& res, bool shared, const std::function<void()>& build) {
  PageCache::Page built;
  auto from_cache = [&] {
    if (!Pages().Find(plant, req.target, &built)) return false;
    res.type = built.type;
    res.shared_body = built.body;
    return true;
  };
  if (!shared) {
    build();
    return;
  }
  if (from_cache()) return;
  std::lock_guard<std::mutex> building(Pages().building());
  if (from_cache()) return;
  build();
  if (res.status == 200 && !res.pieces) {
    res.shared_body = std::make_shared<const std::string>(std::move(res.body));
    res.body.clear();
    Pages().Put(plant, req.target, {res.type, res.shared_body});
  }
}

// Where people sign in (a token or accounts), every page's menu ends with
// the way out: a shared tablet is signed out by the one who used it. The
// same for every visitor, so the page stays one for all.
void AddSignOut(Reply* reply) {
  if (reply->pieces) return;  // a page written as it goes keeps its menu
  size_t nav = reply->body.find("</nav>");
  if (nav != std::string::npos) reply->body.insert(nav, " <a href=\"/logout\">Sign out</a>");
}

Query QueryOf(const http::Request& req) { return Query(http::ParseForm(req.query)); }

// The plant's name (the prefix's group, when there is a prefix) taken off
// the request's matches, so that the page sees its own.
std::string TakeName(const PlantSource& source, http::Request& req) {
  if (source.prefix.empty() || req.matches.empty()) return "";
  std::string name = req.matches[0];
  req.matches.erase(req.matches.begin());
  return name;
}

http::Handler PageHandler(const Routes& routes, const PlantSource& source, Page page) {
  return [&routes, source, page](http::Request& req, http::Response& res) {
    std::string name = TakeName(source, req);
    std::shared_ptr<const Plant> plant = source.get(name, res);
    if (!plant) return;
    // A person who may record work sees the forms, with their session's token.
    Visitor visitor = routes.access.Identify(req);
    bool may_close = !source.read_only && visitor.signed_in && visitor.who.role == Role::kClose;
    PageContext context{*plant,
                        plant,
                        !routes.chart_js.empty(),
                        source.address(name),
                        routes.late_after_days,
                        may_close,
                        may_close ? visitor.who.form_token : "",
                        routes.public_url};
    // A page with no form is the same for every client: built once.
    try {
      std::string id = req.matches.empty() ? "" : req.matches[0];
      BuildOnce(plant, req, res, !may_close, [&] {
        Reply reply = page(context, QueryOf(req), id);
        if (source.adapt) source.adapt(name, &reply);
        if (routes.access.required()) AddSignOut(&reply);
        Send(res, std::move(reply));
      });
    } catch (const Refusal& refusal) {
      res.Plain(refusal.status(), refusal.what());
    }
  };
}

http::Handler ApiHandler(const PlantSource& source, Api api) {
  return [source, api](http::Request& req, http::Response& res) {
    std::string name = TakeName(source, req);
    std::shared_ptr<const Plant> plant = source.get(name, res);
    if (!plant) return;
    try {
      BuildOnce(plant, req, res, true, [&] { Send(res, api(plant, QueryOf(req))); });
    } catch (const Refusal& refusal) {
      res.Plain(refusal.status(), refusal.what());
    }
  };
}

// A download a browser saves under `file_name`: a fixed name of the
// program's own, never taken from the request, so nothing can be put into
// the header.
http::Handler Download(http::Handler handler, const std::string& file_name) {
  return [handler, file_name](http::Request& req, http::Response& res) {
    handler(req, res);
    if (res.status == 200) {
      res.SetHeader("Content-Disposition", "attachment; filename=\"" + file_name + "\"");
    }
  };
}

Page Simple(Reply (*page)(const PageContext&, const Query&)) {
  return [page](const PageContext& c, const Query& q, const std::string&) { return page(c, q); };
}

// These pages take the identifier before the query, while Page has it last.
Page WithId(Reply (*page)(const PageContext&, const std::string&, const Query&)) {
  return [page](const PageContext& c, const Query& q, const std::string& id) {
    return page(c, id, q);
  };
}

std::string FormField(const std::multimap<std::string, std::string>& form, const char* name) {
  auto found = form.find(name);
  return found == form.end() ? std::string() : found->second;
}

// A return of a work order from the machine: only by POST, from a session
// whose role may close orders, with its form token; recorded (durable) or
// refused with the answers kept and nothing written.
http::Handler ReturnHandler(const Routes& routes, std::function<std::string()> address) {
  return [&routes, address](http::Request& req, http::Response& res) {
    Visitor visitor = routes.access.Identify(req);
    if (!CheckPost(req, visitor, Role::kClose, &res)) return;
    std::shared_ptr<const Plant> plant = Current(routes, res);
    if (!plant || !routes.desk) return;
    std::multimap<std::string, std::string> form = http::ParseForm(req.body);
    std::string id = req.matches.empty() ? "" : req.matches[0];
    ReturnFormView view;
    view.typed = {id,
                  FormField(form, "kind"),
                  FormField(form, "order"),
                  FormField(form, "date_done"),
                  FormField(form, "man_hours"),
                  FormField(form, "note")};
    ReturnOutcome outcome = routes.desk->Record(*plant, view.typed, {visitor.who.name, req.peer});
    if (outcome.recorded) {
      int index = plant->FindPart(id);
      std::string link = index < 0 ? UrlEncode(id) : LinkId(plant->parts()[index].stored_id);
      int order = std::abs(std::stoi(view.typed.order));  // checked by Record
      res.Redirect("/parts/" + link + "?returned=" + std::to_string(order), 303);
      return;
    }
    view.refusal = outcome.refusal;
    PageContext context{*plant,
                        plant,
                        !routes.chart_js.empty(),
                        address(),
                        routes.late_after_days,
                        true,
                        visitor.who.form_token,
                        routes.public_url};
    try {
      Reply reply = PartPageWith(context, id, Query(), &view);
      reply.status = 422;
      Send(res, std::move(reply));
    } catch (const Refusal& refusal) {
      res.Plain(refusal.status(), refusal.what());
    }
  };
}

// A file of the program's own, the same for every request: one copy is
// made when the route is, and every answer writes from it.
http::Handler Asset(const char* type, const std::string& text) {
  auto body = std::make_shared<const std::string>(text);
  return [type, body](http::Request&, http::Response& res) {
    res.type = type;
    res.shared_body = body;
  };
}

}  // namespace

void AddPlantRoutes(http::Router& http, const Routes& routes, const PlantSource& source) {
  const std::string& at = source.prefix;
  // An identifier is anything after the prefix, "/" included (a foreign
  // file's identifier may hold one); it only ever names a record.
  http.Get(source.prefix.empty() ? std::string("/") : at + "/?",
           PageHandler(routes, source, Simple(OverviewPage)));
  http.Get(at + "/due", PageHandler(routes, source, Simple(DuePage)));
  http.Get(at + "/calendar", PageHandler(routes, source, Simple(CalendarPage)));
  http.Get(at + "/equipment", PageHandler(routes, source, Simple(EquipmentListPage)));
  http.Get(at + R"(/equipment/(.+))", PageHandler(routes, source, WithId(EquipmentPage)));
  http.Get(at + R"(/parts/(.+))", PageHandler(routes, source, WithId(PartPage)));
  http.Get(at + "/history", PageHandler(routes, source, Simple(HistoryPage)));
  http.Get(at + "/labels", PageHandler(routes, source, Simple(LabelsPage)));
  http.Get(at + "/work-orders", PageHandler(routes, source, Simple(WorkOrdersPage)));
  http.Get(at + "/forecast", PageHandler(routes, source, Simple(ForecastPage)));
  http.Get(at + kFeedPath, PageHandler(routes, source, Simple(CalendarFeedPage)));
  http.Get(at + "/returns", PageHandler(routes, source, Simple(ReturnsPage)));
  http.Get(at + "/api/equipment", ApiHandler(source, EquipmentApi));
  http.Get(at + "/api/parts", ApiHandler(source, PartsApi));
  http.Get(at + "/api/history", ApiHandler(source, HistoryApi));
  http.Get(at + "/api/due", ApiHandler(source, DueApi));
  long late_after = routes.late_after_days;
  http.Get(at + "/api/work_orders",
           ApiHandler(source, [late_after](std::shared_ptr<const Plant> plant, const Query& q) {
             return WorkOrdersApi(std::move(plant), q, late_after);
           }));
  http.Get(at + "/api/forecast", ApiHandler(source, ForecastApi));
  http.Get(at + "/forecast.csv", Download(ApiHandler(source, ForecastCsv), "forecast.csv"));
  http.Get(at + "/api/returns", ApiHandler(source, ReturnsApi));
}

void AddStaticRoutes(http::Router& http, const Routes& routes) {
  http.Get("/static/style.css", Asset("text/css; charset=utf-8", StyleSheet()));
  http.Get(kSignInStylePath, Asset("text/css; charset=utf-8", kSignInStyle));
  http.Get("/static/plots.js", Asset("text/javascript; charset=utf-8", PlotScript()));
  if (routes.chart_js.empty()) {
    http.Get("/static/chart.js", [](http::Request&, http::Response& res) {
      res.Plain(404, "Chart.js is not installed (Debian package libjs-chart.js)");
    });
  } else {
    http.Get("/static/chart.js", Asset("text/javascript; charset=utf-8", routes.chart_js));
  }
}

void AddRoutes(http::Router& http, const Routes& routes, std::function<std::string()> address) {
  PlantSource files;
  files.get = [&routes](const std::string&, http::Response& res) { return Current(routes, res); };
  files.address = [address](const std::string&) { return address(); };
  AddPlantRoutes(http, routes, files);
  http.Post(R"(/parts/(.+)/return)", ReturnHandler(routes, address));
  AddStaticRoutes(http, routes);
}

}  // namespace web
}  // namespace zol
