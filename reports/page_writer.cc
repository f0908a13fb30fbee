/*
 * Prints report pages whose breaks fall only between items. StartItem tests the line counter and
 * prints a header if needed, the printing methods pass output straight to the printer without
 * counting it, and EndItem adds the number the caller gives. A wrong number therefore shifts every
 * later break on that page.
 */
#include "reports/page_writer.h"

#include <utility>

#include "base/cp437.h"
#include "base/number_format.h"

namespace zol {

PageWriter::PageWriter(Printer& printer, const SharedState& state, PageLayout layout,
                       Headings headings)
    : printer_(printer),
      state_(state),
      layout_(std::move(layout)),
      headings_(std::move(headings)) {}

bool PageWriter::StartItem() {
  if (!PageIsFull()) return false;
  // Raised before the header, which prints this number.
  ++page_;
  PrintHeader();
  line_ = 0;
  return true;
}

void PageWriter::EndItem(int lines) { line_ += lines; }

bool PageWriter::PageIsFull() const {
  // With kMoreThan, threshold 50 and 3-line items, an item still starts at 48 and the break comes
  // at 51, after 17 items.
  return layout_.test == PageBreak::kMoreThan ? line_ > layout_.threshold
                                              : line_ >= layout_.threshold;
}

void PageWriter::PrintHeader() {
  if (layout_.bare_form_feed) {
    printer_.FormFeed();
  } else {
    printer_.FormFeedLine();
  }
  Print("PAGE #");
  Print(page_);
  Tab(layout_.title_column);
  Print(layout_.title);
  Tab(layout_.date_column);
  Print(layout_.date_label);
  PrintDate();
  EndLine();
  // Headings are optional, and calling an empty std::function would throw.
  if (headings_) headings_(*this);
}

void PageWriter::Print(const std::string& text) { printer_.Print(text); }
void PageWriter::Print(int value) { printer_.Print(value); }
void PageWriter::Print(float value) { printer_.Print(value); }
void PageWriter::Tab(int column) { printer_.Tab(column); }
void PageWriter::EndLine() { printer_.EndLine(); }

void PageWriter::Line(const std::string& text) {
  Print(text);
  EndLine();
}

void PageWriter::UnderlineRow(std::initializer_list<Rule> runs) {
  for (const Rule& run : runs) {
    // List runs left to right: a column already passed lands on the next line.
    Tab(run.column);
    Print(std::string(static_cast<size_t>(run.length), static_cast<char>(kRule)));
  }
  EndLine();
}

void PageWriter::PrintDate() { PrintTodayDate(printer_, state_); }

void PrintTodayDate(Printer& printer, const SharedState& state) {
  printer.Print(state.today_month);
  printer.Print("/");
  printer.Print(state.today_day);
  printer.Print("/");
  printer.Print(state.today_year);
}

}  // namespace zol
