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
  static const std::string kHref = "href=\"/", kAction = "action=\"/";
  // Each kind of link is looked for again only once the one found is
  // passed: a long page is read once, not once for every link in it.
  size_t at = 0, href = html.find(kHref), action = html.find(kAction);
  while (true) {
    size_t next = std::min(href, action);
    if (next == std::string::npos) break;
    bool is_href = next == href;
    size_t slash = next + (is_href ? kHref : kAction).size() - 1;  // the "/" the link starts with
    out.append(html, at, slash - at);
    if (html.compare(slash + 1, kStatic.size(), kStatic) != 0) out += prefix;
    out += '/';
    at = slash + 1;
    if (is_href) {
      href = html.find(kHref, at);
    } else {
      action = html.find(kAction, at);
    }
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
