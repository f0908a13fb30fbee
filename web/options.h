// The address zolweb listens on, as --listen gives it, and the plant's
// address, as --public-url gives it.
#ifndef ZOL_WEB_OPTIONS_H_
#define ZOL_WEB_OPTIONS_H_

#include <string>

namespace zol {
namespace web {

// "ADDR:PORT", "[v6]:PORT"; port 0 takes any free port.
bool ParseListen(const std::string& text, std::string* host, int* port);

// "http://HOST[:PORT][/]" or "https://..." with a host of letters, digits,
// "." and "-" (or a [v6] address): *base is it without the "/" at its end.
// No path, query, user or fragment: the pages' own paths follow it.
bool ParsePublicUrl(const std::string& text, std::string* base);

// --late-after: a whole number of days from 0 to 36500.
bool ParseLateAfter(const std::string& text, long* days);

}  // namespace web
}  // namespace zol

#endif  // ZOL_WEB_OPTIONS_H_
