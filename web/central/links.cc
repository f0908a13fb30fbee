#include "web/central/links.h"

#include <algorithm>
#include <utility>

#include "web/html.h"

namespace zol {
namespace web {

std::string PlantPath(const std::string& plant) { return "/plants/" + UrlEncode(plant); }

std::string UnderPrefix(const std::string& html, const std::string& prefix) {
  static const std::string kStatic = "static/";
  std::string out;
  out.reserve(html.size() + html.size() / 16);
  size_t at = 0;
  while (at < html.size()) {
    size_t href = html.find("href=\"/", at);
    size_t action = html.find("action=\"/", at);
    size_t next = std::min(href, action);
    if (next == std::string::npos) break;
    size_t slash = next + (next == href ? 6 : 8);  // the "/" the link starts with
    out.append(html, at, slash - at);
    if (html.compare(slash + 1, kStatic.size(), kStatic) != 0) out += prefix;
    at = slash;
    out += '/';
    ++at;
  }
  out.append(html, at, std::string::npos);
  static const std::string kMenu = "<nav>";
  size_t menu = out.find(kMenu);
  if (menu != std::string::npos) {
    out.insert(menu + kMenu.size(), "<a href=\"/plants\">All plants</a> ");
  }
  return out;
}

void MoveUnder(Reply* reply, const std::string& prefix) {
  if (reply->type.compare(0, 9, "text/html") != 0) return;
  if (reply->pieces) {  // the body is then the pieces alone
    std::string all;
    while (reply->pieces(&all)) {
    }
    reply->body = std::move(all);
    reply->pieces = nullptr;
  }
  reply->body = UnderPrefix(reply->body, prefix);
}

}  // namespace web
}  // namespace zol
