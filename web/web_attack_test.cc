// The running program under the attacks of an outsider on the plant's
// network, all on loopback and each bounded: slow clients, floods of
// header lines, requests framed two ways, many connections at once, hosts
// of other names, and a folder whose BACKUP.LOG is a pipe or a link.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "base/records.h"
#include "web/qr_svg.h"
#include "web/test_server.h"

namespace zol {
namespace web {
namespace testing {
namespace {

using zol::testing::TempDir;
using zol::testing::WriteFileBytes;
using Clock = std::chrono::steady_clock;

// One equipment and one part, written through the record layouts.
void WriteSmallFolder(const std::string& folder) {
  std::filesystem::create_directories(folder);
  EquipmentRecord e;
  e.record_marker = "PM$";
  e.equipment_id = "EQ001";
  e.equipment_description = "PRESS";
  e.department = "ASSY";
  PartRecord p;
  p.record_marker = "PM$";
  p.part_id = "PA001";
  p.part_description = "BELT";
  p.equipment_id = "EQ001";
  p.pm_basis = "D";
  p.inspection_cycle = 30;
  p.last_inspection_date = 91150;
  IndexRecord index;
  index.part_id = "PA001";
  index.equipment_id = "EQ001";
  WriteFileBytes(folder + "/PM$EQUIP.DAT", e.Encode());
  WriteFileBytes(folder + "/PM$PARTS.DAT", p.Encode());
  WriteFileBytes(folder + "/PM$INDEX.DAT", index.Encode());
}

// Room for a thousand connections in this process.
void RaiseFileLimit() {
  struct rlimit files;
  ::getrlimit(RLIMIT_NOFILE, &files);
  files.rlim_cur = files.rlim_max;
  ::setrlimit(RLIMIT_NOFILE, &files);
}

// 127.2.x.y: the n-th address of its own.
uint32_t Address(int n) {
  return 0x7f020000u + static_cast<uint32_t>((n / 250) << 8) + static_cast<uint32_t>(n % 250 + 1);
}

const std::string kHost = "Host: 127.0.0.1\r\n";

// A GET of the overview from an address of its own: its status and the
// time it took.
int Probe(int port, uint32_t from, Clock::duration* took) {
  auto start = Clock::now();
  int fd = Connect(port, from);
  if (fd < 0) return 0;
  std::string request = "GET / HTTP/1.1\r\n" + kHost + "Connection: close\r\n\r\n";
  ::send(fd, request.data(), request.size(), MSG_NOSIGNAL);
  std::string reply = ReadReply(fd, 3s);
  ::close(fd);
  *took = Clock::now() - start;
  return StatusOf(reply);
}

class WebAttackTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RaiseFileLimit();
    WriteSmallFolder(root_ / "C");
  }
  void TearDown() override {
    for (int fd : open_) ::close(fd);
  }
  int Keep(int fd) {
    if (fd >= 0) open_.push_back(fd);
    return fd;
  }
  TempDir root_;
  std::vector<int> open_;
};

TEST_F(WebAttackTest, SlowClientsHoldNoThreadAndAreDroppedAtTheirDeadline) {
  ServerProcess server({"--listen", "127.0.0.1:0", "--today", "01SEP91", root_ / "C"});
  ASSERT_GT(server.port(), 0) << server.err();
  // 500 from one address: 8 are let in, the others refused at once.
  std::vector<int> one_address;
  for (int i = 0; i < 500; ++i) {
    int fd = Keep(Connect(server.port()));
    ASSERT_GE(fd, 0);
    ::send(fd, "GET / HTTP/1.1\r\n", 16, MSG_NOSIGNAL);
    one_address.push_back(fd);
  }
  int refused = 0;
  for (int fd : one_address) {
    if (StatusOf(ReadReply(fd, 20ms)) == 503) ++refused;
  }
  EXPECT_GE(refused, 480);  // all but the 8 (a refusal may be lost to a reset)
  // 500 from 500 addresses, each trickling a byte a second.
  std::vector<int> many;
  for (int i = 0; i < 500; ++i) {
    int fd = Keep(Connect(server.port(), Address(i)));
    ASSERT_GE(fd, 0) << i;
    ::send(fd, "GET / HTTP/1.1\r\n", 16, MSG_NOSIGNAL);
    many.push_back(fd);
  }
  auto started = Clock::now();
  int round = 0;
  while (Clock::now() - started < 9s) {
    for (int fd : many) ::send(fd, "X", 1, MSG_NOSIGNAL);
    for (int fd : one_address) ::send(fd, "X", 1, MSG_NOSIGNAL);
    Clock::duration took{};
    EXPECT_EQ(Probe(server.port(), 0x7f030001u + static_cast<uint32_t>(round), &took), 200);
    EXPECT_LT(took, 1s) << "round " << round;
    ++round;
    std::this_thread::sleep_for(500ms);
  }
  // Ten seconds after its start a request not yet whole is answered 408
  // and closed, however it trickles.
  int timed_out = 0;
  for (int fd : many) {
    std::string reply = ReadReply(fd, timed_out == 0 ? 3000ms : 50ms, true);
    if (StatusOf(reply) == 408) ++timed_out;
  }
  EXPECT_GE(timed_out, 490);
  // With 500 more waiting, SIGTERM ends it within a second.
  for (int i = 0; i < 500; ++i) {
    int fd = Keep(Connect(server.port(), Address(i + 500)));
    if (fd >= 0) ::send(fd, "GET / HTTP/1.1\r\nX", 17, MSG_NOSIGNAL);
  }
  std::this_thread::sleep_for(200ms);
  auto stop = Clock::now();
  ::kill(server.pid(), SIGTERM);
  EXPECT_EQ(server.WaitForExit(), 0);
  EXPECT_LT(Clock::now() - stop, 1s);
}

TEST_F(WebAttackTest, AFloodOfHeaderLinesIsRefusedAtItsLimitAndCostsNoMemory) {
  ServerProcess server({"--listen", "127.0.0.1:0", "--today", "01SEP91", root_ / "C"});
  ASSERT_GT(server.port(), 0) << server.err();
  Clock::duration took{};
  ASSERT_EQ(Probe(server.port(), Address(0), &took), 200);
  long before = PeakMemoryKb(server.pid());
  ASSERT_GT(before, 0);
  // Six connections, each trying to send 2 million header lines (12 MB).
  std::string block;
  for (int i = 0; i < 10000; ++i) block += "X: y\r\n";
  for (int c = 0; c < 6; ++c) {
    int fd = Keep(Connect(server.port(), Address(c + 1)));
    ASSERT_GE(fd, 0);
    std::string head = "GET / HTTP/1.1\r\n" + kHost;
    ::send(fd, head.data(), head.size(), MSG_NOSIGNAL);
    std::string reply;
    size_t sent = 0;
    auto until = Clock::now() + 5s;
    while (sent < 12000000 && Clock::now() < until) {
      struct pollfd both = {fd, POLLIN | POLLOUT, 0};
      if (::poll(&both, 1, 50) <= 0) continue;
      if (both.revents & POLLIN) {
        char buffer[4096];
        ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n <= 0) break;
        reply.append(buffer, static_cast<size_t>(n));
      }
      if (both.revents & (POLLERR | POLLHUP)) break;
      if (!(both.revents & POLLOUT)) continue;
      ssize_t n = ::send(fd, block.data(), block.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
      if (n < 0 && errno != EAGAIN) break;
      if (n > 0) sent += static_cast<size_t>(n);
    }
    reply += ReadReply(fd, 1s);
    EXPECT_EQ(StatusOf(reply), 431) << c << ": " << reply.substr(0, 100);
    EXPECT_LT(sent, 12000000u) << "the server read on past the limit";
  }
  long after = PeakMemoryKb(server.pid());
  EXPECT_LT(after - before, 4096) << "peak " << before << " kB before, " << after << " kB after";
  EXPECT_EQ(Probe(server.port(), Address(7), &took), 200);
}

TEST_F(WebAttackTest, RequestsAreFramedOneWayOnly) {
  ServerProcess server({"--listen", "127.0.0.1:0", "--today", "01SEP91", root_ / "C"});
  ASSERT_GT(server.port(), 0) << server.err();
  struct Case {
    const char* what;
    std::string bytes;
    std::vector<int> statuses;  // the replies, in order, before the close
  };
  const std::string next = "GET /equipment HTTP/1.1\r\n" + kHost + "Connection: close\r\n\r\n";
  const std::vector<Case> cases = {
      {"two pipelined", "GET /static/style.css HTTP/1.1\r\n" + kHost + "\r\n" + next, {200, 200}},
      {"three pipelined",
       "GET /nothing HTTP/1.1\r\n" + kHost + "\r\nHEAD / HTTP/1.1\r\n" + kHost + "\r\n" + next,
       {404, 200, 200}},
      {"two lengths, the body a request",
       "GET / HTTP/1.1\r\n" + kHost + "Content-Length: 0\r\nContent-Length: " +
           std::to_string(next.size()) + "\r\n\r\n" + next,
       {400}},
      {"a length and chunks",
       "POST /login HTTP/1.1\r\n" + kHost +
           "Content-Length: 4\r\nTransfer-Encoding: chunked\r\n\r\n0\r\n\r\n" + next,
       {400}},
      {"a folded line", "GET / HTTP/1.1\r\n" + kHost + "X-A: a\r\n b\r\n\r\n" + next, {400}},
      {"a body on a GET",
       "GET / HTTP/1.1\r\n" + kHost + "Content-Length: 5\r\n\r\nhello" + next,
       {400}},
  };
  for (const Case& c : cases) {
    int fd = Keep(Connect(server.port(), Address(1)));
    ASSERT_GE(fd, 0);
    ::send(fd, c.bytes.data(), c.bytes.size(), MSG_NOSIGNAL);
    std::string replies = ReadReply(fd, 5s, true);
    ::close(fd);
    open_.pop_back();
    std::vector<int> statuses;
    for (size_t at = replies.find("HTTP/1.1 "); at != std::string::npos;
         at = replies.find("HTTP/1.1 ", at + 1)) {
      statuses.push_back(StatusOf(replies.substr(at)));
    }
    EXPECT_EQ(statuses, c.statuses) << c.what << "\n" << replies.substr(0, 400);
    if (c.statuses.back() == 400) {
      EXPECT_NE(replies.find("Connection: close"), std::string::npos) << c.what;
    }
  }
}

TEST_F(WebAttackTest, AClientThatAwaitsLeaveToSendItsBodyGetsIt) {
  ServerProcess server({"--listen", "127.0.0.1:0", "--today", "01SEP91", root_ / "C"});
  ASSERT_GT(server.port(), 0) << server.err();
  int fd = Keep(Connect(server.port(), Address(1)));
  ASSERT_GE(fd, 0);
  std::string head = "POST /login HTTP/1.1\r\n" + kHost +
                     "Expect: 100-continue\r\nContent-Length: 7\r\nConnection: close\r\n\r\n";
  ::send(fd, head.data(), head.size(), MSG_NOSIGNAL);
  EXPECT_EQ(ReadReply(fd, 500ms), "HTTP/1.1 100 Continue\r\n\r\n");
  ::send(fd, "token=x", 7, MSG_NOSIGNAL);
  EXPECT_EQ(StatusOf(ReadReply(fd, 3s)), 303);  // no token file: the sign-in leads to the view
}

TEST_F(WebAttackTest, AThousandConnectionsAtOnceAreAllAnswered) {
  ServerProcess server({"--listen", "127.0.0.1:0", "--today", "01SEP91", root_ / "C"});
  ASSERT_GT(server.port(), 0) << server.err();
  // 8 from each of 125 addresses, connected before any sends a byte: the
  // listen backlog holds them while the server takes them in.
  std::vector<int> fds;
  for (int i = 0; i < 1000; ++i) {
    int fd = Keep(Connect(server.port(), Address(i / 8)));
    ASSERT_GE(fd, 0) << i;
    fds.push_back(fd);
  }
  const std::string request =
      "GET /static/style.css HTTP/1.1\r\n" + kHost + "Connection: close\r\n\r\n";
  for (int fd : fds) ::send(fd, request.data(), request.size(), MSG_NOSIGNAL);
  int answered = 0;
  auto until = Clock::now() + 30s;
  for (int fd : fds) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now());
    if (StatusOf(ReadReply(fd, std::max(left, std::chrono::milliseconds(10)))) == 200) ++answered;
  }
  EXPECT_EQ(answered, 1000);
}

TEST_F(WebAttackTest, OnlyLoopbackHostsAndThePlantsAddressAreAnswered) {
  ServerProcess server({"--listen", "127.0.0.1:0", "--today", "01SEP91", "--public-url",
                        "http://pm.plant.example:8437/", root_ / "C"});
  ASSERT_GT(server.port(), 0) << server.err();
  struct Case {
    std::string host_lines;
    int status;
  };
  const std::vector<Case> cases = {
      {"Host: 127.0.0.1\r\n", 200},
      {"Host: 127.0.0.1:" + std::to_string(server.port()) + "\r\n", 200},
      {"Host: 127.9.9.9\r\n", 200},
      {"Host: localhost:8437\r\n", 200},
      {"Host: LOCALHOST\r\n", 200},
      {"Host: [::1]:8437\r\n", 200},
      {"Host: pm.plant.example:8437\r\n", 200},
      {"Host: attacker.example\r\n", 421},
      {"Host: attacker.example:" + std::to_string(server.port()) + "\r\n", 421},
      {"Host: 127.0.0.1.attacker.example\r\n", 421},
      {"Host: localhost.attacker.example\r\n", 421},
      {"Host: 10.0.0.1\r\n", 421},
      {"Host: pm.plant.example@attacker.example\r\n", 421},
      {"Host: \r\n", 421},
      {"", 400},
      {"Host: 127.0.0.1\r\nHost: attacker.example\r\n", 400},
  };
  for (const Case& c : cases) {
    std::string reply = RawRequest(
        server.port(), "GET /equipment HTTP/1.1\r\n" + c.host_lines + "Connection: close\r\n\r\n");
    EXPECT_EQ(StatusOf(reply), c.status) << c.host_lines;
  }
  // The QR codes hold the plant's address, whatever host the request named.
  std::string labels = RawRequest(
      server.port(), "GET /labels HTTP/1.1\r\nHost: localhost\r\nConnection: close\r\n\r\n");
  EXPECT_NE(labels.find(QrSvg("http://pm.plant.example:8437/parts/PA001")), std::string::npos);
  EXPECT_EQ(labels.find("address-note"), std::string::npos);
  // Every answer is dated, as HTTP asks of a server with a clock.
  EXPECT_TRUE(std::regex_search(
      labels, std::regex("\r\nDate: [A-Z][a-z]{2}, [0-9]{2} [A-Z][a-z]{2} [0-9]{4} "
                         "[0-9]{2}:[0-9]{2}:[0-9]{2} GMT\r\n")));

  // Without --public-url they hold the listening address, and the labels say so.
  ServerProcess plain({"--listen", "127.0.0.1:0", "--today", "01SEP91", root_ / "C"});
  ASSERT_GT(plain.port(), 0);
  std::string own = "http://127.0.0.1:" + std::to_string(plain.port());
  labels = RawRequest(plain.port(),
                      "GET /labels HTTP/1.1\r\nHost: localhost\r\nConnection: close\r\n\r\n");
  EXPECT_NE(labels.find(QrSvg(own + "/parts/PA001")), std::string::npos);
  EXPECT_NE(labels.find("id=\"address-note\">The QR codes hold the listening address " + own +
                        "/, as no --public-url was given"),
            std::string::npos);
  ServerProcess bad({"--public-url", "ftp://x/", root_ / "C"});
  EXPECT_EQ(bad.WaitForExit(), 64);
}

TEST_F(WebAttackTest, ABackUpLogThatIsNoRegularFileIsNeverWaitedOn) {
  const std::string folder = root_ / "C";
  WriteFileBytes(root_ / "elsewhere", "BACK-UP 01 SEP 1991 FROM ELSEWHERE\n");
  struct Case {
    const char* what;
    std::function<void()> make;
  };
  const std::vector<Case> cases = {
      {"a pipe", [&] { ASSERT_EQ(::mkfifo((folder + "/BACKUP.LOG").c_str(), 0600), 0); }},
      {"a link", [&] {
         ASSERT_EQ(::symlink((root_ / "elsewhere").c_str(), (folder + "/BACKUP.LOG").c_str()), 0);
       }}};
  for (const Case& c : cases) {
    ::unlink((folder + "/BACKUP.LOG").c_str());
    c.make();
    ServerProcess server({"--listen", "127.0.0.1:0", "--today", "01SEP91", folder});
    ASSERT_GT(server.port(), 0) << c.what << server.err();
    Clock::duration took{};
    EXPECT_EQ(Probe(server.port(), Address(1), &took), 200) << c.what;
    EXPECT_LT(took, 1s) << c.what;
    std::string overview =
        RawRequest(server.port(), "GET / HTTP/1.1\r\n" + kHost + "Connection: close\r\n\r\n");
    EXPECT_NE(overview.find("none recorded"), std::string::npos) << c.what;
    EXPECT_EQ(overview.find("ELSEWHERE"), std::string::npos) << c.what;
    auto stop = Clock::now();
    EXPECT_EQ(server.Stop(), 0) << c.what;
    EXPECT_LT(Clock::now() - stop, 1s) << c.what;
  }
}

}  // namespace
}  // namespace testing
}  // namespace web
}  // namespace zol
