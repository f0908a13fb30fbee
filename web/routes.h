// Which page answers which path, each on the current state of the plant.
#ifndef ZOL_WEB_ROUTES_H_
#define ZOL_WEB_ROUTES_H_

#include <functional>
#include <memory>
#include <string>

#include "web/access.h"
#include "web/http/router.h"
#include "web/plant_cache.h"
#include "web/reply.h"
#include "web/returns_desk.h"

namespace zol {
namespace web {

struct Routes {
  PlantCache& cache;
  Access& access;
  const std::string& chart_js;  // empty when Chart.js is not installed
  long late_after_days = 14;    // work orders open longer are late
  bool public_url = false;      // the links hold the plant's address, not the listening one
  ReturnsDesk* desk = nullptr;  // takes the work orders returned from the machine
};

// Where the pages' plant comes from: for the single-plant view the
// folder's cache, the pages at their own paths; for the central view
// (web/central/) one plant of the database, its pages under a prefix.
struct PlantSource {
  std::string prefix;  // a pattern before each page's path; its one group names the plant
  // The request's plant (`name`: the prefix's group); nullptr with the
  // answer already given.
  std::function<std::shared_ptr<const Plant>(const std::string& name, http::Response& res)> get;
  // The links of a page moved under the prefix (unset: as they are).
  std::function<void(const std::string& name, Reply* reply)> adapt;
  // The address the page's QR codes and links start with.
  std::function<std::string(const std::string& name)> address;
  bool read_only = false;  // no forms, whoever asks
};

// The pages and the API of one plant, from `source`.
void AddPlantRoutes(http::Router& http, const Routes& routes, const PlantSource& source);
// The style sheet and the scripts.
void AddStaticRoutes(http::Router& http, const Routes& routes);

// Adds every route of the single-plant view; `address` gives the address the QR codes and links
// hold (the public URL, or the listening address).
void AddRoutes(http::Router& http, const Routes& routes, std::function<std::string()> address);

}  // namespace web
}  // namespace zol

#endif  // ZOL_WEB_ROUTES_H_
