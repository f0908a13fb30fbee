// The framing of a request's head, fed as it would come off the network:
// whole, and a byte at a time.
#include "web/http/request_head.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zol {
namespace web {
namespace http {
namespace {

// One row of the table that both framing tests run: the bytes of a head and the state the reader
// must end in. Rows that are not refused give 0 as status, which is then not compared.
struct Case {
  const char* what;
  std::string bytes;
  HeadReader::State state;
  int status;  // when refused
};

// A std::string, so that literals can be joined to it with +, which two literals cannot.
const std::string kHost = "Host: 127.0.0.1\r\n";

// Several rows sit on or just past a limit: a body of 8192 is taken, one of 8193 gets 413. In the
// row over 16 KiB each line is under 8192 bytes: 16 for the request line, 17 for Host and 8005
// each for A and B make 16043, and C's 505 pass 16384, so the whole head is refused and not a
// single line.
std::vector<Case> Cases() {
  std::string hundred, hundred_and_one;
  // These 99 lines and kHost before them make exactly 100, the most that are taken.
  for (int i = 0; i < 99; ++i) hundred += "X-" + std::to_string(i) + ": y\r\n";
  hundred_and_one = hundred + "X-100: y\r\nX-101: y\r\n";
  using S = HeadReader::State;
  return {
      {"a plain GET", "GET / HTTP/1.1\r\n" + kHost + "\r\n", S::kDone, 0},
      {"bare line ends", "GET / HTTP/1.1\n" + std::string("Host: a\n\n"), S::kDone, 0},
      {"blank lines before it", "\r\n\r\nGET / HTTP/1.1\r\n" + kHost + "\r\n", S::kDone, 0},
      {"HTTP/1.0 without a host", "GET / HTTP/1.0\r\n\r\n", S::kDone, 0},
      {"100 header lines", "GET / HTTP/1.1\r\n" + kHost + hundred + "\r\n", S::kDone, 0},
      {"101 header lines", "GET / HTTP/1.1\r\n" + kHost + hundred_and_one + "\r\n", S::kRefused,
       431},
      {"no host", "GET / HTTP/1.1\r\n\r\n", S::kRefused, 400},
      {"two hosts", "GET / HTTP/1.1\r\n" + kHost + kHost + "\r\n", S::kRefused, 400},
      {"two lengths",
       "POST / HTTP/1.1\r\n" + kHost + "Content-Length: 3\r\nContent-Length: 3\r\n\r\n",
       S::kRefused, 400},
      {"a list of lengths", "POST / HTTP/1.1\r\n" + kHost + "Content-Length: 3, 3\r\n\r\n",
       S::kRefused, 400},
      {"a length that is no number", "POST / HTTP/1.1\r\n" + kHost + "Content-Length: -1\r\n\r\n",
       S::kRefused, 400},
      {"a length and chunks",
       "POST / HTTP/1.1\r\n" + kHost + "Content-Length: 3\r\nTransfer-Encoding: chunked\r\n\r\n",
       S::kRefused, 400},
      {"chunks", "POST / HTTP/1.1\r\n" + kHost + "Transfer-Encoding: chunked\r\n\r\n", S::kRefused,
       411},
      {"a body over 8 KiB", "POST / HTTP/1.1\r\n" + kHost + "Content-Length: 8193\r\n\r\n",
       S::kRefused, 413},
      {"a body of 8 KiB", "POST / HTTP/1.1\r\n" + kHost + "Content-Length: 8192\r\n\r\n", S::kDone,
       0},
      {"a folded line", "GET / HTTP/1.1\r\n" + kHost + "X-A: one\r\n two\r\n\r\n", S::kRefused,
       400},
      {"a folded line by a tab", "GET / HTTP/1.1\r\n" + kHost + "X-A: one\r\n\ttwo\r\n\r\n",
       S::kRefused, 400},
      {"a blank before the colon", "GET / HTTP/1.1\r\n" + kHost + "X-A : one\r\n\r\n", S::kRefused,
       400},
      {"a bare carriage return", "GET / HTTP/1.1\r\n" + kHost + "X-A: o\rne\r\n\r\n", S::kRefused,
       400},
      {"a line without a colon", "GET / HTTP/1.1\r\n" + kHost + "nonsense\r\n\r\n", S::kRefused,
       400},
      {"another version", "GET / HTTP/2.0\r\n" + kHost + "\r\n", S::kRefused, 400},
      {"two blanks in the request line", "GET  / HTTP/1.1\r\n" + kHost + "\r\n", S::kRefused, 400},
      {"a long address", "GET /" + std::string(8200, 'a') + " HTTP/1.1\r\n\r\n", S::kRefused, 414},
      {"a long header line", "GET / HTTP/1.1\r\nX: " + std::string(8200, 'a') + "\r\n\r\n",
       S::kRefused, 431},
      {"a head over 16 KiB",
       "GET / HTTP/1.1\r\n" + kHost + "A: " + std::string(8000, 'a') +
           "\r\nB: " + std::string(8000, 'b') + "\r\nC: " + std::string(500, 'c') + "\r\n\r\n",
       S::kRefused, 431},
  };
}

TEST(HeadReaderTest, FramesAsRfc9112Whole) {
  for (const Case& c : Cases()) {
    HeadReader reader;
    reader.Feed(c.bytes.data(), c.bytes.size());
    EXPECT_EQ(reader.state(), c.state) << c.what << ": " << reader.why();
    if (c.state == HeadReader::State::kRefused) {
      EXPECT_EQ(reader.status(), c.status) << c.what;
    }
  }
}

// Single bytes prove that nothing hangs on a line or its "\r\n" coming in one call. The loop must
// stop once the state changes, because Feed then uses nothing and would return 0.
TEST(HeadReaderTest, FramesTheSameAByteAtATime) {
  for (const Case& c : Cases()) {
    HeadReader reader;
    for (size_t i = 0; i < c.bytes.size() && reader.state() == HeadReader::State::kReading; ++i) {
      EXPECT_EQ(reader.Feed(&c.bytes[i], 1), 1u) << c.what;
    }
    EXPECT_EQ(reader.state(), c.state) << c.what;
    if (c.state == HeadReader::State::kRefused) {
      EXPECT_EQ(reader.status(), c.status) << c.what;
    }
  }
}

TEST(HeadReaderTest, RefusesAtTheByteThatPassesALimit) {
  // An endless stream of short header lines is refused at its 101st line,
  // however much more would come: nothing more is taken from it.
  std::string endless = "GET / HTTP/1.1\r\n";
  for (int i = 0; i < 10000; ++i) endless += "X: y\r\n";
  HeadReader lines;
  size_t used = lines.Feed(endless.data(), endless.size());
  EXPECT_EQ(lines.state(), HeadReader::State::kRefused);
  EXPECT_EQ(lines.status(), 431);
  EXPECT_EQ(used, 16u + 101u * 6u);
  // One endless line is refused at 8 KiB.
  std::string long_line = "GET / HTTP/1.1\r\nX: " + std::string(100000, 'a');
  HeadReader bytes;
  used = bytes.Feed(long_line.data(), long_line.size());
  EXPECT_EQ(bytes.status(), 431);
  // The header line's first 8192 bytes are held and the next one refuses it, 8209 used in all.
  EXPECT_EQ(used, 16u + 8192u + 1u);
}

TEST(HeadReaderTest, LeavesTheBodyAndTheNextRequest) {
  std::string two =
      "POST /a?b=c+d HTTP/1.1\r\nHost: h\r\nContent-Length: 5\r\nCookie: x=1\r\n\r\n"
      "hello"
      "GET /next HTTP/1.1\r\nHost: h\r\n\r\n";
  HeadReader reader;
  size_t used = reader.Feed(two.data(), two.size());
  ASSERT_EQ(reader.state(), HeadReader::State::kDone);
  // Feed stops right behind the blank line, so the body is the first thing left.
  EXPECT_EQ(two.substr(used, 5), "hello");
  EXPECT_EQ(reader.body_length(), 5u);
  EXPECT_EQ(reader.request().method, "POST");
  EXPECT_EQ(reader.request().path, "/a");
  EXPECT_EQ(reader.request().query, "b=c+d");
  EXPECT_EQ(reader.request().Header("cookie"), "x=1");
  EXPECT_TRUE(reader.request().keep_alive);
  // A finished reader takes no more, so the second request gets its own, begun after the 5 bytes
  // of body.
  HeadReader next;
  next.Feed(two.data() + used + 5, two.size() - used - 5);
  EXPECT_EQ(next.state(), HeadReader::State::kDone);
  EXPECT_EQ(next.request().path, "/next");
}

// HTTP/1.1 keeps the connection unless close is listed, HTTP/1.0 ends it unless keep-alive is. The
// third row lists both in mixed case, and close wins.
TEST(HeadReaderTest, ConnectionPersistence) {
  struct Persist {
    std::string head;
    bool keep_alive;
  };
  for (const Persist& p : std::vector<Persist>{
           {"GET / HTTP/1.1\r\nHost: h\r\n\r\n", true},
           {"GET / HTTP/1.1\r\nHost: h\r\nConnection: close\r\n\r\n", false},
           {"GET / HTTP/1.1\r\nHost: h\r\nConnection: Keep-Alive, CLOSE\r\n\r\n", false},
           {"GET / HTTP/1.0\r\n\r\n", false},
           {"GET / HTTP/1.0\r\nConnection: keep-alive\r\n\r\n", true},
       }) {
    HeadReader reader;
    reader.Feed(p.head.data(), p.head.size());
    ASSERT_EQ(reader.state(), HeadReader::State::kDone) << p.head;
    EXPECT_EQ(reader.request().keep_alive, p.keep_alive) << p.head;
  }
}

TEST(MessageTest, FormsAndQueriesDecode) {
  // The text has to be split at "&" and "=" before it is decoded: "%3D=%26" then gives the name
  // "=" and the value "&", where decoding first would turn them into separators.
  auto form = ParseForm("a=1&b=x+y%21&a=2&empty=&flag&%3D=%26");
  EXPECT_EQ(form.count("a"), 2u);
  EXPECT_EQ(form.find("b")->second, "x y!");
  EXPECT_EQ(form.find("empty")->second, "");
  EXPECT_EQ(form.find("flag")->second, "");
  EXPECT_EQ(form.find("=")->second, "&");
  // Decoded as a path, so "+" stays; "%zz" is left alone, having no hex digits.
  EXPECT_EQ(PercentDecode("/a%2Fb+c%zz", false), "/a/b+c%zz");
}

}  // namespace
}  // namespace http
}  // namespace web
}  // namespace zol
