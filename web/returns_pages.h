// The return of a work order as the pages show it: a refused return's
// answers and the reason, to be shown again in its form.
#ifndef ZOL_WEB_RETURNS_PAGES_H_
#define ZOL_WEB_RETURNS_PAGES_H_

#include <string>

#include "web/returns_desk.h"

namespace zol {
namespace web {

struct ReturnFormView {
  ReturnForm typed;
  ReturnRefusal refusal;
};

// "returned, waiting to be entered", as every page says it.
std::string WaitingText();

}  // namespace web
}  // namespace zol

#endif  // ZOL_WEB_RETURNS_PAGES_H_
