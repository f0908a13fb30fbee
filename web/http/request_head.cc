/*
 * Turns the bytes of a request's head into a Request one at a time, so it makes no difference how
 * the network cuts them up. Feed gathers a line and counts it against the limits, and EndLine
 * passes it to ParseRequestLine, ParseField or, at the blank line, Frame, which settles the body's
 * length and whether the connection is kept. A refusal is final, and so is a finished head: each
 * request needs a new reader.
 */
#include "web/http/request_head.h"

#include <cctype>

namespace zol {
namespace web {
namespace http {
namespace {

// The characters of a token (a method, a header's name), RFC 9110 5.6.2.
bool IsTokenChar(unsigned char c) {
  if (std::isalnum(c)) return true;
  // Looping over a std::string and not the literal leaves out the literal's closing zero byte,
  // which would otherwise pass as a token character.
  for (char special : std::string("!#$%&'*+-.^_`|~")) {
    if (c == static_cast<unsigned char>(special)) return true;
  }
  return false;
}

bool IsToken(const std::string& text) {
  if (text.empty()) return false;
  for (char c : text) {
    if (!IsTokenChar(static_cast<unsigned char>(c))) return false;
  }
  return true;
}

std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

std::string Trimmed(const std::string& text) {
  size_t start = text.find_first_not_of(" \t");
  if (start == std::string::npos) return "";
  size_t end = text.find_last_not_of(" \t");
  return text.substr(start, end - start + 1);
}

// Whether a header's value names `option` in its comma list, in any case.
bool ListHas(const std::string& value, const std::string& option) {
  size_t at = 0;
  std::string lower = Lower(value);
  // For "Keep-Alive, CLOSE" the comma is at 10 and the second piece, from 11, trims to "close";
  // without a match, at becomes 18, past the size of 17, and the loop ends. Only the value is
  // lowered, so option must come in lower case.
  while (at <= lower.size()) {
    size_t end = lower.find(',', at);
    if (end == std::string::npos) end = lower.size();
    if (Trimmed(lower.substr(at, end - at)) == option) return true;
    at = end + 1;
  }
  return false;
}

}  // namespace

size_t HeadReader::Feed(const char* data, size_t size) {
  size_t used = 0;
  while (used < size && state_ == State::kReading) {
    char c = data[used++];
    // Blank lines before a request are let pass (RFC 9112 2.2), within the
    // same count of bytes.
    if (head_.empty() && line_.empty() && (c == '\r' || c == '\n')) {
      if (++lines_ > limits_.most_lines) Refuse(431, "the request has too many blank lines");
      continue;
    }
    // Blank lines were counted in lines_ too, so the first real byte sets it back to zero for the
    // header lines.
    if (head_.empty() && line_.empty()) lines_ = 0;
    // Tested before the byte is kept: by default 16384 bytes are held and the next one refuses,
    // already counted in used.
    if (head_.size() + line_.size() >= limits_.most_bytes) {
      Refuse(431, "the request's head is larger than 16 KiB");
      break;
    }
    if (line_.size() >= limits_.most_target) {
      if (head_.empty()) {
        Refuse(414, "the address is longer than 8 KiB");
      } else {
        Refuse(431, "a header line is longer than 8 KiB");
      }
      break;
    }
    line_ += c;
    if (c == '\n' && !EndLine()) break;
  }
  return used;
}

// Only records the refusal, so each caller has to return at once; request_ may be left half
// filled.
void HeadReader::Refuse(int status, const std::string& why) {
  state_ = State::kRefused;
  status_ = status;
  why_ = why;
  head_.clear();
  line_.clear();
}

bool HeadReader::EndLine() {
  std::string line = line_;
  line.pop_back();  // the "\n"; a bare one ends a line as well (RFC 9112 2.2)
  if (!line.empty() && line.back() == '\r') line.pop_back();
  if (line.find('\r') != std::string::npos) {
    Refuse(400, "a line of the request holds a bare carriage return");
    return false;
  }
  // Read before head_ grows, since the append below is what marks the request line as past.
  bool first = head_.empty();
  head_ += line_;
  line_.clear();
  if (first) {
    ParseRequestLine(line);
  } else if (line.empty()) {
    Frame();
  } else if (++lines_ > limits_.most_lines) {
    Refuse(431, "the request has more than 100 header lines");
  } else {
    ParseField(line);
  }
  return state_ != State::kRefused;
}

void HeadReader::ParseRequestLine(const std::string& line) {
  size_t first = line.find(' ');
  size_t second = first == std::string::npos ? first : line.find(' ', first + 1);
  if (second == std::string::npos || line.find(' ', second + 1) != std::string::npos) {
    Refuse(400, "the request line is not METHOD TARGET HTTP/1.1");
    return;
  }
  request_.method = line.substr(0, first);
  request_.target = line.substr(first + 1, second - first - 1);
  request_.version = line.substr(second + 1);
  if (!IsToken(request_.method) || request_.target.empty()) {
    Refuse(400, "the request line is not METHOD TARGET HTTP/1.1");
    return;
  }
  if (request_.version != "HTTP/1.1" && request_.version != "HTTP/1.0") {
    Refuse(400, "only HTTP/1.1 and HTTP/1.0 are served");
    return;
  }
  for (char c : request_.target) {
    unsigned char u = static_cast<unsigned char>(c);
    if (u < 0x21 || u == 0x7f) {
      Refuse(400, "the address holds a control character");
      return;
    }
  }
  // Split before decoding, so a "%3F" becomes part of the path and does not start the query.
  size_t question = request_.target.find('?');
  request_.path = PercentDecode(request_.target.substr(0, question), false);
  if (question != std::string::npos) request_.query = request_.target.substr(question + 1);
}

void HeadReader::ParseField(const std::string& line) {
  if (line[0] == ' ' || line[0] == '\t') {
    Refuse(400, "a header line is folded onto the next (obsolete line folding)");
    return;
  }
  size_t colon = line.find(':');
  // Without a colon this is the whole line, refused just below. The name is not trimmed, so "X-A :
  // one" gives "X-A ", which is no token.
  std::string name = line.substr(0, colon);
  if (colon == std::string::npos || !IsToken(name)) {
    Refuse(400, "a header line is not NAME: VALUE");
    return;
  }
  std::string value = Trimmed(line.substr(colon + 1));
  for (char c : value) {
    unsigned char u = static_cast<unsigned char>(c);
    if ((u < 0x20 && u != '\t') || u == 0x7f) {
      Refuse(400, "a header's value holds a control character");
      return;
    }
  }
  request_.headers.emplace_back(Lower(name), value);
}

void HeadReader::Frame() {
  Request& r = request_;
  // One length, stated once: two could be read two ways by two readers
  // (RFC 9112 6.3), and a body smuggled in as a second request.
  size_t lengths = r.HeaderCount("content-length");
  std::string length = r.Header("content-length");
  // Comes before the test for Transfer-Encoding alone, so that a request with both gets 400 and
  // not 411.
  if (r.HeaderCount("transfer-encoding") > 0 && lengths > 0) {
    Refuse(400, "a request has Transfer-Encoding or Content-Length, never both");
    return;
  }
  if (r.HeaderCount("transfer-encoding") > 0) {
    Refuse(411, "a body here needs a Content-Length");
    return;
  }
  if (lengths > 1) {
    Refuse(400, "Content-Length is given more than once");
    return;
  }
  if (lengths == 1) {
    // Eighteen digits at most keep stoull from throwing on overflow, as 999999999999999999 is
    // below 2^64. An empty value would make it throw as well.
    if (length.empty() || length.size() > 18 ||
        length.find_first_not_of("0123456789") != std::string::npos) {
      Refuse(400, "Content-Length is not a number");
      return;
    }
    body_length_ = std::stoull(length);
    if (body_length_ > limits_.most_body) {
      Refuse(413, "a request's body holds at most 8 KiB");
      return;
    }
  }
  if (r.HeaderCount("host") > 1 || (r.version == "HTTP/1.1" && r.HeaderCount("host") == 0)) {
    Refuse(400, "a request names its Host once");
    return;
  }
  std::string connection = r.Header("connection");
  r.keep_alive =
      r.version == "HTTP/1.1" ? !ListHas(connection, "close") : ListHas(connection, "keep-alive");
  // Set last, when no check can refuse any more. The head's text, up to 16 KiB, is given back, as
  // request_ holds its own copies.
  state_ = State::kDone;
  head_.clear();
  head_.shrink_to_fit();
}

}  // namespace http
}  // namespace web
}  // namespace zol
