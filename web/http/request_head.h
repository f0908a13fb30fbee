// The head of a request (its request line and header lines), read as its
// bytes arrive and framed as RFC 9112 has it. The limits are counted while
// reading, so no client can make it hold more than 16 KiB: a head larger
// than that, or of more than 100 header lines, is refused at the byte that
// passes the limit.
#ifndef ZOL_WEB_HTTP_REQUEST_HEAD_H_
#define ZOL_WEB_HTTP_REQUEST_HEAD_H_

#include <cstddef>
#include <string>

#include "web/http/message.h"

namespace zol {
namespace web {
namespace http {

struct HeadLimits {
  size_t most_bytes = 16 * 1024;  // the whole head
  size_t most_lines = 100;        // header lines
  size_t most_target = 8 * 1024;  // a line: the request line, a header line
  size_t most_body = 8 * 1024;    // the Content-Length taken
};

class HeadReader {
 public:
  enum class State { kReading, kDone, kRefused };

  explicit HeadReader(HeadLimits limits = {}) : limits_(limits) {}

  // Reads from `data` up to the end of the head: the number of bytes used
  // (those after it are the body, or the next request).
  size_t Feed(const char* data, size_t size);

  State state() const { return state_; }
  // Once kRefused: the status (400, 411, 413, 414, 431) and why.
  int status() const { return status_; }
  const std::string& why() const { return why_; }
  // Once kDone: the request without its body, and the body's length.
  Request& request() { return request_; }
  size_t body_length() const { return body_length_; }
  // Whether any byte of a request has come (blank lines before one do not count).
  bool started() const { return !head_.empty() || !line_.empty(); }

 private:
  void Refuse(int status, const std::string& why);
  bool EndLine();  // the line in line_ is whole; false once refused
  void ParseRequestLine(const std::string& line);
  void ParseField(const std::string& line);
  void Frame();

  HeadLimits limits_;
  State state_ = State::kReading;
  int status_ = 0;
  std::string why_;
  std::string head_;  // every byte of the head read so far
  std::string line_;  // the line being read
  size_t lines_ = 0;  // header lines read
  Request request_;
  size_t body_length_ = 0;
};

}  // namespace http
}  // namespace web
}  // namespace zol

#endif  // ZOL_WEB_HTTP_REQUEST_HEAD_H_
