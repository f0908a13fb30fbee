// Work orders returned through HTTP on a loopback port: signed in with an
// account of role close, the form's token, the answers checked, the return
// recorded and entered; and everything refused that must be, with nothing
// written.
#include <gtest/gtest.h>
#include <httplib.h>
#include <sys/stat.h>

#include <chrono>
#include <regex>
#include <thread>

#include "plant/returns_log.h"
#include "tests/process.h"
#include "tests/small_plant.h"
#include "tests/testing.h"
#include "web/signin/accounts.h"
#include "web/test_server.h"

namespace zol {
namespace web {
namespace testing {
namespace {

using zol::testing::ReadFileBytes;
using zol::testing::TempDir;

// Drives a real server over a small plant in a temporary directory, mostly through the return form
// of part PA001. A test signs in, keeps the session cookie, reads the form token out of the part's
// page and posts both with the answers; cookie and token have to come from the same session. An
// accepted return is first written to the returns log and entered into the plant's files
// afterwards, so tests wait for the state "entered" before they compare those files. The paging
// test stands apart: it writes a finished log itself and then only reads it through the server.
class WebReturnsTest : public ::testing::Test {
 protected:
  // Runs before each test, so each starts with a fresh plant and no returns. The plant and the
  // accounts file are written first, because the server is given their paths when it starts. The
  // date is fixed at 22JUN91, which makes 23JUN91 tomorrow in the refusals.
  void SetUp() override {
    ::mkdir((root_ / "C").c_str(), 0755);
    zol::testing::Plant().WriteTo(root_ / "C");
    Accounts people;
    // Few iterations: the tests sign in often.
    people.Put({"ann", Role::kClose, HashSecret("pin-1234", 1000)});
    // The second account may look but not close, for the refusal by role.
    people.Put({"vic", Role::kView, HashSecret("pin-5678", 1000)});
    std::string why;
    ASSERT_TRUE(people.Save(root_ / "users", &why)) << why;
    server_ = std::make_unique<ServerProcess>(std::vector<std::string>{
        "--listen", "127.0.0.1:0", "--today", "22JUN91", "--users", root_ / "users", root_ / "C"});
    ASSERT_GT(server_->port(), 0) << server_->err();
    // The client keeps no cookies of its own. Each request carries the cookie it is handed, so one
    // test can act as two people or as nobody.
    client_ = std::make_unique<httplib::Client>("127.0.0.1", server_->port());
  }

  // The session cookie of a person signed in.
  std::string SignIn(const std::string& name, const std::string& secret) {
    // Name and secret go into the body without encoding, so they must not hold characters such as
    // & or +.
    auto reply = client_->Post("/login", "name=" + name + "&secret=" + secret,
                               "application/x-www-form-urlencoded");
    // Success is a redirect. The client does not follow it by default, which is why the cookie can
    // be read from this very reply.
    EXPECT_TRUE(reply && reply->status == 303);
    if (!reply) return "";
    std::string cookie = reply->get_header_value("Set-Cookie");
    // Keeps the part before the first semicolon: "k=v; Path=/" gives "k=v", the form a Cookie
    // header takes.
    return cookie.substr(0, cookie.find(';'));
  }
  // The part's page as the person sees it, and the form token in it.
  std::string Page(const std::string& cookie, std::string* token = nullptr) {
    auto reply = client_->Get("/parts/PA001", {{"Cookie", cookie}});
    EXPECT_TRUE(reply && reply->status == 200);
    if (!reply) return "";
    std::smatch found;
    // The token is stored only when the page holds one in lower-case hex digits; otherwise the
    // caller's string stays as it was.
    if (token && std::regex_search(reply->body, found,
                                   std::regex("name=\"form_token\" value=\"([0-9a-f]+)\""))) {
      *token = found[1];
    }
    return reply->body;
  }
  // Sends cookie and body just as given, so that a test can pair a session with a missing or wrong
  // token.
  httplib::Result Post(const std::string& cookie, const std::string& body) {
    return client_->Post("/parts/PA001/return", {{"Cookie", cookie}}, body,
                         "application/x-www-form-urlencoded");
  }
  // The plant starts without this file, so its mere presence shows that a return was recorded.
  bool LogWritten() const {
    return zol::testing::FileExists(root_ / ("C/" + std::string(kReturnsFile)));
  }

  // Members are destroyed in reverse order: the client, then the server, and the directory last,
  // after the server that works in it.
  TempDir root_;
  std::unique_ptr<ServerProcess> server_;
  std::unique_ptr<httplib::Client> client_;
};

TEST_F(WebReturnsTest, ACloserRecordsTheWorkAndItIsEntered) {
  std::string cookie = SignIn("ann", "pin-1234");
  std::string token;
  std::string page = Page(cookie, &token);
  ASSERT_FALSE(token.empty()) << page;
  EXPECT_NE(page.find("Order 1001</strong> inspection"), std::string::npos);
  // Read before the post, so that later growth can be put down to this return.
  std::string history = ReadFileBytes(root_ / "C/PM$HISTY.DAT");

  // The body is form-encoded: 2%3A30 stands for 2:30 and belt+tightened for "belt tightened".
  auto recorded = Post(cookie, "form_token=" + token +
                                   "&kind=I&order=1001&date_done=20JUN91&man_hours=2%3A30"
                                   "&note=belt+tightened");
  ASSERT_TRUE(recorded);
  EXPECT_EQ(recorded->status, 303);
  EXPECT_EQ(recorded->get_header_value("Location"), "/parts/PA001?returned=1001");
  // Checked at once, without polling: the log has to be on the disk by the time the redirect
  // arrives.
  ASSERT_TRUE(LogWritten()) << "durable before the page says so";

  std::string log;
  // Entering the return happens after the reply, so the state is polled. The loop ends early on
  // success; if time runs out, the checks below fail and print the last log.
  for (int tries = 0; tries < 100; ++tries) {  // at most 5 s
    log = client_->Get("/api/returns", {{"Cookie", cookie}})->body;
    if (log.find("\"state\":\"entered\"") != std::string::npos) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  EXPECT_NE(log.find("\"person\":\"ann\""), std::string::npos) << log;
  EXPECT_NE(log.find("\"state\":\"entered\""), std::string::npos) << log;
  // The exact growth matters: a return entered twice would add more than 21 bytes.
  EXPECT_EQ(ReadFileBytes(root_ / "C/PM$HISTY.DAT").size(), history.size() + 21);
  std::vector<ReturnRecord> returns =
      DecodeReturns(ReadFileBytes(root_ / ("C/" + std::string(kReturnsFile))));
  ASSERT_EQ(returns.size(), 1u);
  // The ten characters include the space after the address, so the stored field goes on beyond the
  // address itself.
  EXPECT_EQ(returns[0].address.substr(0, 10), "127.0.0.1 ");
  std::string after = Page(cookie);
  EXPECT_NE(after.find("No work order is open for this part."), std::string::npos);
}

// While zolmnu holds the drive the return waits, and the part's page, the
// overview and the due list say so; once the operator has left it is
// entered, byte for byte as zolwot enters the same ticket.
TEST_F(WebReturnsTest, AReturnWaitsWhileZolmnuHoldsTheDriveThenIsEnteredAsZolwotWouldEnterIt) {
  // A second plant, equal to the first at the start, that receives the ticket through the programs
  // alone and serves as the pattern for the comparison at the end.
  TempDir paper;
  ::mkdir((paper / "C").c_str(), 0755);
  zol::testing::Plant().WriteTo(paper / "C");
  // Date, part, kind, day done and man-hours are the same as in the return posted below. If one of
  // them differed, the files could not be expected to match byte for byte.
  zol::testing::RunResult typed = zol::testing::RunProgram(
      "zolmnu", "\n22JUN91\nC\nW\nPA001\nI\n20JUN91\n2:30\n\nq\nno\n", paper.path());
  ASSERT_EQ(typed.status, 0) << typed.err;

  std::string cookie = SignIn("ann", "pin-1234");
  std::string token;
  Page(cookie, &token);
  // ZOL_DRIVE_C points the program at the directory the server works in, so the two compete for
  // the same files.
  zol::testing::LiveProgram operator_at_work("zolmnu", root_.path(),
                                             {{"ZOL_DRIVE_C", root_ / "C"}});
  operator_at_work.Send("\n22JUN91\nC\n");
  // The menu has to be up before the post. Otherwise the return could be entered before the
  // operator holds the drive, and the waiting would never be seen.
  ASSERT_TRUE(operator_at_work.WaitFor("MAIN MENU"));
  std::string history = ReadFileBytes(root_ / "C/PM$HISTY.DAT");
  // The day is given in the form 1991-06-20 here, as 20JUN91 elsewhere; both are accepted, and so
  // is a return without a note.
  auto recorded = Post(
      cookie, "form_token=" + token + "&kind=I&order=1001&date_done=1991-06-20&man_hours=2%3A30");
  ASSERT_TRUE(recorded);
  // The person gets the usual redirect although the drive is held: recording does not wait for
  // entering.
  EXPECT_EQ(recorded->status, 303);
  // Without the pause the unchanged history would prove little, since entering is not immediate
  // even on a free drive.
  std::this_thread::sleep_for(std::chrono::milliseconds(600));  // two tries of the view
  EXPECT_EQ(ReadFileBytes(root_ / "C/PM$HISTY.DAT"), history) << "the drive is the operator's";
  EXPECT_NE(Page(cookie).find("returned, waiting to be entered"), std::string::npos);
  auto overview = client_->Get("/", {{"Cookie", cookie}});
  ASSERT_TRUE(overview);
  EXPECT_NE(overview->body.find("Work orders returned, waiting to be entered</th><td "
                                "class=\"count\"><a href=\"/returns?state=waiting\">1</a>"),
            std::string::npos)
      << overview->body;
  auto due = client_->Get("/due?days=30", {{"Cookie", cookie}});
  ASSERT_TRUE(due);
  EXPECT_NE(due->body.find("returned, waiting to be entered"), std::string::npos);

  operator_at_work.Send("q\nno\n");
  // The program must have ended before the polling starts, so that the 5 seconds are not spent
  // while it still holds the drive.
  EXPECT_EQ(operator_at_work.Finish(), 0);
  std::string log;
  for (int tries = 0; tries < 100; ++tries) {  // at most 5 s
    log = client_->Get("/api/returns", {{"Cookie", cookie}})->body;
    if (log.find("\"state\":\"entered\"") != std::string::npos) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  EXPECT_NE(log.find("\"state\":\"entered\""), std::string::npos) << log;
  for (const char* file : {"PM$PARTS.DAT", "PM$HISTY.DAT"}) {
    EXPECT_EQ(ReadFileBytes(root_ / ("C/" + std::string(file))),
              ReadFileBytes(paper / ("C/" + std::string(file))))
        << file;
  }
}

TEST_F(WebReturnsTest, RefusalsWriteNothing) {
  std::string ann = SignIn("ann", "pin-1234");
  std::string vic = SignIn("vic", "pin-5678");
  std::string ann_token, vic_token;
  Page(ann, &ann_token);
  EXPECT_EQ(Page(vic, &vic_token).find("<form class=\"return\""), std::string::npos)
      << "no form for a viewer";
  const std::string answers = "&kind=I&order=1001&date_done=20JUN91&man_hours=2%3A30";
  // The status tells which check stopped the request: 401 for no session, 403 for the token or the
  // role, 422 for an answer, 413 for a body that is too long. The first case drops the leading &
  // because no field comes before it.
  struct Case {
    std::string cookie, body;
    int status;
  } cases[] = {
      {ann, answers.substr(1), 403},                        // no form token
      {ann, "form_token=0123456789abcdef" + answers, 403},  // not the session's
      {"", "form_token=" + ann_token + answers, 401},       // not signed in
      {vic, "form_token=" + vic_token + answers, 403},      // role view
      {ann, "form_token=" + ann_token + "&kind=I&order=1001&date_done=23JUN91&man_hours=2%3A30",
       422},  // tomorrow
      {ann, "form_token=" + ann_token + "&kind=I&order=1001&date_done=20JUN91&man_hours=230",
       422},  // no colon
      {ann, "form_token=" + ann_token + "&kind=I&order=1002&date_done=20JUN91&man_hours=1%3A00",
       422},  // no such order
      {ann, "form_token=" + ann_token + answers + "&note=" + std::string(9000, 'x'), 413},
  };
  for (const Case& c : cases) {
    auto reply = Post(c.cookie, c.body);
    ASSERT_TRUE(reply) << c.body.substr(0, 80);
    EXPECT_EQ(reply->status, c.status) << c.cookie << " " << c.body.substr(0, 80) << "\n"
                                       << reply->body;
  }
  // One look after the loop covers each case, for a single accepted return would have left the
  // file behind.
  EXPECT_FALSE(LogWritten());
  // The minutes of 2:75 are out of range. The form comes back with the reason at that field and
  // with both typed values in place, so the person corrects one answer and keeps the rest.
  auto refused = Post(
      ann, "form_token=" + ann_token + "&kind=I&order=1001&date_done=20JUN91&man_hours=2%3A75");
  ASSERT_TRUE(refused);
  EXPECT_EQ(refused->status, 422);
  EXPECT_NE(refused->body.find("id=\"refusal-man_hours\">The minutes must be 0 to 59."),
            std::string::npos)
      << refused->body;
  EXPECT_NE(refused->body.find("value=\"2:75\""), std::string::npos) << "what was typed is kept";
  EXPECT_NE(refused->body.find("value=\"20JUN91\""), std::string::npos);
  EXPECT_FALSE(LogWritten());
}

// The returns log comes in pages, the latest return first, as the other
// long lists do: five returns received on the 20th to the 24th, ann's on
// the 20th, 22nd and 24th, bob's on the 21st and 23rd.
TEST(WebReturnsPagingTest, TheLogInPagesWithItsFilterKept) {
  // This server is started without accounts, and the pages are read without a cookie.
  TempDir root;
  ::mkdir((root / "C").c_str(), 0755);
  zol::testing::Plant().WriteTo(root / "C");
  std::string log;
  // The returns are written oldest first, so a page that shows the latest first cannot simply copy
  // the order of the file.
  for (int day = 20; day <= 24; ++day) {
    ReturnRecord r;
    r.record_marker = kReturnMarker;
    r.order_flag = 1001;
    r.part_id = "PA001";
    r.pm_type = "I";
    r.date_done = 91160;
    r.man_hours = 1.0f;
    r.person = day % 2 == 0 ? "ann" : "bob";
    r.address = "10.1.2.7";
    // The received time differs only in its day, which is how days_listed tells the returns apart.
    r.recorded_at = "1991-06-" + std::to_string(day) + "T10:00:00Z";
    r.state = kReturnEntered;
    // The hour 12 keeps this time out of the pattern in days_listed, which wants T10:00:00Z;
    // otherwise a page showing it could add a day to the list.
    r.entered_at = "1991-06-25T12:00:00Z";
    log += r.Encode();
  }
  // The log is plain records end to end, put in place before the server starts.
  zol::testing::WriteFileBytes(root / ("C/" + std::string(kReturnsFile)), log);
  ServerProcess server({"--listen", "127.0.0.1:0", "--today", "25JUN91", root / "C"});
  ASSERT_GT(server.port(), 0) << server.err();
  httplib::Client client("127.0.0.1", server.port());
  client.set_read_timeout(10, 0);

  // The days of the returns a page lists, in its order.
  auto days_listed = [](const std::string& body) {
    // Collects the two-digit days in page order. It relies on a page showing each received time
    // once; a repeat would appear as a second return.
    std::vector<std::string> days;
    std::regex received("1991-06-(2[0-9])T10:00:00Z");
    for (std::sregex_iterator i(body.begin(), body.end(), received), e; i != e; ++i) {
      days.push_back((*i)[1]);
    }
    return days;
  };
  // Five returns at two a page make three pages, starting at rows 1, 3 and 5. Filters apply before
  // the paging: ann has 24, 22 and 20, so her second page holds the 20 alone. Links are sought as
  // raw HTML, hence &amp;, and name person before state even where the request had them the other
  // way round.
  struct Case {
    std::string path;
    std::vector<std::string> days;
    std::string rows;
    std::vector<std::string> links;  // each with the rel it must carry
  } cases[] = {
      {"/returns", {"24", "23", "22", "21", "20"}, "Rows 1 to 5 of 5.", {}},
      {"/returns?per_page=2",
       {"24", "23"},
       "Rows 1 to 2 of 5.",
       {"href=\"/returns?page=2&amp;per_page=2\" rel=\"next\""}},
      {"/returns?per_page=2&page=2",
       {"22", "21"},
       "Rows 3 to 4 of 5.",
       {"href=\"/returns?page=1&amp;per_page=2\" rel=\"prev\"",
        "href=\"/returns?page=3&amp;per_page=2\" rel=\"next\""}},
      {"/returns?per_page=2&page=3",
       {"20"},
       "Rows 5 to 5 of 5.",
       {"href=\"/returns?page=2&amp;per_page=2\" rel=\"prev\""}},
      {"/returns?person=ann&per_page=2&page=2",
       {"20"},
       "Rows 3 to 3 of 3.",
       {"href=\"/returns?person=ann&amp;page=1&amp;per_page=2\" rel=\"prev\""}},
      {"/returns?state=entered&person=bob&per_page=1",
       {"23"},
       "Rows 1 to 1 of 2.",
       {"href=\"/returns?person=bob&amp;state=entered&amp;page=2&amp;per_page=1\" "
        "rel=\"next\""}},
  };
  for (const Case& c : cases) {
    auto reply = client.Get(c.path);
    ASSERT_TRUE(reply) << c.path;
    ASSERT_EQ(reply->status, 200) << c.path << "\n" << reply->body;
    EXPECT_EQ(days_listed(reply->body), c.days) << c.path;
    EXPECT_NE(reply->body.find(c.rows), std::string::npos) << c.path << "\n" << reply->body;
    for (const std::string& link : c.links) {
      EXPECT_NE(reply->body.find(link), std::string::npos) << c.path << ": " << link;
    }
    // Works because a case lists its next link last. It also catches a next link on a last page,
    // which the loop over the expected links would miss.
    bool last_page = c.links.empty() || c.links.back().find("rel=\"next\"") == std::string::npos;
    EXPECT_EQ(reply->body.find("rel=\"next\"") == std::string::npos, last_page) << c.path;
  }
  // A well-formed page number past the end is 404, since five rows at two a page fill only three
  // pages. A value out of range or not a number is 400.
  const std::pair<const char*, int> refused[] = {
      {"/returns?per_page=2&page=4", 404},
      {"/returns?page=0", 400},
      {"/returns?per_page=1001", 400},
      {"/returns?per_page=x", 400},
  };
  for (const auto& [path, status] : refused) {
    auto reply = client.Get(path);
    ASSERT_TRUE(reply) << path;
    EXPECT_EQ(reply->status, status) << path << "\n" << reply->body;
  }
  // The JSON gives every return, whatever the page asked for.
  auto all = client.Get("/api/returns?per_page=2&page=2");
  ASSERT_TRUE(all);
  // Oldest first, the order of the log and the reverse of the page.
  EXPECT_EQ(days_listed(all->body), (std::vector<std::string>{"20", "21", "22", "23", "24"}));
}

}  // namespace
}  // namespace testing
}  // namespace web
}  // namespace zol
