// The address zolweb listens on, as --listen gives it.
#ifndef ZOL_WEB_OPTIONS_H_
#define ZOL_WEB_OPTIONS_H_

#include <string>

namespace zol {
namespace web {

// "ADDR:PORT", "[v6]:PORT"; port 0 takes any free port.
bool ParseListen(const std::string& text, std::string* host, int* port);

// --late-after: a whole number of days from 0 to 36500.
bool ParseLateAfter(const std::string& text, long* days);

}  // namespace web
}  // namespace zol

#endif  // ZOL_WEB_OPTIONS_H_
