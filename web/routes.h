// Which page answers which path, each on the current state of the plant.
#ifndef ZOL_WEB_ROUTES_H_
#define ZOL_WEB_ROUTES_H_

#include <functional>
#include <memory>
#include <string>

#include "web/access.h"
#include "web/http/router.h"
#include "web/page_cache.h"
#include "web/plant_cache.h"

namespace zol {
namespace web {

struct Routes {
  PlantCache& cache;
  Access& access;
  const std::string& chart_js;  // empty when Chart.js is not installed
  long late_after_days = 14;    // work orders open longer are late
  bool public_url = false;      // the links hold the plant's address, not the listening one
  std::shared_ptr<PageCache> pages = std::make_shared<PageCache>();
};

// Adds every route; `address` gives the address the QR codes and links
// hold (the public URL, or the listening address).
void AddRoutes(http::Router& http, const Routes& routes, std::function<std::string()> address);

}  // namespace web
}  // namespace zol

#endif  // ZOL_WEB_ROUTES_H_
