// The printed page of every report: page and line counters, the page break
// before an item, the page header and the ways of printing a line.
//
// A report describes its page once and prints each item between StartItem
// and EndItem:
//
//   PageWriter page(context.printer(), context.state(),
//                   {"PARTS MASTERFILE REPORT #21", 27, "DATE", 62, 12,
//                    PageBreak::kAtLeast},
//                   [](PageWriter& p) {
//                     p.EmptyLine();
//                     p.Line("PART: PART DESCRIPTION ...");
//                     p.UnderlineRow({{1, 5}, {7, 20}});
//                     p.EmptyLine();
//                   });
//   for (each record) {
//     page.StartItem();  // form feed and header when the page is full
//     page.Print(part.part_id); page.Tab(7); page.Print(...); page.EndLine();
//     page.EndItem(1);
//   }
//
// The page counter starts at 0 and the line counter at 99, so the first
// item always gets a page header (page 1) and a report that prints no item
// sends no form feed at all. No report ends with a form feed.
#ifndef ZOL_REPORTS_PAGE_WRITER_H_
#define ZOL_REPORTS_PAGE_WRITER_H_

#include <functional>
#include <initializer_list>
#include <string>

#include "printer/printer.h"
#include "run/handover.h"

namespace zol {

// How the line counter is compared with a report's threshold.
enum class PageBreak {
  kMoreThan,  // a new page when line counter > threshold
  kAtLeast,   // a new page when line counter >= threshold
};

struct PageLayout {
  std::string title;  // printed at title_column of the header line
  int title_column = 1;
  std::string date_label;  // "DATE" or "DATE:", followed by month / day / year
  int date_column = 1;
  int threshold = 0;
  PageBreak test = PageBreak::kAtLeast;
  // The page is ejected by character 12 alone instead of a form feed line.
  bool bare_form_feed = false;
};

// One run of character 196 in an underline row.
struct Rule {
  int column;  // 1-based start
  int length;
};

class PageWriter {
 public:
  // Prints the report's own heading lines under the header line (which is
  // already ended when it is called).
  using Headings = std::function<void(PageWriter&)>;

  PageWriter(Printer& printer, const SharedState& state, PageLayout layout, Headings headings = {});

  // Before an item: when the line counter has passed the threshold, adds 1
  // to the page counter, prints the page header (form feed, header line,
  // headings) and sets the line counter to 0. True when a header was printed.
  bool StartItem();
  // After an item: adds its printed line count to the line counter (the
  // header's own lines are never counted).
  void EndItem(int lines);

  // Ways of printing, at the print position (see Printer).
  void Print(const std::string& text);  // a text field at its full width
  void Print(int value);                // list form
  void Print(float value);              // list form
  // Column n of this line, or of the next one when already past it.
  void Tab(int column);
  void EndLine();
  void EmptyLine() { EndLine(); }
  // The text in column 1 and the line end.
  void Line(const std::string& text);
  // Runs of character 196 at their columns, then the line end.
  void UnderlineRow(std::initializer_list<Rule> runs);
  // month / day / year of today, each in list form: " 6 / 22 / 91 ".
  void PrintDate();

  int page() const { return page_; }
  int line() const { return line_; }
  Printer& printer() { return printer_; }

 private:
  bool PageIsFull() const;
  void PrintHeader();

  Printer& printer_;
  const SharedState& state_;
  PageLayout layout_;
  Headings headings_;
  int page_ = 0;
  int line_ = 99;
};

// month / day / year of today, each in list form, at the print position.
void PrintTodayDate(Printer& printer, const SharedState& state);

}  // namespace zol

#endif  // ZOL_REPORTS_PAGE_WRITER_H_
