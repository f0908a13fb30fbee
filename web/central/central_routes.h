// The routes of the central view (zolweb --database): /plants and the
// lists across plants, and every page of the single-plant view for each
// plant under /plants/NAME/, made by the same page code from the plant's
// rows. "/" is the list of plants.
#ifndef ZOL_WEB_CENTRAL_CENTRAL_ROUTES_H_
#define ZOL_WEB_CENTRAL_CENTRAL_ROUTES_H_

#include <functional>
#include <string>

#include "web/central/central_view.h"
#include "web/http/router.h"
#include "web/routes.h"

namespace zol {
namespace web {

// A plant's name in a path is the percent-decoded text of one path segment
// (a name holding "/" has no pages of its own).
void AddCentralRoutes(http::Router& http, const Routes& routes, CentralView& view,
                      std::function<std::string()> address);

}  // namespace web
}  // namespace zol

#endif  // ZOL_WEB_CENTRAL_CENTRAL_ROUTES_H_
