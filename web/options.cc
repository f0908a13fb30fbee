/*
 * Turns three option texts into checked values: a listening address with its port, a public base
 * address and a number of days. Each parser returns false on bad text and writes its results only
 * once everything has passed, so a refused text leaves the caller's variables as they were.
 */
#include "web/options.h"

#include <cctype>

namespace zol {
namespace web {

bool ParseListen(const std::string& text, std::string* host, int* port) {
  // The last colon marks the port, so "[::1]:80" splits into "[::1]" and "80" although the address
  // has colons of its own.
  size_t colon = text.rfind(':');
  if (colon == std::string::npos || colon == 0 || colon + 1 == text.size()) return false;
  std::string address = text.substr(0, colon);
  if (address.front() == '[') {
    if (address.back() != ']' || address.size() < 3) return false;
    address = address.substr(1, address.size() - 2);
  } else if (address.find(':') != std::string::npos) {
    return false;  // a v6 address goes in brackets
  }
  long value = 0;
  for (char c : text.substr(colon + 1)) {
    // Looking at value before each new digit keeps a long run of digits from overflowing: value
    // can reach 655359 at most, and the check after the loop refuses that.
    if (c < '0' || c > '9' || value > 65535) return false;
    value = value * 10 + (c - '0');
  }
  if (value > 65535) return false;
  *host = address;
  *port = static_cast<int>(value);
  return true;
}

bool ParsePublicUrl(const std::string& text, std::string* base) {
  std::string scheme;
  for (const char* known : {"http://", "https://"}) {
    if (text.compare(0, std::string(known).size(), known) == 0) scheme = known;
  }
  if (scheme.empty()) return false;
  std::string rest = text.substr(scheme.size());
  // One slash is taken off; a second one stays and fails the checks below.
  if (!rest.empty() && rest.back() == '/') rest.pop_back();
  if (rest.empty() || rest.size() > 253) return false;
  std::string host = rest, port;
  if (rest[0] == '[') {
    size_t close = rest.find(']');
    if (close == std::string::npos || close < 2) return false;
    for (char c : rest.substr(1, close - 1)) {
      if (!std::isxdigit(static_cast<unsigned char>(c)) && c != ':' && c != '.') return false;
    }
    port = rest.substr(close + 1);
    host.clear();
  } else {
    size_t colon = rest.find(':');
    host = rest.substr(0, colon);
    port = colon == std::string::npos ? "" : rest.substr(colon);
    if (host.empty()) return false;
    for (char c : host) {
      if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '-') return false;
    }
  }
  if (!port.empty()) {
    // port still holds its colon, so a size of 2 to 6 means one to five digits, few enough for
    // std::stol.
    if (port[0] != ':' || port.size() < 2 || port.size() > 6 ||
        port.find_first_not_of("0123456789", 1) != std::string::npos ||
        std::stol(port.substr(1)) > 65535) {
      return false;
    }
  }
  *base = scheme + rest;
  return true;
}

bool ParseLateAfter(const std::string& text, long* days) {
  // Five digits at most keep value under 100000, so the sum cannot overflow.
  if (text.empty() || text.size() > 5) return false;
  long value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
  }
  if (value > 36500) return false;
  *days = value;
  return true;
}

}  // namespace web
}  // namespace zol
