// A request as the transport read it and the answer a handler gives, with
// nothing of the network in them: the pages and the sign-in see only these.
#ifndef ZOL_WEB_HTTP_MESSAGE_H_
#define ZOL_WEB_HTTP_MESSAGE_H_

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace zol {
namespace web {
namespace http {

using Fields = std::vector<std::pair<std::string, std::string>>;

struct Request {
  std::string method;   // "GET"
  std::string target;   // as sent: "/parts/P%26?days=3"
  std::string version;  // "HTTP/1.1"
  std::string path;     // the target's path, decoded: "/parts/P&"
  std::string query;    // the target's query, as sent
  Fields headers;       // names in lower case, in the order sent
  std::string body;
  std::string peer;                  // the client's address: "127.0.0.1"
  std::vector<std::string> matches;  // the route's groups
  bool keep_alive = true;

  // The first value of header `name` (lower case); empty when absent.
  std::string Header(const std::string& name) const;
  size_t HeaderCount(const std::string& name) const;
};

struct Response {
  int status = 200;
  Fields headers;  // besides Content-Type, Content-Length and Connection
  std::string type = "text/html; charset=utf-8";
  std::string body;
  // A body many answers share (a page built once for every client that
  // asks for it): written instead of `body` when set.
  std::shared_ptr<const std::string> shared_body;
  // A large body written piece by piece instead of held whole: each call
  // appends the next piece to *out and returns false after the last one.
  std::function<bool(std::string* out)> pieces;
  bool close = false;  // the connection ends after this answer

  void SetHeader(const std::string& name, const std::string& value);
  // A plain text answer: the message and a line end.
  void Plain(int status, const std::string& message);
  void Redirect(const std::string& location, int status = 303);
};

// "%41+b" -> "A b" when `plus_is_blank` (forms and queries), "A+b" otherwise.
// A "%" without two hex digits stays as it is.
std::string PercentDecode(const std::string& text, bool plus_is_blank);

// "a=1&b=x+y" -> {a: 1, b: "x y"}, decoded; repeated names all kept.
std::multimap<std::string, std::string> ParseForm(const std::string& text);

// The standard reason of a status ("Not Found").
const char* ReasonOf(int status);

}  // namespace http
}  // namespace web
}  // namespace zol

#endif  // ZOL_WEB_HTTP_MESSAGE_H_
