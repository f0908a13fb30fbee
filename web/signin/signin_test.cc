// The sign-in's parts on their own: sessions and their idle end, the wait
// after wrong secrets, the hashes and the users file, the secret files'
// rules and the check of a form that writes. The clocks are the tests' own.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "tests/testing.h"
#include "web/access.h"
#include "web/signin/accounts.h"
#include "web/signin/lockout.h"
#include "web/signin/secret_file.h"
#include "web/signin/sessions.h"
#include "web/signin/sign_in.h"

namespace zol {
namespace web {
namespace {

using zol::testing::TempDir;
using zol::testing::WriteFileBytes;
using namespace std::chrono_literals;

// A clock that moves only when told.
struct TestClock {
  std::chrono::steady_clock::time_point now{};
  std::function<std::chrono::steady_clock::time_point()> Get() {
    // The function keeps a pointer to this clock, so the clock must outlive the object that reads
    // it: the tests declare it first.
    return [this] { return now; };
  }
};

TEST(SessionsTest, ASessionEndsAfter12HoursWithoutUseAndAtSignOut) {
  TestClock clock;
  Sessions sessions(clock.Get());
  std::string anna = sessions.Open("ANNA", Role::kClose);
  std::string ben = sessions.Open("BEN", Role::kView);
  EXPECT_EQ(anna.size(), 64u);  // 32 random bytes
  EXPECT_NE(anna, ben);
  auto seen = sessions.Use(anna);
  ASSERT_TRUE(seen);
  EXPECT_EQ(seen->name, "ANNA");
  EXPECT_EQ(seen->role, Role::kClose);
  EXPECT_EQ(seen->form_token.size(), 64u);
  // Looking at BEN counts as a use: his idle time runs from here, at hour 0.
  EXPECT_NE(seen->form_token, sessions.Use(ben)->form_token);
  // Used every 11 hours, a session lasts; 12 hours without use end it.
  for (int i = 0; i < 3; ++i) {
    // Each gap of 11 hours is under kIdle, so ANNA's one session still holds at hour 33.
    clock.now += 11h;
    EXPECT_TRUE(sessions.Use(anna)) << i;
  }
  // Exactly 12 hours already end a session, as Use compares with >=. BEN, unused since hour 0, is
  // 45 hours idle.
  clock.now += 12h;
  EXPECT_FALSE(sessions.Use(anna));
  EXPECT_FALSE(sessions.Use(ben));
  std::string again = sessions.Open("ANNA", Role::kClose);
  sessions.End(again);
  EXPECT_FALSE(sessions.Use(again));
  EXPECT_FALSE(sessions.Use(""));
  EXPECT_FALSE(sessions.Use("not a session"));
}

TEST(SessionsTest, TheMostSessionsAreKeptAndTheOldestGoes) {
  TestClock clock;
  Sessions sessions(clock.Get());
  std::string first = sessions.Open("FIRST", Role::kView);
  clock.now += 1s;
  std::string second = sessions.Open("SECOND", Role::kView);
  clock.now += 1s;
  // Starts at 2 because two sessions are open: 9998 more fill the map to kMost without pushing one
  // out.
  for (size_t i = 2; i < Sessions::kMost; ++i) sessions.Open("X", Role::kView);
  clock.now += 1s;
  // The first moves from second 0 to second 3, the second stays at 1 and the rest are at 2, so
  // LAST takes the second's place.
  sessions.Use(first);  // now the second is the one unused longest
  sessions.Open("LAST", Role::kView);
  EXPECT_EQ(sessions.size(), Sessions::kMost);
  EXPECT_TRUE(sessions.Use(first));
  EXPECT_FALSE(sessions.Use(second));
}

TEST(LockoutTest, FiveWrongSecretsWithin15MinutesMakeTheNameWait15Minutes) {
  TestClock clock;
  Lockout lockout(clock.Get());
  Lockout::Clock::duration left{};
  // Four wrong, then a wait of 15 minutes: the window forgets them.
  for (int i = 0; i < 4; ++i) EXPECT_FALSE(lockout.Failed("ANNA")) << i;
  // At exactly 15 minutes the four are outside the window, so the next failure is the first of a
  // new count.
  clock.now += 15min;
  EXPECT_FALSE(lockout.Failed("ANNA"));
  EXPECT_FALSE(lockout.Waiting("ANNA", &left));
  // Five within 15 minutes (the fifth at 14:59): the name waits.
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(lockout.Failed("ANNA")) << i;
  // With the failure before them these make four at minute 15; the fifth comes 14:59 later, while
  // all four still count.
  clock.now += 14min + 59s;
  EXPECT_TRUE(lockout.Failed("ANNA"));
  EXPECT_TRUE(lockout.Waiting("ANNA", &left));
  EXPECT_EQ(left, Lockout::Clock::duration(15min));
  EXPECT_FALSE(lockout.Waiting("BEN", &left)) << "another name signs in as ever";
  clock.now += 14min;
  EXPECT_TRUE(lockout.Waiting("ANNA", &left));
  EXPECT_EQ(left, Lockout::Clock::duration(1min));
  // The wait is over at wait_until itself, as Waiting compares with >=.
  clock.now += 1min;
  EXPECT_FALSE(lockout.Waiting("ANNA", &left));
  // The right secret forgets the wrong ones.
  for (int i = 0; i < 4; ++i) lockout.Failed("BEN");
  // Had the four stayed, the next failure would be the fifth and return true.
  lockout.Succeeded("BEN");
  EXPECT_FALSE(lockout.Failed("BEN"));
}

TEST(LockoutTest, AFloodOfNamesForgetsNoNameThatWaits) {
  TestClock clock;
  Lockout lockout(clock.Get());
  for (int i = 0; i < 5; ++i) lockout.Failed("ANNA");
  // ANNA's wait ended at minute 15 and her list was cleared, so at minute 16 she may be forgotten.
  clock.now += 16min;
  for (int i = 0; i < 5; ++i) lockout.Failed("BEN");  // BEN waits now
  // ANNA and BEN take two places, so N0 to N9997 fill the map. N9998 makes Forget drop ANNA and
  // takes her place; from N9999 on nothing is stale, and the new names are not recorded while BEN
  // stays.
  for (size_t i = 0; i < Lockout::kMostNames + 10; ++i) lockout.Failed("N" + std::to_string(i));
  Lockout::Clock::duration left{};
  EXPECT_TRUE(lockout.Waiting("BEN", &left));
}

TEST(AccountsTest, TheHashIsSaltedAndTheSecretIsNeverStored) {
  // 1000 iterations keep the test quick; the count is written into the hash, so SecretMatches
  // needs no other argument.
  std::string one = HashSecret("1234", 1000);
  std::string two = HashSecret("1234", 1000);
  EXPECT_NE(one, two) << "a salt of its own each";
  EXPECT_EQ(one.compare(0, 19, "pbkdf2-sha256$1000$"), 0) << one;
  EXPECT_EQ(one.find("1234", 19), std::string::npos);
  EXPECT_TRUE(SecretMatches("1234", one));
  EXPECT_TRUE(SecretMatches("1234", two));
  EXPECT_FALSE(SecretMatches("1235", one));
  EXPECT_FALSE(SecretMatches("", one));
  // Right in form, but a salt and hash of one byte each must not match.
  EXPECT_FALSE(SecretMatches("1234", "pbkdf2-sha256$1000$00$00"));
  EXPECT_FALSE(SecretMatches("1234", "plain 1234"));
  // Without a count HashSecret uses kHashIterations; 21 is the length of the prefix: 13 + 1 + 6 +
  // 1.
  EXPECT_EQ(HashSecret("x").compare(0, 21, "pbkdf2-sha256$600000$"), 0);
  // The published vector of PBKDF2-HMAC-SHA256: "password", salt "salt",
  // 4096 iterations, 32 bytes.
  const std::string known =
      "pbkdf2-sha256$4096$73616c74$"
      "c5e478d59288c841aa530db6845c4c8d962893a001ce4e11a4963873aa98134a";
  // A fixed hash notices a change that HashSecret and SecretMatches share: they would still agree
  // with each other, but no longer with hashes stored before.
  EXPECT_TRUE(SecretMatches("password", known));
  EXPECT_FALSE(SecretMatches("passwore", known));
}

TEST(AccountsTest, NamesAndSecrets) {
  // The last name has 20 characters, the most allowed; the list below has one of 21.
  for (const char* good : {"ANNA", "a.b-c_d", "X", "12345678901234567890"}) {
    EXPECT_TRUE(ValidAccountName(good)) << good;
  }
  for (const char* bad : {"", "an na", "a:b", "123456789012345678901", "<b>", "a\nb"}) {
    EXPECT_FALSE(ValidAccountName(bad)) << bad;
  }
  std::string why;
  EXPECT_TRUE(ValidSecret("1234", &why));
  EXPECT_FALSE(ValidSecret("123", &why));
  EXPECT_FALSE(ValidSecret(std::string(129, 'a'), &why));
  EXPECT_FALSE(ValidSecret("ab\ncd", &why));
}

TEST(AccountsTest, TheUsersFileKeepsItsRulesAndItsLines) {
  TempDir dir;
  const std::string path = dir / "users";
  Accounts accounts;
  std::string why;
  ASSERT_TRUE(accounts.Load(path, true, &why)) << why;  // none yet: the first add makes it
  accounts.Put({"ANNA", Role::kClose, HashSecret("1111", 1000)});
  accounts.Put({"BEN", Role::kView, HashSecret("2222", 1000)});
  // Put replaces by name, so two accounts are left, and below only the later secret and role hold
  // for ANNA.
  accounts.Put({"ANNA", Role::kView, HashSecret("3333", 1000)});  // replaced
  ASSERT_TRUE(accounts.Save(path, &why)) << why;
  struct stat seen;
  ASSERT_EQ(::stat(path.c_str(), &seen), 0);
  EXPECT_EQ(seen.st_mode & 0777, 0600u);
  Accounts read;
  ASSERT_TRUE(read.Load(path, false, &why)) << why;
  EXPECT_EQ(read.size(), 2u);
  // Starts as the other role, so that kView below shows Verify wrote it.
  Role role = Role::kClose;
  EXPECT_TRUE(read.Verify("ANNA", "3333", &role));
  EXPECT_EQ(role, Role::kView);
  EXPECT_FALSE(read.Verify("ANNA", "1111", &role));
  EXPECT_TRUE(read.Verify("BEN", "2222", &role));
  EXPECT_FALSE(read.Verify("CARL", "2222", &role));
  EXPECT_TRUE(read.Remove("BEN"));
  EXPECT_FALSE(read.Remove("BEN"));

  ::chmod(path.c_str(), 0640);
  EXPECT_FALSE(read.Load(path, false, &why));
  EXPECT_EQ(why, "the users file " + path + " can be read or written by others: chmod 600 " + path);
  for (const std::string& broken :
       {std::string("ANNA close\n"), "ANNA boss " + HashSecret("1", 1000) + "\n",
        std::string("ANNA close pbkdf2-sha256$10$00$00\n"),
        "AN NA close " + HashSecret("1", 1000) + "\n"}) {
    ::unlink(path.c_str());
    WriteFileBytes(path, broken);
    ::chmod(path.c_str(), 0600);
    // Each text breaks the line's form in its own way: no hash, an unknown role, a salt and hash
    // of one byte, a blank that splits the name.
    EXPECT_FALSE(read.Load(path, false, &why)) << broken;
    EXPECT_EQ(why, "line 1 of the users file " + path +
                       " is not NAME ROLE HASH: make it again with zolweb --add-user")
        << broken;
  }
}

TEST(SecretFileTest, OnlyARegularFileOfItsOwnerAlone) {
  TempDir dir;
  const std::string good = dir / "good", open = dir / "open", fifo = dir / "fifo",
                    link = dir / "link", large = dir / "large";
  WriteFileBytes(good, "secret");
  ::chmod(good.c_str(), 0600);
  WriteFileBytes(open, "secret");
  ::chmod(open.c_str(), 0604);
  // Nobody opens this pipe for writing, so an open that waited for a writer would hang the test.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // Points to the good file, so only the link itself can be the reason for the refusal.
  ASSERT_EQ(::symlink(good.c_str(), link.c_str()), 0);
  // One byte over the 4096 passed below; 4096 / 1024 gives the "4 KiB" of the message.
  WriteFileBytes(large, std::string(4097, 'a'));
  ::chmod(large.c_str(), 0600);
  struct Case {
    std::string path;
    std::string why;  // empty: read
  };
  // The type is tested before the mode, so a device or directory is called not regular whatever
  // its permissions are.
  const std::vector<Case> cases = {
      {good, ""},
      {open, "the token file " + open + " can be read or written by others: chmod 600 " + open},
      {fifo, "the token file " + fifo + " is not a regular file: name a file that holds it"},
      {"/dev/zero", "the token file /dev/zero is not a regular file: name a file that holds it"},
      {dir.path(),
       "the token file " + dir.path() + " is not a regular file: name a file that holds it"},
      {link, "the token file " + link + " is a link: name the file itself"},
      {large, "the token file " + large + " is larger than 4 KiB: it is not a token file"},
      {dir / "none", "cannot read the token file " + dir / "none"},
  };
  for (const Case& c : cases) {
    // Fresh for each case: a successful read leaves why untouched, so it must start empty to equal
    // the expected text.
    std::string bytes, why;
    bool read = ReadSecretFile(c.path, "token file", 4096, &bytes, &why);
    EXPECT_EQ(read, c.why.empty()) << c.path;
    EXPECT_EQ(why, c.why) << c.path;
    if (read) {
      EXPECT_EQ(bytes, "secret");
    }
  }
}

TEST(TokenFileTest, EmptyShortOrWithBlanksIsRefusedWithTheFix) {
  TempDir dir;
  const std::string path = dir / "token";
  const std::string fix =
      " (for example: head -c 32 /dev/urandom | base64 > " + path + "; chmod 600 " + path + ")";
  struct Case {
    std::string text;
    std::string why;
  };
  // The 31 characters and a line end show that the line end does not count. The text with a blank
  // is 33 long, so its length cannot be the reason. The last one shows that a carriage return and
  // line feed after the token are accepted.
  const std::vector<Case> cases = {
      {"",
       "the token file " + path + " is empty: it needs a secret of at least 32 characters" + fix},
      {"\n",
       "the token file " + path + " is empty: it needs a secret of at least 32 characters" + fix},
      {std::string(31, 'k') + "\n",
       "the token in " + path + " is too short: it needs at least 32 characters" + fix},
      {std::string(16, 'k') + " " + std::string(16, 'k'),
       "the token file " + path + " must hold one line of printable characters without blanks" +
           fix},
      {std::string(32, 'k') + "\r\n", ""},
  };
  for (const Case& c : cases) {
    ::unlink(path.c_str());
    WriteFileBytes(path, c.text);
    ::chmod(path.c_str(), 0600);
    std::string token, why;
    EXPECT_EQ(ReadTokenFile(path, &token, &why), c.why.empty()) << c.text;
    EXPECT_EQ(why, c.why);
    if (c.why.empty()) {
      EXPECT_EQ(token, std::string(32, 'k'));
    }
  }
}

TEST(CheckPostTest, AFormThatWritesNeedsItsSessionsTokenAndTheRole) {
  Access access("0123456789abcdef0123456789abcdef");
  std::string closer = access.sessions().Open("ANNA", Role::kClose);
  std::string viewer = access.sessions().Open("BEN", Role::kView);
  Visitor anna = access.Identify("", "zolweb=" + closer);
  Visitor ben = access.Identify("", "zolweb=" + viewer);
  Visitor by_token = access.Identify("Bearer 0123456789abcdef0123456789abcdef", "");
  ASSERT_TRUE(anna.signed_in);
  ASSERT_TRUE(by_token.allowed);
  EXPECT_FALSE(by_token.signed_in) << "a bearer has no session, hence no form";
  struct Case {
    const char* what;
    // A reference: the visitors above must outlive the cases.
    const Visitor& visitor;
    std::string body;
    Role needed;
    bool taken;
  };
  const std::string anna_token = "form_token=" + anna.who.form_token;
  // Each refused case has one thing wrong. BEN posts his own token, so only his role refuses him;
  // the visitor without a session sends ANNA's valid token and needs only kView, so only the
  // missing session does.
  const std::vector<Case> cases = {
      {"the right token and role", anna, "a=1&" + anna_token, Role::kClose, true},
      {"no token", anna, "a=1", Role::kClose, false},
      {"an empty token", anna, "form_token=", Role::kClose, false},
      {"another session's token", anna, "form_token=" + ben.who.form_token, Role::kClose, false},
      {"the session's cookie as the token", anna, "form_token=" + closer, Role::kClose, false},
      {"role view posting", ben, "form_token=" + ben.who.form_token, Role::kClose, false},
      {"role view signing out", ben, "form_token=" + ben.who.form_token, Role::kView, true},
      {"no session", by_token, anna_token, Role::kView, false},
  };
  for (const Case& c : cases) {
    http::Request request;
    request.method = "POST";
    request.body = c.body;
    http::Response response;
    EXPECT_EQ(CheckPost(request, c.visitor, c.needed, &response), c.taken) << c.what;
    if (!c.taken) {
      EXPECT_EQ(response.status, 403) << c.what;
    }
  }
}

}  // namespace
}  // namespace web
}  // namespace zol
