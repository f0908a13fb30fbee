// The small pieces of the web view, each against cases worked out by hand.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "web/access.h"
#include "web/calendar.h"
#include "web/html.h"
#include "web/json_text.h"
#include "web/options.h"
#include "web/plant.h"
#include "web/server.h"

namespace zol {
namespace web {
namespace {

// A day number is (year - 1900) * 1000 + day of the year: 91173 is day 173 of 1991, and with 151
// days gone by the end of May that is 22 June. The refused cases are day 366 of a common year, day
// 0, the years 1940 and 2041 just outside the range, a fraction and a negative number.
TEST(CalendarTest, DayNumbersAsCalendarDays) {
  struct Case {
    float day_number;
    bool valid;
    std::string iso;
  };
  const std::vector<Case> cases = {
      {91173, true, "1991-06-22"},  {92060, true, "1992-02-29"},
      {91060, true, "1991-03-01"},  {96366, true, "1996-12-31"},
      {100060, true, "2000-02-29"}, {140366, true, "2040-12-31"},
      {91366, false, ""},           {0, false, ""},
      {40001, false, ""},           {141001, false, ""},
      {91173.5f, false, ""},        {-91173, false, ""},
      {91000, false, ""},
  };
  for (const Case& c : cases) {
    CivilDate date;
    EXPECT_EQ(ToCivil(c.day_number, &date), c.valid) << c.day_number;
    // A refused number has no date to compare, so its empty iso text is never looked at.
    if (!c.valid) continue;
    EXPECT_EQ(IsoText(date), c.iso);
    // Both ways back must lose nothing: the date to its day number, and the date through a serial
    // day count.
    EXPECT_EQ(ToDayNumber(date), c.day_number);
    EXPECT_EQ(IsoText(FromSerial(ToSerial(date))), c.iso);
  }
  EXPECT_EQ(ToSerial({1970, 1, 1}), 0);
  EXPECT_EQ(ToSerial({1992, 1, 1}) - ToSerial({1991, 1, 1}), 365);
  // Weekdays count from Monday as 0, which makes Thursday 3 and Saturday 5.
  EXPECT_EQ(Weekday({1991, 8, 1}), 3);  // a Thursday
  EXPECT_EQ(Weekday({2000, 1, 1}), 5);  // a Saturday
}

TEST(CalendarTest, IsoTextsOfTheQueries) {
  CivilDate date;
  EXPECT_TRUE(ParseIso("1991-06-22", &date));
  EXPECT_EQ(date.day, 22);
  // With the third argument true a month alone is accepted and stands for its first day; the calls
  // without it need the full date.
  EXPECT_TRUE(ParseIso("1991-06", &date, true));
  EXPECT_EQ(date.day, 1);
  for (const char* bad : {"1991-6-22", "1991-06-31", "1940-12-31", "2041-01-01", "19910622",
                          "1991-06-2x", "", "1991-13-01"}) {
    EXPECT_FALSE(ParseIso(bad, &date)) << bad;
  }
  EXPECT_FALSE(ParseIso("1991-00", &date, true));
}

TEST(HtmlTest, EscapesAndDates) {
  EXPECT_EQ(Escape("<a href=\"x\">'&'</a>"),
            "&lt;a href=&quot;x&quot;&gt;&#39;&amp;&#39;&lt;/a&gt;");
  // The explicit length of 7 keeps the two NUL bytes in the string; the blanks and NULs at the end
  // are dropped, and the code page 437 byte comes out as two bytes of UTF-8.
  EXPECT_EQ(StoredText(std::string("AB\x81  \0\0", 7)), "AB\xC3\xBC");  // 0x81 is u umlaut
  EXPECT_EQ(PlainDate(91173), "22 JUN 1991");
  EXPECT_EQ(PlainDate(92001), "01 JAN 1992") << "the day in two digits, as the plant writes it";
  EXPECT_EQ(DateCell(92060), "<time datetime=\"1992-02-29\">29 FEB 1992</time>");
  EXPECT_EQ(DateCell(0), "");
  EXPECT_EQ(JsonForScript("{\"a\":\"</script><!--&\"}"),
            "{\"a\":\"\\u003c/script\\u003e\\u003c!--\\u0026\"}");
  EXPECT_EQ(UrlEncode("P&<1 /"), "P%26%3C1%20%2F");
  EXPECT_EQ(NumberText(30), "30");
  EXPECT_EQ(NumberText(12.5), "12.5");
}

TEST(ApiTest, SinglesWithTheFewestDigitsThatReadBack) {
  EXPECT_EQ(SingleText(30), "30");
  EXPECT_EQ(SingleText(0.1f), "0.1");
  EXPECT_EQ(SingleText(12.5f), "12.5");
  EXPECT_EQ(SingleText(0.75f), "0.75");
  // Seven digits, 0.3333333, would read back as a neighbouring float, so this value needs eight.
  EXPECT_EQ(SingleText(1.0f / 3), "0.33333334");
  EXPECT_EQ(SingleText(1e7f), "10000000");
  EXPECT_EQ(SingleText(-2.5f), "-2.5");
  // JSON has no way to write NaN, hence null.
  EXPECT_EQ(SingleText(std::nanf("")), "null");
}

TEST(ApiTest, JsonTextsAreEscapedAndNeverMarkup) {
  std::string out;
  // The length 17 counts bytes: 5 up to the control character, 9 for the tag, 1 for the ampersand
  // and 2 for the UTF-8 letter, which passes through unescaped.
  AppendJsonString(&out, std::string("a\"\\\n\x01</script>&\xC3\xBC", 17));
  EXPECT_EQ(out, "\"a\\\"\\\\\\u000a\\u0001\\u003c/script\\u003e\\u0026\xC3\xBC\"");
  std::string object;
  {
    // The inner block ends the life of row before object is compared, and the closing brace is
    // expected there without a call that asks for it.
    JsonObject row(&object);
    row.Whole("record", 7);
    row.Null("due");
    row.Single("cycle", 12.5f);
  }
  EXPECT_EQ(object, "{\"record\":7,\"due\":null,\"cycle\":12.5}");
}

TEST(OptionsTest, ListenAddresses) {
  struct Case {
    std::string text;
    bool ok;
    std::string host;
    int port;
  };
  // An IPv6 host needs brackets, which are stripped from the result, since its own colons would
  // blur where the port begins. Ports run from 0 to 65535, and neither host nor port may be left
  // out.
  const std::vector<Case> cases = {
      {"127.0.0.1:8437", true, "127.0.0.1", 8437},
      {"0.0.0.0:80", true, "0.0.0.0", 80},
      {"[::1]:0", true, "::1", 0},
      {"::1:80", false, "", 0},
      {"127.0.0.1:65536", false, "", 0},
      {"127.0.0.1:", false, "", 0},
      {"127.0.0.1:8x", false, "", 0},
      {":80", false, "", 0},
      {"127.0.0.1", false, "", 0},
      {"[]:80", false, "", 0},
  };
  for (const Case& c : cases) {
    std::string host;
    // No accepted case expects -1, so a port left unset shows up as a mismatch.
    int port = -1;
    EXPECT_EQ(ParseListen(c.text, &host, &port), c.ok) << c.text;
    if (!c.ok) continue;
    EXPECT_EQ(host, c.host);
    EXPECT_EQ(port, c.port);
  }
}

TEST(AccessTest, LoopbackAndTheSecret) {
  for (const char* host : {"127.0.0.1", "127.1.2.3", "::1", "localhost"}) {
    EXPECT_TRUE(IsLoopback(host)) << host;
  }
  for (const char* host : {"0.0.0.0", "192.168.1.5", "::", "128.0.0.1", "example.org", ""}) {
    EXPECT_FALSE(IsLoopback(host)) << host;
  }
  Access open;
  EXPECT_TRUE(open.Allows("", ""));
  Access closed("0123456789abcdef0123456789abcdef");
  EXPECT_FALSE(closed.Allows("", ""));
  EXPECT_TRUE(closed.Allows("Bearer 0123456789abcdef0123456789abcdef", ""));
  // The scheme name matches in any case, but the blank after it and the whole secret are required,
  // as the refusals below show.
  EXPECT_TRUE(closed.Allows("bearer 0123456789abcdef0123456789abcdef", ""));
  EXPECT_TRUE(closed.Allows("BEARER 0123456789abcdef0123456789abcdef", ""));
  EXPECT_FALSE(closed.Allows("Bearer", ""));
  EXPECT_FALSE(closed.Allows("Bearer0123456789abcdef0123456789abcdef", ""));
  EXPECT_FALSE(closed.Allows("Bearer 0123456789abcdef0123456789abcde", ""));
  EXPECT_FALSE(closed.Allows("Basic 0123456789abcdef0123456789abcdef", ""));
  // The cookie is a session's random value, never the token or a hash of it.
  std::string session = closed.sessions().Open("token", Role::kView);
  EXPECT_TRUE(closed.Allows("", "a=b; zolweb=" + session));
  // The cookie's name must match in full; a longer name that merely ends in it is not enough.
  EXPECT_FALSE(closed.Allows("", "xzolweb=" + session));
  EXPECT_FALSE(closed.Allows("", "zolweb=0123456789abcdef0123456789abcdef"));
  // Ending the session must come after the accepted cookie above, as the same value is refused
  // from here on.
  closed.sessions().End(session);
  EXPECT_FALSE(closed.Allows("", "zolweb=" + session));
  EXPECT_TRUE(SameSecret("abc", "abc"));
  EXPECT_FALSE(SameSecret("abc", "abd"));
  EXPECT_FALSE(SameSecret("abc", "abcd"));
}

TEST(ServerTest, MalformedTargets) {
  for (const char* good : {"/", "/parts/P%26%3C1", "/due?days=30&sort=part", "/a%2Fb"}) {
    EXPECT_TRUE(WellFormedTarget(good)) << good;
  }
  // A percent sign needs two hex digits after it, so %0G fails on its second one. An encoded NUL,
  // a raw blank and a control character are refused too.
  for (const char* bad : {"/%", "/%4", "/%zz", "/%0G", "/a%00b", "/a b", "/\x01"}) {
    EXPECT_FALSE(WellFormedTarget(bad)) << bad;
  }
}

TEST(PlantTest, IdentifiersAndTheBackUpLog) {
  // Identifiers are stored in capitals and padded with blanks to five characters; a longer one
  // gives an empty text instead of being cut. The padding counts stored bytes, so the two-byte
  // UTF-8 letter below becomes one byte and four blanks.
  EXPECT_EQ(StoredIdentifier("pa001"), "PA001");
  EXPECT_EQ(StoredIdentifier("eq1"), "EQ1  ");
  EXPECT_EQ(StoredIdentifier("TOOLONG"), "");
  EXPECT_EQ(StoredIdentifier("\xC3\xBC"), "\x81    ");  // u umlaut in code page 437
  std::string log =
      "BACK-UP 2026-01-02 10:00:00 TO DRIVE A:\n  COPIED PM$PARTS.DAT TO DRIVE A:\n"
      "  1 FILE(S) BACKED UP TO DRIVE A: AS ONE SET, DATED 02JAN26 10:00\n"
      "BACK-UP 2026-01-03 11:00:00 (PM DATE 03JAN26) TO DRIVE B:\n"
      "  THE NEW BACK-UP FAILED: THE DISK IS FULL (cannot write B/PM$CNTRL.DAT.NEW)\n"
      "  DRIVE B: HOLDS NO EARLIER BACK-UP\n";
  // The result joins the last heading with the last line beneath it, without its indent; the
  // failure line between them is left out.
  EXPECT_EQ(LastBackup(log),
            "BACK-UP 2026-01-03 11:00:00 (PM DATE 03JAN26) TO DRIVE B: DRIVE B: HOLDS NO EARLIER "
            "BACK-UP");
  // Cutting the log at the second heading makes the first run the last one.
  EXPECT_EQ(LastBackup(log.substr(0, log.find("BACK-UP 2026-01-03"))),
            "BACK-UP 2026-01-02 10:00:00 TO DRIVE A: 1 FILE(S) BACKED UP TO DRIVE A: AS ONE SET, "
            "DATED 02JAN26 10:00");
  EXPECT_EQ(LastBackup("BACK-UP 2026-01-02 10:00:00 TO DRIVE A:"),
            "BACK-UP 2026-01-02 10:00:00 TO DRIVE A:");
  EXPECT_EQ(LastBackup(""), "");
  // Only a line that starts with the word is a heading; indented text that contains it is not.
  EXPECT_EQ(LastBackup("  not BACK-UP here\n"), "");
}

}  // namespace
}  // namespace web
}  // namespace zol
