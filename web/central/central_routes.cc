#include "web/central/central_routes.h"

#include <memory>

#include "web/central/links.h"
#include "web/central/plants_pages.h"

namespace zol {
namespace web {
namespace {

void Send(http::Response& res, Reply reply) {
  res.status = reply.status;
  res.type = reply.type;
  res.body = std::move(reply.body);
  res.pieces = std::move(reply.pieces);
}

// A page of the centre; the database out of reach is a 503 with its reason.
http::Handler CentralHandler(std::function<Reply(const Query&)> page) {
  return [page](http::Request& req, http::Response& res) {
    try {
      Send(res, page(Query(http::ParseForm(req.query))));
    } catch (const Refusal& refusal) {
      res.Plain(refusal.status(), refusal.what());
    } catch (const DatabaseError& error) {
      res.Plain(503, std::string("the central database cannot be read now: ") + error.what());
    }
  };
}

}  // namespace

void AddCentralRoutes(http::Router& http, const Routes& routes, CentralView& view,
                      std::function<std::string()> address) {
  CentralView* centre = &view;
  auto plants = CentralHandler([centre](const Query& q) { return PlantsPage(*centre, q); });
  http.Get("/", plants);
  http.Get("/plants/?", plants);
  http.Get("/api/plants",
           CentralHandler([centre](const Query& q) { return PlantsApi(*centre, q); }));
  http.Get(kAllDuePath,
           CentralHandler([centre](const Query& q) { return AllDuePage(*centre, q); }));
  long late_after = routes.late_after_days;
  http.Get(kAllWorkOrdersPath, CentralHandler([centre, late_after](const Query& q) {
             return AllWorkOrdersPage(*centre, q, late_after);
           }));
  http.Get(kAllForecastPath,
           CentralHandler([centre](const Query& q) { return AllForecastPage(*centre, q); }));

  PlantSource source;
  source.prefix = "/plants/([^/]+)";
  source.read_only = true;
  source.get = [centre](const std::string& name,
                        http::Response& res) -> std::shared_ptr<const Plant> {
    try {
      std::shared_ptr<const Plant> plant = centre->Get(name);
      if (!plant) res.Plain(404, "the centre holds no plant " + name);
      return plant;
    } catch (const DatabaseError& error) {
      res.Plain(503, std::string("the central database cannot be read now: ") + error.what());
      return nullptr;
    }
  };
  source.adapt = [](const std::string& name, Reply* reply) { MoveUnder(reply, PlantPath(name)); };
  source.address = [address](const std::string& name) { return address() + PlantPath(name); };
  AddPlantRoutes(http, routes, source);
  AddStaticRoutes(http, routes);
}

}  // namespace web
}  // namespace zol
