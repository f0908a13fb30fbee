/*
 * Holds the helpers of the HTTP messages: looking up and setting headers, filling plain and
 * redirect responses, decoding form text and naming status codes. A response can carry its content
 * in body, shared_body or pieces, so the methods that fill one reset the others. ParseForm splits
 * the text first and has PercentDecode decode each piece afterwards.
 */
#include "web/http/message.h"

namespace zol {
namespace web {
namespace http {
namespace {

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

// Returns the first match and compares names exactly, case included, so ask in the spelling in
// which the headers are stored. A missing header and an empty one look alike here; HeaderCount
// tells them apart.
std::string Request::Header(const std::string& name) const {
  for (const auto& [field, value] : headers) {
    if (field == name) return value;
  }
  return "";
}

size_t Request::HeaderCount(const std::string& name) const {
  size_t count = 0;
  for (const auto& header : headers) count += header.first == name ? 1 : 0;
  return count;
}

// Replaces the value of the first header of that name or appends a new one, so repeated calls do
// not pile up duplicates.
void Response::SetHeader(const std::string& name, const std::string& value) {
  for (auto& header : headers) {
    if (header.first == name) {
      header.second = value;
      return;
    }
  }
  headers.emplace_back(name, value);
}

void Response::Plain(int new_status, const std::string& message) {
  status = new_status;
  type = "text/plain; charset=utf-8";
  body = message + "\n";
  // Content left from an earlier attempt must go, or the response would carry two bodies. Headers
  // already set stay.
  shared_body = nullptr;
  pieces = nullptr;
}

void Response::Redirect(const std::string& location, int new_status) {
  status = new_status;
  SetHeader("Location", location);
  type = "text/plain; charset=utf-8";
  body.clear();
  shared_body = nullptr;
  pieces = nullptr;
}

std::string PercentDecode(const std::string& text, bool plus_is_blank) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    // Both digits must lie within the text. "%41" gives 4 * 16 + 1 = 65, the letter A, while "%4"
    // at the end or "%zz" stays as written. Decoded bytes are not read again: "%2541" gives "%41".
    if (c == '%' && i + 2 < text.size() + 0 && HexValue(text[i + 1]) >= 0 &&
        HexValue(text[i + 2]) >= 0) {
      out += static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2]));
      i += 2;
    } else if (c == '+' && plus_is_blank) {
      out += ' ';
    } else {
      out += c;
    }
  }
  return out;
}

std::multimap<std::string, std::string> ParseForm(const std::string& text) {
  std::multimap<std::string, std::string> params;
  size_t at = 0;
  // The last pair sets the position to one past the size, which ends the loop; empty text takes
  // one round and adds nothing.
  while (at <= text.size()) {
    size_t end = text.find('&', at);
    if (end == std::string::npos) end = text.size();
    std::string pair = text.substr(at, end - at);
    if (!pair.empty()) {
      // Splits at the first equals sign and before decoding, so encoded separators stay inside the
      // value: "a=1%262&b" gives a as "1&2" and b as empty. Repeated names are all kept.
      size_t equals = pair.find('=');
      std::string name = pair.substr(0, equals);
      std::string value = equals == std::string::npos ? "" : pair.substr(equals + 1);
      params.emplace(PercentDecode(name, true), PercentDecode(value, true));
    }
    at = end + 1;
  }
  return params;
}

const char* ReasonOf(int status) {
  switch (status) {
    case 200:
      return "OK";
    case 204:
      return "No Content";
    case 303:
      return "See Other";
    case 304:
      return "Not Modified";
    case 400:
      return "Bad Request";
    case 401:
      return "Unauthorized";
    case 403:
      return "Forbidden";
    case 404:
      return "Not Found";
    case 405:
      return "Method Not Allowed";
    case 408:
      return "Request Timeout";
    case 411:
      return "Length Required";
    case 413:
      return "Content Too Large";
    case 414:
      return "URI Too Long";
    case 416:
      return "Range Not Satisfiable";
    case 421:
      return "Misdirected Request";
    case 429:
      return "Too Many Requests";
    case 431:
      return "Request Header Fields Too Large";
    case 500:
      return "Internal Server Error";
    case 503:
      return "Service Unavailable";
    default:
      return "Unknown";
  }
}

}  // namespace http
}  // namespace web
}  // namespace zol
