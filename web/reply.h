// What a route answers, and the refusal of a request it cannot answer
// (thrown from anywhere below the route, caught by the server).
#ifndef ZOL_WEB_REPLY_H_
#define ZOL_WEB_REPLY_H_

#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace zol {
namespace web {

struct Reply {
  int status = 200;
  std::string type = "text/html; charset=utf-8";
  std::string body;
  // A large body written piece by piece instead of held whole: each call
  // appends the next piece to *out and returns false after the last one.
  std::function<bool(std::string* out)> pieces;
};

// A request refused with a status (400, 404) and a plain message.
class Refusal : public std::runtime_error {
 public:
  Refusal(int status, const std::string& message) : std::runtime_error(message), status_(status) {}
  int status() const { return status_; }

 private:
  int status_;
};

// The query of a request, decoded; the first of repeated names counts.
class Query {
 public:
  Query() = default;
  explicit Query(std::multimap<std::string, std::string> params) : params_(std::move(params)) {}
  // The value, or `absent` when the name is missing.
  std::string Get(const std::string& name, const std::string& absent = "") const;
  bool Has(const std::string& name) const { return params_.count(name) > 0; }
  // A whole number from `low` to `high`, `absent` when missing or empty;
  // anything else is a Refusal 400.
  long Number(const std::string& name, long absent, long low, long high) const;
  // A text of at most `width` characters (a Refusal 400 beyond).
  std::string Text(const std::string& name, size_t width) const;
  // The query as a URL's query text ("a=1&b=x%20y"), without the names in
  // `without`: a link that keeps the sort and the filters.
  std::string Encoded(const std::vector<std::string>& without = {}) const;

 private:
  std::multimap<std::string, std::string> params_;
};

// Whether a record's code (department, trade: its shown text) is the one a
// query asks for. The programs upper-case these codes as they are typed,
// so "paint" asks for PAINT; blanks at the end of either do not count.
bool SameCode(const std::string& shown, const std::string& wanted);

}  // namespace web
}  // namespace zol

#endif  // ZOL_WEB_REPLY_H_
