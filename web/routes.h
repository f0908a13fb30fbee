// Which page answers which path, each on the current state of the plant.
#ifndef ZOL_WEB_ROUTES_H_
#define ZOL_WEB_ROUTES_H_

#include <functional>
#include <string>

#include "web/access.h"
#include "web/plant_cache.h"

namespace httplib {
class Server;
}

namespace zol {
namespace web {

struct Routes {
  PlantCache& cache;
  const Access& access;
  const std::string& chart_js;  // empty when Chart.js is not installed
  long late_after_days = 14;    // work orders open longer are late
};

// Adds every route; `address` gives the server's own address, for the QR
// codes when a request names no usable host.
void AddRoutes(httplib::Server& http, const Routes& routes, std::function<std::string()> address);

// The address a request was sent to, from its Host header when that is a
// plain host and port; otherwise `fallback`.
std::string BaseUrl(const std::string& host_header, const std::string& fallback);

}  // namespace web
}  // namespace zol

#endif  // ZOL_WEB_ROUTES_H_
