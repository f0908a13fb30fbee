// Which handler answers which method and path: the paths are patterns whose
// groups become the request's matches.
#ifndef ZOL_WEB_HTTP_ROUTER_H_
#define ZOL_WEB_HTTP_ROUTER_H_

#include <regex>
#include <string>
#include <vector>

#include "web/http/message.h"
#include "web/http/server.h"

namespace zol {
namespace web {
namespace http {

class Router {
 public:
  // GET routes answer HEAD as well.
  void Get(const std::string& pattern, Handler handler);
  void Post(const std::string& pattern, Handler handler);
  // Whether some route takes this path by POST.
  bool TakesPost(const std::string& path) const;
  // 404 when no route has the path, 405 (with Allow) when none of its
  // routes has the method.
  void Dispatch(Request& request, Response& response) const;

 private:
  struct Route {
    std::string method;
    std::regex pattern;
    Handler handler;
  };
  std::vector<Route> routes_;
};

}  // namespace http
}  // namespace web
}  // namespace zol

#endif  // ZOL_WEB_HTTP_ROUTER_H_
