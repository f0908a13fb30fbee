/*
 * Keeps the routes in the order they were added and hands a request to the first one whose pattern
 * fits the whole decoded path and whose method agrees. Routes that fit by path alone are gathered
 * for the 405 answer.
 */
#include "web/http/router.h"

namespace zol {
namespace web {
namespace http {

void Router::Get(const std::string& pattern, Handler handler) {
  routes_.push_back({"GET", std::regex(pattern), std::move(handler)});
}

void Router::Post(const std::string& pattern, Handler handler) {
  routes_.push_back({"POST", std::regex(pattern), std::move(handler)});
}

bool Router::TakesPost(const std::string& path) const {
  for (const Route& route : routes_) {
    if (route.method == "POST" && std::regex_match(path, route.pattern)) return true;
  }
  return false;
}

void Router::Dispatch(Request& request, Response& response) const {
  std::string method = request.method == "HEAD" ? "GET" : request.method;
  std::string allowed;
  for (const Route& route : routes_) {
    std::smatch match;
    if (!std::regex_match(request.path, match, route.pattern)) continue;
    if (route.method != method) {
      std::string also = route.method == "GET" ? "GET, HEAD" : route.method;
      // Names each method once: a GET and then a POST route on one path give "GET, HEAD, POST".
      if (allowed.find(also) == std::string::npos) allowed += (allowed.empty() ? "" : ", ") + also;
      continue;
    }
    request.matches.clear();
    // Index 0 is the whole path, so the groups start at 1; one that took no part gives an empty
    // string and keeps its place.
    for (size_t i = 1; i < match.size(); ++i) request.matches.push_back(match[i].str());
    route.handler(request, response);
    return;
  }
  if (allowed.empty()) {
    response.Plain(404, "there is no such page");
    return;
  }
  response.SetHeader("Allow", allowed);
  response.Plain(405, "only " + allowed + " are served here");
}

}  // namespace http
}  // namespace web
}  // namespace zol
