// Hostile requests, hostile record texts and the token rule, against the
// running program on a loopback port.
#include <gtest/gtest.h>
#include <httplib.h>
#include <sys/stat.h>

#include <cmath>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "base/records.h"
#include "web/test_server.h"

namespace zol {
namespace web {
namespace testing {
namespace {

using zol::testing::TempDir;
using zol::testing::WriteFileBytes;

// Texts a foreign file can hold in any field.
const std::string kScript = "<script>alert(1)</script>";
// Written raw into a page, this would close the script element it stands in and leave the rest as
// markup. It has an end tag with no opening one, so it upsets the count of script tags in
// RecordTextsShowAsTextOnEveryPage.
const std::string kEndScript = "</script><b>x";

// A folder written straight through the record layouts: one equipment and
// one part whose texts are markup, one history record of it, one trade.
void WriteHostileFolder(const std::string& folder) {
  std::filesystem::create_directories(folder);
  EquipmentRecord e;
  e.record_marker = "PM$";
  e.equipment_id = "E<1>";
  e.equipment_description = kEndScript;
  e.department = "<i>\"'";
  // The first of the four comment texts holds a whole script element. The other three are left
  // empty, so blank comment lines are met as well.
  e.equipment_comments = {kScript, "", "", ""};
  PartRecord p;
  p.record_marker = "PM$";
  p.part_id = "P&<1";
  p.part_description = "<img src=x>";
  // The same identifier stands in the equipment, part, history and index records. The records
  // refer to each other by it, so a change in one place must be made in the others too.
  p.equipment_id = "E<1>";
  p.inspection_comments = {kScript, "", "", ""};
  p.pm_basis = "D";
  p.inspection_cycle = 30;
  p.last_inspection_date = 91150;
  // The trade is cut short inside a tag name. The same text is in the trade record below, which
  // gives the labour its rate of 10 and makes the history's cost total possible.
  p.trade_craft = "</scr";
  HistoryRecord h;
  h.equipment_id = "E<1>";
  h.part_id = "P&<1";
  h.pm_date = 91160;
  h.pm_type = "I";
  h.man_hours = 1.5f;
  // Values no dialogue stores: no number, a million hours, no date.
  HistoryRecord odd = h;
  // A NaN is copied with the rest of the record. Adding it to a sum would make the whole sum NaN,
  // so a total has to leave this line out.
  odd.man_hours = std::nanf("");
  odd.pm_date = 99999;
  HistoryRecord huge = h;
  huge.man_hours = 1e6f;
  TradeRecord t;
  t.trade_craft = "</scr";
  t.hourly_rate = 10;
  IndexRecord index;
  index.part_id = "P&<1";
  index.equipment_id = "E<1>";
  // A second part whose identifier has a lower-case letter, a "/" and a
  // byte of no printable form.
  PartRecord q = p;
  // The literal is split after \x06 because a hex escape takes as many hex digits as follow it,
  // and the "b" would be read as one more. The length 5 counts a, the slash, the control byte, b
  // and the trailing space.
  q.part_id = std::string(
      "a/\x06"
      "b ",
      5);
  WriteFileBytes(folder + "/PM$EQUIP.DAT", e.Encode());
  // The encoded records are joined with nothing between them. The second part shares the first
  // one's equipment, dates and cycle, so the two differ by identifier alone.
  WriteFileBytes(folder + "/PM$PARTS.DAT", p.Encode() + q.Encode());
  WriteFileBytes(folder + "/PM$HISTY.DAT", h.Encode() + odd.Encode() + huge.Encode());
  WriteFileBytes(folder + "/PM$TRADE.DAT", t.Encode());
  WriteFileBytes(folder + "/PM$INDEX.DAT", index.Encode());
}

// One server process answers the whole suite, because the tests here read its pages and change
// nothing in the folder. A request that brought the process down would therefore also fail the
// tests that run after it.
class WebSecurityTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    root_ = new TempDir;
    WriteHostileFolder(*root_ / "C");
    // Port 0 lets the system pick a free port, which port() then reports, so parallel runs do not
    // collide. The fixed --today keeps a page such as /due?days=3000 from changing with the clock.
    server_ = new ServerProcess({"--listen", "127.0.0.1:0", "--today", "01SEP91", *root_ / "C"});
    ASSERT_GT(server_->port(), 0) << server_->out() << server_->err();
  }
  static void TearDownTestSuite() {
    // The server goes before the folder it was started on, so the files are not removed under a
    // running process.
    delete server_;
    delete root_;
  }
  // Sends the bytes exactly as given. An HTTP client library would build or correct the request
  // line itself, and many cases here are requests that such a library would not send.
  static std::string Send(const std::string& request) {
    return RawRequest(server_->port(), request);
  }
  static TempDir* root_;
  static ServerProcess* server_;
};

// Static members need a definition outside the class. They stay null until SetUpTestSuite has run.
TempDir* WebSecurityTest::root_ = nullptr;
ServerProcess* WebSecurityTest::server_ = nullptr;

TEST_F(WebSecurityTest, HostileRequestsGetAPlainRefusalAndTheServerGoesOn) {
  struct Case {
    std::string request;
    int status;
  };
  // Completes a request whose table entry gives just the method and the target. Connection: close
  // asks the server to end the connection after its reply, so that no further request is expected
  // on it.
  const std::string end = " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n";
  // The status depends on what is wrong. An address that leads to nothing is 404, even when its
  // identifier is too long; a query value that cannot be read is 400, as is a broken percent
  // escape in a path. So /labels?equipment=NOPE is 404, a well-formed value that names nothing,
  // while /history?part=ABCDEFG is 400. Known methods that the page does not take get 405, but the
  // unknown BREW gets 400.
  const std::vector<Case> cases = {
      {"GET /parts/..%2F..%2Fetc%2Fpasswd" + end, 404},
      {"GET /parts/%2e%2e%2f%2e%2e%2fetc%2fpasswd" + end, 404},
      {"GET /../../etc/passwd" + end, 404},
      {"GET /static/../../../etc/passwd" + end, 404},
      {"GET /static/chart.js/../../../etc/passwd" + end, 404},
      {"GET /parts/..%5C..%5Cetc%5Cpasswd" + end, 404},
      {"GET /parts/NOSUCH" + end, 404},
      {"GET /parts/TOOLONGANID" + end, 404},
      {"GET /equipment/ZZZZZ" + end, 404},
      {"GET /nothing/here" + end, 404},
      {"GET /due?days=%zz" + end, 400},
      {"GET /due?days=%4" + end, 400},
      {"GET /parts/P%" + end, 400},
      {"GET /due?days=%00" + end, 400},
      {"GET /due?days=-1" + end, 400},
      {"GET /due?days=abc" + end, 400},
      {"GET /due?days=99999999999999999999999" + end, 400},
      {"GET /due?sort=nothing" + end, 400},
      {"GET /due?order=sideways" + end, 400},
      {"GET /due?department=TOOLONGDEPT" + end, 400},
      {"GET /calendar?month=1991-13" + end, 400},
      {"GET /calendar?month=2041-01" + end, 400},
      {"GET /calendar?month=june" + end, 400},
      {"GET /history?from=31FEB91" + end, 400},
      {"GET /history?to=1991-02-30" + end, 400},
      {"GET /history?part=ABCDEFG" + end, 400},
      {"GET /labels?sheet=a3" + end, 400},
      {"GET /labels?equipment=NOPE" + end, 404},
      {"GET /api/due?days=x" + end, 400},
      {"POST /" + end, 405},
      {"PUT /parts/P" + end, 405},
      {"DELETE /" + end, 405},
      {"OPTIONS *" + end, 405},
      {"BREW /" + end, 400},
      {"GET / HTTP/9.9\r\n\r\n", 400},
      {"\x01\x02 nonsense\r\n\r\n", 400},
      {"GET /" + std::string(9000, 'a') + end, 414},
      {"GET / HTTP/1.1\r\nX: " + std::string(9000, 'a') + "\r\n\r\n", 431},
      {"GET /parts/P HTTP/1.1\r\nContent-Length: 5\r\nConnection: close\r\n\r\nhello", 400},
      {"GET /due HTTP/1.1\r\nHost: 127.0.0.1\r\nRange: bytes=0-9999999,0-9999999,0-9999999\r\n"
       "Connection: close\r\n\r\n",
       416},
  };
  std::string many_headers = "GET / HTTP/1.1\r\n";
  // These headers are short: ten of 8 bytes and ninety of 9 make 890 bytes. With the Connection
  // line there are 101 of them, so the 431 comes from their number, whereas the single long header
  // in the table is refused for its size.
  for (int i = 0; i < 100; ++i) many_headers += "X-" + std::to_string(i) + ": y\r\n";
  std::vector<Case> all = cases;
  all.push_back({many_headers + "Connection: close\r\n\r\n", 431});
  for (const Case& c : all) {
    std::string reply = Send(c.request);
    // EXPECT lets the loop go on, so one run reports all the cases that fail. The texts are cut to
    // 80 and 300 characters because some requests are over 9000 long.
    EXPECT_EQ(StatusOf(reply), c.status) << c.request.substr(0, 80) << "\n" << reply.substr(0, 300);
    // A plain message, never a page with data.
    if (StatusOf(reply) >= 400 && StatusOf(reply) != 414) {
      // A 414 is left out of this check, so its content type is not tested.
      EXPECT_NE(reply.find("text/plain"), std::string::npos) << c.request.substr(0, 80);
    }
    // The password file that the traversal paths aim at has a line beginning with "root:". Its
    // absence shows that the file's text did not reach the reply, whatever the status was.
    EXPECT_EQ(reply.find("root:"), std::string::npos);
  }
  // The same process must still serve the start page after the whole table has been sent.
  EXPECT_EQ(StatusOf(Send("GET /" + end)), 200);
}

TEST_F(WebSecurityTest, SlowClientsDoNotStopTheOthers) {
  // Ten clients that send half a request and wait, each from an address of
  // its own (one address has at most 8 connections).
  std::vector<int> slow;
  // Ten connections from one address would run into the limit of 8, and the test would then show
  // that limit instead of how the server copes with waiting clients.
  for (int i = 0; i < 10; ++i) {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in own{};
    own.sin_family = AF_INET;
    own.sin_addr.s_addr = htonl(0x7f000100u + static_cast<uint32_t>(i + 1));  // 127.0.1.x
    // Binding before connecting fixes the source address that the server sees. The port stays zero
    // from the initialiser, so the system chooses one.
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&own), sizeof own), 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(server_->port()));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ::send(fd, "GET / HTTP/1.1\r\nHost:", 21, MSG_NOSIGNAL);
    // The socket is kept open with its request unfinished: the Host header has no value and no
    // line end.
    slow.push_back(fd);
  }
  httplib::Client client("127.0.0.1", server_->port());
  client.set_read_timeout(3, 0);  // shorter than the server's read time-out
  auto result = client.Get("/equipment");
  ASSERT_TRUE(result);
  EXPECT_EQ(result->status, 200);
  // The sockets are closed after the reply has been checked, because the ten must still be waiting
  // while /equipment is served.
  for (int fd : slow) ::close(fd);
}

TEST_F(WebSecurityTest, RecordTextsShowAsTextOnEveryPage) {
  // The identifiers are percent-encoded in the addresses: E%3C1%3E is E<1> and P%26%3C1 is P&<1.
  // The list covers the HTML pages and the JSON ones under /api, and the same checks apply to
  // both.
  const std::vector<std::string> paths = {"/",
                                          "/due?days=3000",
                                          "/calendar?month=1991-06",
                                          "/equipment",
                                          "/equipment/E%3C1%3E",
                                          "/parts/P%26%3C1",
                                          "/history",
                                          "/labels",
                                          "/api/parts",
                                          "/api/equipment",
                                          "/api/history",
                                          "/api/due?days=3000"};
  httplib::Client client("127.0.0.1", server_->port());
  bool shown_escaped = false;
  for (const std::string& path : paths) {
    auto result = client.Get(path.c_str());
    ASSERT_TRUE(result) << path;
    // A refused page would pass the searches below without showing a record, so the status is
    // asserted first.
    ASSERT_EQ(result->status, 200) << path << ": " << result->body;
    const std::string& body = result->body;
    EXPECT_EQ(body.find(kScript), std::string::npos) << path;
    EXPECT_EQ(body.find("<img src=x>"), std::string::npos) << path;
    EXPECT_EQ(body.find("<i>\""), std::string::npos) << path;
    EXPECT_EQ(body.find("E<1>"), std::string::npos) << path;
    // The only "</script" are the ends of the page's own script elements.
    size_t ends = 0, opens = 0;
    // A raw kEndScript adds an end without an opening and makes the counts differ. A raw kScript
    // adds one of each and leaves them equal, which is why it has a search of its own above.
    for (size_t at = body.find("</script"); at != std::string::npos;
         at = body.find("</script", at + 1))
      ++ends;
    for (size_t at = body.find("<script"); at != std::string::npos;
         at = body.find("<script", at + 1))
      ++opens;
    EXPECT_EQ(ends, opens) << path;
    // The searches above would also pass if the pages dropped the hostile texts altogether. At
    // least one page has to show the comment in its escaped form.
    if (body.find("&lt;script&gt;alert(1)&lt;/script&gt;") != std::string::npos)
      shown_escaped = true;
  }
  EXPECT_TRUE(shown_escaped);
  // Every link to a part leads to it.
  auto due = client.Get("/due?days=3000");
  ASSERT_TRUE(due);
  // The group takes the address as it is written in the page, up to the closing quote, so the
  // request below follows the link without repairing its encoding.
  std::regex link("href=\"(/parts/[^\"]+)\"");
  int links = 0;
  // The default-made iterator e marks the end of the matches. The matches point into due->body, so
  // due must stay alive and unchanged during the loop.
  for (std::sregex_iterator i(due->body.begin(), due->body.end(), link), e; i != e; ++i, ++links) {
    auto part = client.Get((*i)[1].str().c_str());
    ASSERT_TRUE(part);
    EXPECT_EQ(part->status, 200) << (*i)[1];
  }
  // The folder holds two parts. Without this count, a page with no links would pass, since the
  // loop would have nothing to check.
  EXPECT_EQ(links, 2);
  // The odd values show as they are stored, and the totals go on past them:
  // 1.5 + 1000000 hours (more than the reports' 16-bit count), the cost at
  // 10.00 an hour of the two that are numbers: 10000015, printed from its
  // seven digits as the reports' pictures print (10000020.00).
  auto odd = client.Get("/history");
  ASSERT_TRUE(odd);
  // The record without a number still counts among the 3, but adds to neither total.
  EXPECT_NE(
      odd->body.find("3 records. Total man-hours: <span id=\"total-hours\">1000001.50</span>. "
                     "Total labour cost: <span id=\"total-cost\">10000020.00</span> (without "
                     "the lines whose man-hours are no number)."),
      std::string::npos)
      << odd->body.substr(odd->body.find("history-totals"), 300);
  // The trade "</scr" is a label of the history's plot: inside its data
  // block it is a JSON escape.
  auto history = client.Get("/history");
  ASSERT_TRUE(history);
  EXPECT_NE(history->body.find("\\u003c/scr"), std::string::npos);
}

TEST(WebTokenTest, BeyondLoopbackNeedsATokenFile) {
  TempDir root;
  WriteHostileFolder(root / "C");
  ServerProcess open({"--listen", "0.0.0.0:0", root / "C"});
  EXPECT_EQ(open.WaitForExit(), 2);
  EXPECT_NE(open.err().find("--token-file"), std::string::npos) << open.err();
  // The address line that a started server prints must not appear.
  EXPECT_EQ(open.out(), "");

  // Three characters and a line end. The mode is set to 0600 so that the length is what the file
  // is refused for, not its permissions.
  WriteFileBytes(root / "short", "abc\n");
  ::chmod((root / "short").c_str(), 0600);
  ServerProcess short_token({"--listen", "0.0.0.0:0", "--token-file", root / "short", root / "C"});
  EXPECT_EQ(short_token.WaitForExit(), 2);
  EXPECT_NE(short_token.err().find("at least 32"), std::string::npos) << short_token.err();

  // No --listen is given here: a token file that does not exist stops the start without a wider
  // address being asked for.
  ServerProcess missing({"--token-file", root / "none", root / "C"});
  EXPECT_EQ(missing.WaitForExit(), 2);
}

TEST(WebTokenTest, WithATokenEveryRequestCarriesIt) {
  TempDir root;
  WriteHostileFolder(root / "C");
  const std::string token = "k3Yb2P9xQ0vZr7LmA1sD4fG6hJ8kW5eT";  // 32 characters
  // The line end is not part of the token, since the header sent below without it is accepted. The
  // token has exactly the smallest length allowed.
  WriteFileBytes(root / "token", token + "\n");
  ::chmod((root / "token").c_str(), 0600);
  ServerProcess server({"--listen", "127.0.0.1:0", "--token-file", root / "token", root / "C"});
  ASSERT_GT(server.port(), 0) << server.err();
  // This client keeps no cookies between calls, so a request carries just the headers passed with
  // it and the order of the calls does not sign anything in.
  httplib::Client client("127.0.0.1", server.port());
  // The style sheet and the JSON are closed as well as the pages, with the same status and the
  // same words.
  for (const char* path : {"/", "/parts/P%26%3C1", "/api/parts", "/static/style.css"}) {
    auto bare = client.Get(path);
    ASSERT_TRUE(bare);
    EXPECT_EQ(bare->status, 401) << path;
    EXPECT_EQ(bare->body, "this view needs its token: log in at /login\n") << path;
  }
  // Without the token nothing else is answered: not which method, which
  // address or which header would be refused.
  const std::string end = " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n";
  for (const std::string& request :
       {"POST /" + end, "DELETE /parts/P%26%3C1" + end, "GET /parts/%zz" + end,
        "GET /nowhere" + end, "GET /due?days=x" + end}) {
    // Without a token file, requests of these kinds get 405, 400 or 404, as the table in
    // HostileRequestsGetAPlainRefusalAndTheServerGoesOn shows. A 401 for them all means that the
    // token is checked first.
    std::string reply = RawRequest(server.port(), request);
    EXPECT_EQ(StatusOf(reply), 401) << request << reply.substr(0, 200);
  }
  // Dropping the first character and adding one at the end keeps the length at 32, so the refusal
  // must come from the content.
  auto wrong = client.Get("/", {{"Authorization", "Bearer " + token.substr(1) + "x"}});
  ASSERT_TRUE(wrong);
  EXPECT_EQ(wrong->status, 401);
  auto right = client.Get("/", {{"Authorization", "Bearer " + token}});
  ASSERT_TRUE(right);
  EXPECT_EQ(right->status, 200);
  auto raw_cookie = client.Get("/", {{"Cookie", "zolweb=" + token}});
  ASSERT_TRUE(raw_cookie);
  EXPECT_EQ(raw_cookie->status, 401);  // the cookie holds a hash of the token, not the token

  auto form = client.Get("/login");
  ASSERT_TRUE(form);
  EXPECT_EQ(form->status, 200);
  // It loads nothing that would be refused before the log-in.
  EXPECT_EQ(form->body.find("/static/"), std::string::npos) << form->body;
  // The form posts the token: it never goes into an address.
  EXPECT_NE(form->body.find("<form method=\"post\" action=\"/login\""), std::string::npos);
  auto in_the_address = client.Get(("/login?token=" + token).c_str());
  ASSERT_TRUE(in_the_address);
  EXPECT_EQ(in_the_address->status, 200);
  EXPECT_FALSE(in_the_address->has_header("Set-Cookie"));
  auto refused = client.Post("/login", "token=guess", "application/x-www-form-urlencoded");
  ASSERT_TRUE(refused);
  EXPECT_EQ(refused->status, 401);
  EXPECT_FALSE(refused->has_header("Set-Cookie"));
  // The token consists of letters and digits, so it can stand in a form body without
  // percent-encoding.
  auto login = client.Post("/login", "token=" + token, "application/x-www-form-urlencoded");
  ASSERT_TRUE(login);
  // A 303 makes the browser fetch the next page with GET, so reloading that page does not post the
  // token again.
  EXPECT_EQ(login->status, 303);
  std::string cookie = login->get_header_value("Set-Cookie");
  // HttpOnly hides the cookie from scripts in a page, SameSite=Strict keeps browsers from sending
  // it with requests that other sites start, and Path=/ makes it valid for the whole view.
  EXPECT_NE(cookie.find("HttpOnly"), std::string::npos);
  EXPECT_NE(cookie.find("SameSite=Strict"), std::string::npos);
  EXPECT_NE(cookie.find("Path=/"), std::string::npos);
  // Up to the first semicolon stands name=value, the part that a browser sends back. The
  // attributes after it are meant for the browser.
  std::string pair = cookie.substr(0, cookie.find(';'));
  // A random value: neither the token nor the same for a second sign-in.
  EXPECT_EQ(pair.find(token), std::string::npos);
  auto again = client.Post("/login", "token=" + token, "application/x-www-form-urlencoded");
  ASSERT_TRUE(again);
  std::string second = again->get_header_value("Set-Cookie");
  EXPECT_NE(second.substr(0, second.find(';')), pair);
  // Another cookie comes first, so the server has to find its own among several pairs.
  auto with_cookie = client.Get("/equipment", {{"Cookie", "other=1; " + pair}});
  ASSERT_TRUE(with_cookie);
  EXPECT_EQ(with_cookie->status, 200);
}

TEST(WebRunTest, RefusesWhatItCannotServeAndEndsCleanlyOnSigterm) {
  TempDir root;
  WriteHostileFolder(root / "C");
  ServerProcess no_folder({root / "nowhere"});
  EXPECT_EQ(no_folder.WaitForExit(), 2);
  EXPECT_NE(no_folder.err().find("nowhere"), std::string::npos);
  // There is no 31 February. Such a date is a command line error with status 64, while a folder or
  // address that cannot be used ends with 2.
  ServerProcess bad_today({"--today", "31FEB91", root / "C"});
  EXPECT_EQ(bad_today.WaitForExit(), 64) << "a bad command line, as for every program";
  // The address lacks its port.
  ServerProcess bad_listen({"--listen", "127.0.0.1", root / "C"});
  EXPECT_EQ(bad_listen.WaitForExit(), 2);

  ServerProcess first({"--listen", "127.0.0.1:0", root / "C"});
  ASSERT_GT(first.port(), 0);
  // The whole output is compared, and the port in it is the one the system chose, not the 0 that
  // was asked for.
  EXPECT_EQ(first.out(), "zolweb: the PM view of " + (root / "C") +
                             " is at http://127.0.0.1:" + std::to_string(first.port()) + "/\n");
  // This needs the first server to be still running and holding its port, which is why the first
  // is stopped last.
  ServerProcess second({"--listen", "127.0.0.1:" + std::to_string(first.port()), root / "C"});
  EXPECT_EQ(second.WaitForExit(), 2);
  EXPECT_NE(second.err().find("cannot listen"), std::string::npos) << second.err();
  // Being told to stop counts as a normal end, with status 0.
  EXPECT_EQ(first.Stop(), 0);
}

}  // namespace
}  // namespace testing
}  // namespace web
}  // namespace zol
