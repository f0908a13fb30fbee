#include "database/redaction.h"

#include <gtest/gtest.h>

namespace zol {
namespace {

TEST(RedactionTest, FindsThePasswordOfEachFormOfAddress) {
  struct Case {
    std::string connection;
    std::string password;
  };
  const Case kCases[] = {
      {"postgresql://ann:s3cret@db.example.org:5433/pm", "s3cret"},
      {"postgres://ann:p%40ss%3Aword@host/pm", "p@ss:word"},  // percent-encoded
      {"postgresql://ann:with@at@host/pm", "with@at"},        // the last @ ends it
      {"postgresql://ann:broken%zz@host/pm", "broken%zz"},    // no URL libpq can read
      {"host=db user=ann password=plain dbname=pm", "plain"},
      {"host=db password = 'two words\\'' dbname=pm", "two words'"},
      {"postgresql://ann@host/pm?password=in-query&sslmode=require", "in-query"},
  };
  for (const Case& c : kCases) {
    std::string message = "could not use " + c.password + " for ann";
    std::string line = OneLineWithout(message, SecretsOf(c.connection));
    EXPECT_EQ(line, "could not use *** for ann") << c.connection;
  }
}

TEST(RedactionTest, AnAddressWithoutAPasswordHasNoSecret) {
  for (const char* connection : {"postgresql://ann@host:5432/pm", "host=db dbname=pm", "",
                                 "postgresql://host/pm", "postgresql://:@host/pm"}) {
    EXPECT_TRUE(SecretsOf(connection).empty()) << connection;
  }
}

TEST(RedactionTest, MakesOneLineOfAMessage) {
  EXPECT_EQ(OneLineWithout("connection to server failed: FATAL:  no such\n\tdatabase\n", {}),
            "connection to server failed: FATAL: no such database");
  // An empty secret (no password given) changes nothing and ends.
  EXPECT_EQ(OneLineWithout("all *** fine", {"", "***"}), "all *** fine");
}

}  // namespace
}  // namespace zol
