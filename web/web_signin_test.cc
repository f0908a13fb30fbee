// People signing in and out of the running program, their accounts made by
// zolweb --add-user, and the token and users files it refuses, each with
// the line that names the fix.
#include <gtest/gtest.h>
#include <httplib.h>
#include <sys/stat.h>

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "base/records.h"
#include "tests/process.h"
#include "web/signin/accounts.h"
#include "web/test_server.h"

namespace zol {
namespace web {
namespace testing {
namespace {

using zol::testing::ReadFileBytes;
using zol::testing::TempDir;
using zol::testing::WriteFileBytes;

// The content type of an HTML form's post, which tells the server to read the body as name=value
// pairs.
const char* const kForm = "application/x-www-form-urlencoded";

// Writes the equipment file alone. The view must start and answer its pages with the parts,
// history and trade files absent.
void WriteSmallFolder(const std::string& folder) {
  std::filesystem::create_directories(folder);
  EquipmentRecord e;
  e.record_marker = "PM$";
  e.equipment_id = "EQ001";
  e.equipment_description = "PRESS";
  WriteFileBytes(folder + "/PM$EQUIP.DAT", e.Encode());
}

// Runs the program to its end and returns its status and output. It suits the account options,
// which finish by themselves; a run that serves pages needs ServerProcess. The secret goes in
// through the input, not among the arguments, where other users of the machine could read it in
// the process list.
zol::testing::RunResult RunZolweb(const std::vector<std::string>& args, const std::string& input) {
  zol::testing::Command command({zol::testing::ProgramPath("zolweb")});
  command.argv.insert(command.argv.end(), args.begin(), args.end());
  command.input = input;
  return zol::testing::RunCommand(command);
}

// The name=value of a Set-Cookie header.
std::string CookieOf(const httplib::Result& result) {
  // Without a Set-Cookie header this is an empty string, and so is the result. The result is used
  // without a check, so callers first assert that a reply came.
  std::string header = result->get_header_value("Set-Cookie");
  return header.substr(0, header.find(';'));
}

TEST(WebAccountsTest, AddUserWritesAHashOfTheSecretInAFileOfItsOwnerAlone) {
  TempDir root;
  const std::string users = root / "users";
  auto added = RunZolweb({"--add-user", "ANNA", "--role", "close", "--users", users}, "4711\n");
  EXPECT_EQ(added.status, 0) << added.err;
  EXPECT_EQ(added.out, "zolweb: ANNA (close) is in " + users + "\n");
  struct stat seen;
  ASSERT_EQ(::stat(users.c_str(), &seen), 0);
  // The mask drops the file type and keeps the permission bits: read and write for the owner,
  // nothing for the group and others.
  EXPECT_EQ(seen.st_mode & 0777, 0600u);
  std::string text = ReadFileBytes(users);
  // The line holds the name, the role, the method, the iteration count and two hex fields of 16
  // and 32 bytes. The dollar signs between them are escaped because a bare one means the end of
  // the text. The leading line end in the pattern requires something before the first account.
  EXPECT_TRUE(std::regex_search(
      text, std::regex("\nANNA close pbkdf2-sha256\\$600000\\$[0-9a-f]{32}\\$[0-9a-f]{64}\n$")))
      << text;
  // The secret must not stand in the file in plain form.
  EXPECT_EQ(text.find("4711"), std::string::npos);
  Accounts accounts;
  std::string why;
  ASSERT_TRUE(accounts.Load(users, false, &why)) << why;
  // The role starts as kView, so the kClose expected below can come from Verify alone.
  Role role = Role::kView;
  EXPECT_TRUE(accounts.Verify("ANNA", "4711", &role));
  EXPECT_EQ(role, Role::kClose);

  // A secret may hold a space: the input line is taken whole up to its end.
  EXPECT_EQ(
      RunZolweb({"--add-user", "BEN", "--role", "view", "--users", users}, "pass word\n").status,
      0);
  // Adding a name that is already there replaces its secret and its role. That is why the count
  // below is 2 after three runs of --add-user.
  auto replaced = RunZolweb({"--add-user", "ANNA", "--role", "view", "--users", users}, "0815\n");
  EXPECT_EQ(replaced.status, 0) << replaced.err;
  // The object still holds the first state of the file, so it has to be loaded again to see what
  // the other process wrote.
  ASSERT_TRUE(accounts.Load(users, false, &why)) << why;
  EXPECT_EQ(accounts.size(), 2u);
  EXPECT_TRUE(accounts.Verify("ANNA", "0815", &role));
  EXPECT_EQ(role, Role::kView);
  auto removed = RunZolweb({"--remove-user", "BEN", "--users", users}, "");
  EXPECT_EQ(removed.status, 0) << removed.err;
  ASSERT_TRUE(accounts.Load(users, false, &why));
  // Find gives a null pointer for a name that is not in the file, so its result needs a check
  // before use.
  EXPECT_EQ(accounts.Find("BEN"), nullptr);

  struct Refused {
    std::vector<std::string> args;
    std::string input;
    int status;
    std::string err;
  };
  // Status 64 stands for a command line that is wrong in itself: no role, an unknown role, a name
  // with a space, no users file. Status 2 stands for a proper command that could not be carried
  // out, such as the secret 123, one character below the minimum of 4, an empty input or a name
  // that is not there.
  const std::vector<Refused> refused = {
      {{"--add-user", "ANNA", "--users", users}, "4711\n", 64, "--role close or --role view"},
      {{"--add-user", "ANNA", "--role", "boss", "--users", users}, "4711\n", 64, "--role close"},
      {{"--add-user", "AN NA", "--role", "view", "--users", users}, "4711\n", 64, "a name has"},
      {{"--add-user", "ANNA", "--role", "view"}, "4711\n", 64, "need --users FILE"},
      {{"--add-user", "ANNA", "--role", "view", "--users", users}, "123\n", 2, "4 to 128"},
      {{"--add-user", "ANNA", "--role", "view", "--users", users}, "", 2, "no secret"},
      {{"--remove-user", "CARL", "--users", users}, "", 2, "there is no CARL in " + users},
  };
  for (const Refused& r : refused) {
    auto run = RunZolweb(r.args, r.input);
    // The second argument is the person's name in each of these rows, so a failure says which case
    // it was.
    EXPECT_EQ(run.status, r.status) << r.args[1] << " " << run.err;
    EXPECT_NE(run.err.find(r.err), std::string::npos) << run.err;
  }
  ::chmod(users.c_str(), 0644);
  auto open = RunZolweb({"--add-user", "CARL", "--role", "view", "--users", users}, "4711\n");
  // Mode 0644 lets others read the hashes. The command refuses the file and names the chmod that
  // would put it right; it does not change the mode itself.
  EXPECT_EQ(open.status, 2);
  EXPECT_EQ(open.err, "zolweb: the users file " + users +
                          " can be read or written by others: chmod 600 " + users + "\n");
}

TEST(WebAccountsTest, SecretFilesThatAreNotWhatTheyClaimAreRefusedAtStart) {
  TempDir root;
  WriteSmallFolder(root / "C");
  const std::string dir = root.path();
  // Writes a file and then sets its mode with chmod, which the process's umask does not alter, so
  // the mode is exactly the one given. It returns the full path for the table below.
  auto make = [&](const std::string& name, const std::string& text, mode_t mode) {
    WriteFileBytes(dir + "/" + name, text);
    ::chmod((dir + "/" + name).c_str(), mode);
    return dir + "/" + name;
  };
  // Forty characters are more than the 32 required. Files with this content are therefore refused
  // for their mode or their kind, not for the secret in them.
  const std::string good = std::string(40, 'k') + "\n";
  std::string open = make("open", good, 0644);
  // Mode 0620 lets the group write but not read. Whoever can write the file can put a secret of
  // their own there, so this is refused too.
  std::string group = make("group", good, 0620);
  std::string empty = make("empty", "", 0600);
  std::string small = make("small", "kkkk\n", 0600);
  // 5000 bytes are over the limit of 4096.
  std::string large = make("large", std::string(5000, 'k'), 0600);
  std::string fifo = dir + "/fifo";
  // Opening a FIFO for reading normally blocks until something opens it for writing. The server
  // must recognise it and end without waiting for that.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  std::string link = dir + "/link";
  // The target would be accepted under its own name: its content is good and its mode is 0600.
  // What is refused is the link.
  ASSERT_EQ(::symlink(make("target", good, 0600).c_str(), link.c_str()), 0);
  struct Case {
    std::string option, path, err;
  };
  // The two options share these rules but word them differently, and an empty file fails for a
  // different reason in each. /dev/zero gives bytes without end, so it has to be refused by its
  // kind and not by reading until it stops.
  const std::vector<Case> cases = {
      {"--token-file", open, "can be read or written by others: chmod 600 " + open},
      {"--token-file", group, "can be read or written by others: chmod 600 " + group},
      {"--token-file", empty, "is empty: it needs a secret of at least 32 characters"},
      {"--token-file", small, "is too short: it needs at least 32 characters"},
      {"--token-file", large, "is larger than 4 KiB"},
      {"--token-file", fifo, "is not a regular file"},
      {"--token-file", "/dev/zero", "is not a regular file"},
      {"--token-file", link, "is a link: name the file itself"},
      {"--users", open, "the users file " + open + " can be read or written by others: chmod 600"},
      {"--users", fifo, "the users file " + fifo + " is not a regular file"},
      {"--users", empty, "holds no account: add one with zolweb --add-user"},
  };
  for (const Case& c : cases) {
    // The folder and the address are valid, so the secret file is the one reason left for not
    // starting.
    ServerProcess server({"--listen", "127.0.0.1:0", c.option, c.path, root / "C"});
    EXPECT_EQ(server.WaitForExit(), 2) << c.path;
    EXPECT_NE(server.err().find(c.err), std::string::npos) << c.path << ": " << server.err();
    EXPECT_EQ(server.out(), "") << c.path;
  }
}

// Unlike the security tests, these start a server for each test. They sign people in, rewrite the
// users file and use up a name's wrong attempts, and none of that may reach the next test.
class WebSignInTest : public ::testing::Test {
 protected:
  void SetUp() override {
    WriteSmallFolder(root_ / "C");
    // Hashes of fewer iterations than --add-user's, for the test's time:
    // the file's count is the one checked.
    Accounts accounts;
    accounts.Put({"ANNA", Role::kClose, HashSecret("4711", 1000)});
    accounts.Put({"BEN", Role::kView, HashSecret("0815", 1000)});
    std::string why;
    // The file has to be complete before the server starts, since a users file without an account
    // is refused.
    ASSERT_TRUE(accounts.Save(root_ / "users", &why)) << why;
    server_.reset(
        new ServerProcess({"--listen", "127.0.0.1:0", "--users", root_ / "users", root_ / "C"}));
    // When an assertion in SetUp fails, gtest skips the test body, so the tests can use client_
    // without checking it.
    ASSERT_GT(server_->port(), 0) << server_->err();
    client_.reset(new httplib::Client("127.0.0.1", server_->port()));
  }
  // The name and the secret go into the body as they are, so they must not hold characters that a
  // form would encode, such as & or %. The result is empty when no reply came, which callers
  // assert before they look at the status.
  httplib::Result SignIn(const std::string& name, const std::string& secret) {
    return client_->Post("/login", "name=" + name + "&secret=" + secret, kForm);
  }
  // Members are destroyed in reverse order: the client first, then the server, and the folder
  // last. The folder must stay declared above the server that reads it.
  TempDir root_;
  std::unique_ptr<ServerProcess> server_;
  std::unique_ptr<httplib::Client> client_;
};

TEST_F(WebSignInTest, ASessionStartsWithTheRightSecretAndEndsAtSignOut) {
  auto bare = client_->Get("/");
  ASSERT_TRUE(bare);
  EXPECT_EQ(bare->status, 401);
  auto form = client_->Get("/login");
  ASSERT_TRUE(form);
  EXPECT_EQ(form->status, 200);
  EXPECT_NE(form->body.find("<form method=\"post\" action=\"/login\" id=\"sign-in\">"),
            std::string::npos);
  EXPECT_NE(form->body.find("name=\"secret\""), std::string::npos);

  auto wrong = SignIn("ANNA", "4712");
  ASSERT_TRUE(wrong);
  EXPECT_EQ(wrong->status, 401);
  EXPECT_FALSE(wrong->has_header("Set-Cookie"));
  EXPECT_NE(wrong->body.find("That name and secret do not match."), std::string::npos);
  // CARL has no account, but the secret is ANNA's. It must not work for another name.
  auto nobody = SignIn("CARL", "4711");
  ASSERT_TRUE(nobody);
  EXPECT_EQ(nobody->status, 401);
  // The page repeats the name that was typed, so the two bodies cannot be equal as a whole. They
  // are compared up to the place where ANNA stands in the first; the text from there on is taken
  // from the second page itself and is not compared.
  EXPECT_EQ(nobody->body, wrong->body.substr(0, wrong->body.find("ANNA")) +
                              nobody->body.substr(wrong->body.find("ANNA")))
      << "an unknown name is told as a wrong secret";

  auto right = SignIn("ANNA", "4711");
  ASSERT_TRUE(right);
  EXPECT_EQ(right->status, 303);
  std::string header = right->get_header_value("Set-Cookie");
  for (const char* flag : {"; Path=/", "; HttpOnly", "; SameSite=Strict"}) {
    EXPECT_NE(header.find(flag), std::string::npos) << header;
  }
  std::string cookie = CookieOf(right);
  // The value is 64 hex digits, which is 32 bytes, and holds neither the name nor the role.
  EXPECT_TRUE(std::regex_match(cookie, std::regex("zolweb=[0-9a-f]{64}"))) << cookie;
  // Every page's menu offers the way out, for a view and a close person
  // alike (the page is one for all).
  for (const char* path : {"/", "/equipment", "/due", "/work-orders"}) {
    auto page = client_->Get(path, {{"Cookie", cookie}});
    ASSERT_TRUE(page) << path;
    EXPECT_EQ(page->status, 200) << path;
    EXPECT_NE(page->body.find("<a href=\"/logout\">Sign out</a></nav>"), std::string::npos) << path;
  }

  auto out_form = client_->Get("/logout", {{"Cookie", cookie}});
  ASSERT_TRUE(out_form);
  EXPECT_NE(out_form->body.find("Signed in as ANNA (role close)."), std::string::npos);
  // The match refers to the characters of out_form->body and does not copy them, so out_form must
  // live until token is last used in the sign-out below.
  std::smatch token;
  ASSERT_TRUE(std::regex_search(out_form->body, token,
                                std::regex("name=\"form_token\" value=\"([0-9a-f]{64})\"")));
  // Without the form's token (a form of another site) nothing ends.
  auto forged = client_->Post("/logout", {{"Cookie", cookie}}, "", kForm);
  ASSERT_TRUE(forged);
  // The session cookie alone is not enough to sign out. The post must also carry the value from
  // the form, which another site's page cannot read.
  EXPECT_EQ(forged->status, 403);
  // The session must have survived the refused post.
  EXPECT_EQ(client_->Get("/", {{"Cookie", cookie}})->status, 200);
  auto out = client_->Post("/logout", {{"Cookie", cookie}}, "form_token=" + token[1].str(), kForm);
  ASSERT_TRUE(out);
  EXPECT_EQ(out->status, 303);
  // Max-Age=0 tells the browser to drop the cookie at once.
  EXPECT_NE(out->get_header_value("Set-Cookie").find("Max-Age=0"), std::string::npos);
  // The old cookie is sent again on purpose. Its refusal shows that the session ended in the
  // server and not just in the browser.
  EXPECT_EQ(client_->Get("/", {{"Cookie", cookie}})->status, 401);
}

// A phone that scanned a label is a browser without a session: it is sent
// to sign in and, signed in, back to the page the label named; a client
// that is no browser is told 401, in words that name no token.
TEST_F(WebSignInTest, ABrowserIsSentToSignInAndBroughtBackToItsPage) {
  // What marks a browser here is an Accept header that names text/html.
  const httplib::Headers browser = {{"Accept", "text/html,application/xhtml+xml"}};
  std::string scanned = RawRequest(server_->port(),
                                   "GET /equipment?x=1 HTTP/1.1\r\nHost: 127.0.0.1\r\n"
                                   "Accept: text/html\r\nConnection: close\r\n\r\n");
  // The first 12 characters are the HTTP version, a space and the status.
  EXPECT_EQ(scanned.compare(0, 12, "HTTP/1.1 303"), 0) << scanned;
  // The page's address is encoded whole. Its "?" and "=" become %3F and %3D, so they stay inside
  // the value of next and are not taken as part of the sign-in's own query.
  EXPECT_NE(scanned.find("\r\nLocation: /login?next=%2Fequipment%3Fx%3D1\r\n"), std::string::npos)
      << scanned;
  auto form = client_->Get("/login?next=%2Fequipment%3Fx%3D1", browser);
  ASSERT_TRUE(form);
  EXPECT_NE(form->body.find("<input type=\"hidden\" name=\"next\" value=\"/equipment?x=1\">"),
            std::string::npos)
      << form->body;
  auto signed_in =
      client_->Post("/login", "name=ANNA&secret=4711&next=%2Fequipment%3Fx%3D1", kForm);
  ASSERT_TRUE(signed_in);
  EXPECT_EQ(signed_in->status, 303);
  EXPECT_EQ(signed_in->get_header_value("Location"), "/equipment?x=1");
  // Never to another site, nor back to the sign-in itself.
  for (const char* next : {"%2F%2Fexample.org%2F", "https%3A%2F%2Fexample.org%2F",
                           "%2F%5Cexample.org", "%2Flogin", "%2Fa%0D%0ASet-Cookie%3A%20x"}) {
    // Decoded, these are a path with two leading slashes, a full address, a slash and backslash
    // that browsers treat like two slashes, the sign-in page, and a path with a line break that
    // would add a header to the reply. The name and secret are right in each, so the sign-in goes
    // through and leads to the start page.
    auto elsewhere =
        client_->Post("/login", std::string("name=BEN&secret=0815&next=") + next, kForm);
    ASSERT_TRUE(elsewhere) << next;
    EXPECT_EQ(elsewhere->get_header_value("Location"), "/") << next;
  }
  // The same page is asked for without the browser's Accept header, so the answer is a 401 with a
  // line of text and no redirect.
  auto tool = client_->Get("/equipment");
  ASSERT_TRUE(tool);
  EXPECT_EQ(tool->status, 401);
  EXPECT_EQ(tool->body, "this view needs a sign-in: sign in at /login\n");
}

// --add-user and --remove-user while the view runs: the users file is read
// again, so a new person signs in at once and a removed one's session ends.
TEST_F(WebSignInTest, ThePeopleOfTheUsersFileAsItNowIs) {
  auto anna = SignIn("ANNA", "4711");
  ASSERT_TRUE(anna);
  std::string cookie = CookieOf(anna);
  // Shows that the session works before the account is removed, so that the 401 later has one
  // cause.
  ASSERT_EQ(client_->Get("/", {{"Cookie", cookie}})->status, 200);
  auto eve = SignIn("EVE", "2468");
  ASSERT_TRUE(eve);
  EXPECT_EQ(eve->status, 401) << "not in the file yet";

  Accounts accounts;
  std::string why;
  // Save writes the accounts that the object holds, so the file is loaded first. Starting from an
  // empty object would drop BEN along with ANNA.
  ASSERT_TRUE(accounts.Load(root_ / "users", false, &why)) << why;
  accounts.Put({"EVE", Role::kClose, HashSecret("2468", 1000)});
  ASSERT_TRUE(accounts.Remove("ANNA"));
  // The running server shares nothing with this object. It can learn of the change through the
  // file alone.
  ASSERT_TRUE(accounts.Save(root_ / "users", &why)) << why;

  eve = SignIn("EVE", "2468");
  ASSERT_TRUE(eve);
  EXPECT_EQ(eve->status, 303) << "added while the view runs";
  EXPECT_EQ(client_->Get("/", {{"Cookie", CookieOf(eve)}})->status, 200);
  // The cookie is the one that worked above. Removing the account ends a session already begun,
  // and does not merely prevent the next one.
  EXPECT_EQ(client_->Get("/", {{"Cookie", cookie}})->status, 401) << "removed: the session ends";
  auto again = SignIn("ANNA", "4711");
  ASSERT_TRUE(again);
  EXPECT_EQ(again->status, 401);
}

TEST_F(WebSignInTest, FiveWrongSecretsMakeTheNameWait) {
  // The server is new for this test, so BEN's count starts at zero. Four wrong secrets are
  // answered as usual, with no word of a wait.
  for (int i = 1; i <= 4; ++i) {
    auto wrong = SignIn("BEN", "9999");
    ASSERT_TRUE(wrong);
    EXPECT_EQ(wrong->status, 401) << i;
    EXPECT_EQ(wrong->body.find("must wait"), std::string::npos) << i;
  }
  auto fifth = SignIn("BEN", "9999");
  ASSERT_TRUE(fifth);
  // The fifth is still judged as a wrong secret and gets 401, but its page announces the wait. The
  // 429 begins with the attempt after it.
  EXPECT_EQ(fifth->status, 401);
  EXPECT_NE(fifth->body.find("Five wrong secrets for BEN within 15 minutes: this name must wait "
                             "15 minutes before it signs in again."),
            std::string::npos)
      << fifth->body;
  // Now even the right secret waits; another name does not.
  auto right = SignIn("BEN", "0815");
  ASSERT_TRUE(right);
  EXPECT_EQ(right->status, 429);
  EXPECT_FALSE(right->has_header("Set-Cookie"));
  // The page gives both the full length of the wait and what is left of it. Right after the fifth
  // attempt, both are 15 minutes.
  EXPECT_NE(right->body.find("this name must wait 15 minutes before it signs in again (15 "
                             "minutes left)."),
            std::string::npos)
      << right->body;
  // ANNA signs in from the same address and over the same client, so the wait belongs to the name
  // and not to the machine.
  auto anna = SignIn("ANNA", "4711");
  ASSERT_TRUE(anna);
  EXPECT_EQ(anna->status, 303);
}

TEST_F(WebSignInTest, APostIsTakenOnlyFromThisSiteAndWithinItsSize) {
  // A form of another site: its browser names its origin.
  auto other = client_->Post("/login", {{"Origin", "http://attacker.example"}},
                             "name=ANNA&secret=4711", kForm);
  ASSERT_TRUE(other);
  // The name and secret are right, so the foreign origin is the reason for the refusal. SignIn
  // sends no Origin header and is accepted, which means that a missing one does not count as
  // foreign.
  EXPECT_EQ(other->status, 403);
  EXPECT_FALSE(other->has_header("Set-Cookie"));
  // The origin includes the port, which differs from run to run and so has to be put together
  // here.
  auto own =
      client_->Post("/login", {{"Origin", "http://127.0.0.1:" + std::to_string(server_->port())}},
                    "name=ANNA&secret=4711", kForm);
  ASSERT_TRUE(own);
  EXPECT_EQ(own->status, 303);
  // A body over 8 KiB is refused before it is read.
  std::string reply =
      RawRequest(server_->port(),
                 "POST /login HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: 8193\r\n"
                 "Content-Type: application/x-www-form-urlencoded\r\n\r\n" +
                     std::string(8193, 'a'));
  // The limit is 8192 bytes, so 8193 is the smallest size refused. Content-Length announces it in
  // the headers, ahead of the body.
  EXPECT_EQ(StatusOf(reply), 413);
  // The token's way of signing in is not there without a token file.
  auto token = client_->Post("/login", "token=" + std::string(40, 'k'), kForm);
  ASSERT_TRUE(token);
  // Forty characters would be long enough for a token, but this server was started with --users
  // alone. The post is refused like a failed sign-in and sets no cookie.
  EXPECT_EQ(token->status, 401);
  EXPECT_FALSE(token->has_header("Set-Cookie"));
}

}  // namespace
}  // namespace testing
}  // namespace web
}  // namespace zol
