// Long lists in pages a phone can open: 100 rows by default, ?page= and
// ?per_page= (at most 1000), with links to the other pages that keep the
// list's sort and filters.
#ifndef ZOL_WEB_PAGING_H_
#define ZOL_WEB_PAGING_H_

#include <cstddef>
#include <string>

#include "web/reply.h"

namespace zol {
namespace web {

inline constexpr long kRowsPerPage = 100;
inline constexpr long kMostRowsPerPage = 1000;

struct PageSpan {
  long page = 1;  // from 1
  long per_page = kRowsPerPage;
  long pages = 1;  // at least 1, also for an empty list
  long total = 0;
  size_t first = 0, end = 0;  // the rows shown: [first, end)
};

// The page the query asks for of a list of `total` rows; a page beyond the
// last is a Refusal 404.
PageSpan PageOf(const Query& query, long total);

// "Rows 101 to 200 of 420" and links to the first, previous, nearby, next
// and last pages of `path`, each with the query's other names kept.
std::string PageLinks(const std::string& path, const Query& query, const PageSpan& span);

}  // namespace web
}  // namespace zol

#endif  // ZOL_WEB_PAGING_H_
