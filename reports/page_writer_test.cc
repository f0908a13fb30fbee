/*
 * Checks page breaks, headers and column printing by sending items through a real Printer into a
 * scratch file and comparing its bytes. The fixture points the printer at that file and fixes the
 * date at 6 / 22 / 91. Printed closes the printer before it reads the file, so a test calls it
 * once its printing is done.
 */
#include "reports/page_writer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <stdexcept>

#include "tests/testing.h"

namespace zol {
namespace {

using testing::ReadFileBytes;
using testing::TempDir;

class NoTrouble : public DeviceTrouble {
 public:
  // Throws instead of waiting for the device, so a printer fault ends the test rather than holding
  // it up.
  void AwaitDevice(int code, const std::vector<std::string>&) override {
    throw std::runtime_error("printer trouble " + std::to_string(code));
  }
};

// A printer writing into a scratch file, read back as bytes.
class PageWriterTest : public ::testing::Test {
 protected:
  PageWriterTest() : path_(dir_ / "printer.out") {
    ::setenv("ZOL_PRINTER", path_.c_str(), 1);
    ::unsetenv("ZOL_PRINTER_CHARSET");
    state_.today_month = 6;
    state_.today_day = 22;
    state_.today_year = 91;
  }
  ~PageWriterTest() override {
    printer_.Close();  // what a test left unread still goes to the scratch file
    ::unsetenv("ZOL_PRINTER");
  }
  std::string Printed() {
    printer_.Close();
    return ReadFileBytes(path_);
  }
  // Prints `count` one-line items "ITEM".
  void PrintItems(PageWriter& page, int count) {
    for (int i = 0; i < count; ++i) {
      page.StartItem();
      page.Line("ITEM");
      page.EndItem(1);
    }
  }

  // The order of these members matters: path_ is made from dir_ and printer_ takes trouble_, so
  // each must follow the one it uses.
  TempDir dir_;
  std::string path_;
  NoTrouble trouble_;
  Printer printer_{trouble_};
  SharedState state_;
};

const std::string kFeedLine = "\f\r\n";
// "PAGE #" + " 1 " fills columns 1-9; the title "TITLE" at column 12,
// "DATE" at column 20 and " 6 / 22 / 91 ".
const std::string kHeader1 = "PAGE # 1   TITLE   DATE 6 / 22 / 91 \r\n";
const std::string kHeader2 = "PAGE # 2   TITLE   DATE 6 / 22 / 91 \r\n";

PageLayout Layout(int threshold, PageBreak test) {
  return PageLayout{"TITLE", 12, "DATE", 20, threshold, test};
}

TEST_F(PageWriterTest, NothingPrintedSendsNoFormFeed) {
  PageWriter page(printer_, state_, Layout(2, PageBreak::kAtLeast));
  EXPECT_EQ(page.page(), 0);
  EXPECT_EQ(page.line(), 99);
  EXPECT_EQ(Printed(), "");
}

// The starting 99 opens page one. Two items bring the counter to 2, which meets the threshold, so
// the third opens page two and leaves the counter at 1.
TEST_F(PageWriterTest, AtLeastBreaksWhenTheCounterReachesTheThreshold) {
  PageWriter page(printer_, state_, Layout(2, PageBreak::kAtLeast));
  PrintItems(page, 3);
  EXPECT_EQ(page.page(), 2);
  EXPECT_EQ(page.line(), 1);
  EXPECT_EQ(Printed(),
            kFeedLine + kHeader1 + "ITEM\r\nITEM\r\n" + kFeedLine + kHeader2 + "ITEM\r\n");
}

// A counter of 2 is not more than 2, so a third item still fits; at 3 the fourth opens page two.
TEST_F(PageWriterTest, MoreThanBreaksOnlyPastTheThreshold) {
  PageWriter page(printer_, state_, Layout(2, PageBreak::kMoreThan));
  PrintItems(page, 4);
  EXPECT_EQ(Printed(),
            kFeedLine + kHeader1 + "ITEM\r\nITEM\r\nITEM\r\n" + kFeedLine + kHeader2 + "ITEM\r\n");
}

TEST_F(PageWriterTest, StartItemTellsWhetherAHeaderWasPrinted) {
  PageWriter page(printer_, state_, Layout(1, PageBreak::kAtLeast));
  EXPECT_TRUE(page.StartItem());
  EXPECT_FALSE(page.StartItem());  // nothing counted yet
  page.EndItem(3);
  EXPECT_TRUE(page.StartItem());
}

// No headings are passed, so the header is one line. The title fills columns 20 to 54, and five
// blanks bring the label to 60.
TEST_F(PageWriterTest, BareFormFeedAndDateWithColon) {
  PageLayout layout{
      "PM SCHEDULED MAINTENANCE REPORT #11", 20, "DATE:", 60, 48, PageBreak::kAtLeast, true};
  PageWriter page(printer_, state_, layout);
  page.StartItem();
  EXPECT_EQ(Printed(),
            "\fPAGE # 1           PM SCHEDULED MAINTENANCE REPORT #11     DATE: 6 / 22 / "
            "91 \r\n");
}

// The header line and its headings leave the counter at 0; the 1 comes from EndItem alone. The
// runs fill columns 1-2 and 5-7.
TEST_F(PageWriterTest, HeadingsFollowTheHeaderLineAndAreNotCounted) {
  PageWriter page(printer_, state_, Layout(5, PageBreak::kAtLeast), [](PageWriter& p) {
    p.EmptyLine();
    p.Line("AB  CDE");
    p.UnderlineRow({{1, 2}, {5, 3}});
    p.EmptyLine();
  });
  page.StartItem();
  page.EndItem(1);
  EXPECT_EQ(page.line(), 1);
  EXPECT_EQ(Printed(), kFeedLine + kHeader1 + "\r\nAB  CDE\r\n\xC4\xC4  \xC4\xC4\xC4\r\n\r\n");
}

// ABCDEF leaves the position at 7, so the tab to 4 ends the line and X lands in column 4 of the
// next. The two blanks between 12 and 2.5 are the one after the first number and the one before
// the second.
TEST_F(PageWriterTest, TabPastTheColumnGoesToTheNextLine) {
  PageWriter page(printer_, state_, Layout(5, PageBreak::kAtLeast));
  page.Print("ABCDEF");
  page.Tab(4);
  page.Print("X");
  page.Tab(7);
  page.Print(12);
  page.Print(2.5f);
  page.EndLine();
  EXPECT_EQ(Printed(), "ABCDEF\r\n   X   12  2.5 \r\n");
}

TEST_F(PageWriterTest, FieldsKeepTheirTrailingBlanks) {
  PageWriter page(printer_, state_, Layout(5, PageBreak::kAtLeast));
  page.Print("AB   ");
  page.Print("C");
  page.EndLine();
  EXPECT_EQ(Printed(), "AB   C\r\n");
}

}  // namespace
}  // namespace zol
