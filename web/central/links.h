// The pages of one plant of the central view live under /plants/NAME/: the
// links of a page made for the single-plant view (which start at "/") are
// moved there, the style sheet and the scripts (/static/) left where they
// are. Every text of a record is escaped in a page, so an href="/ or
// action="/ in one is always the page's own markup.
#ifndef ZOL_WEB_CENTRAL_LINKS_H_
#define ZOL_WEB_CENTRAL_LINKS_H_

#include <string>

#include "web/reply.h"

namespace zol {
namespace web {

// "/plants/NORTH%20SITE": where the pages of a plant are.
std::string PlantPath(const std::string& plant);

// `html` with its links under `prefix` ("/plants/NORTH"), and a link back
// to every plant in its menu.
std::string UnderPrefix(const std::string& html, const std::string& prefix);

// The same for a reply: an HTML one is rewritten (a reply written in pieces
// is gathered first), any other left as it is.
void MoveUnder(Reply* reply, const std::string& prefix);

}  // namespace web
}  // namespace zol

#endif  // ZOL_WEB_CENTRAL_LINKS_H_
