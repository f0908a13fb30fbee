// Report 53: every completed PM of the history file, or those of a date
// range, in date order, a line each, with the total man-hours.
#include "base/cp437.h"
#include "console/date_entry.h"
#include "reports/history_lines.h"
#include "reports/history_sort.h"
#include "reports/reports.h"
#include "storage/index.h"

namespace zol {
namespace {

constexpr const char* kStartQuestion =
    "ENTER START DATE FOR HISTORY REPORT IN DDMMMYY FORMAT (7AR): ";
constexpr const char* kStartPrompt =
    "OTHERWISE HIT 'ENTER' TO LIST ALL ACTIVITY                   ";
constexpr const char* kEndPrompt = "ENTER ENDING DATE FOR HISTORY REPORT IN DDMMMYY FORMAT (7AR): ";
constexpr const char* kDateError = "DATE INPUT ERROR; PLEASE HIT 'ENTER' TO RESUME";
constexpr const char* kTitle = "DETAILED HISTORY FILE ACTIVITY REPORT #53";
constexpr const char* kColumnHeading =
    "EQUIPMENT   PART      PM  DATE     PM  TYPE   %WEAR   MAN HOURS";
constexpr int kTitleColumn = 16;
constexpr int kDateColumn = 62;
// Each record counts as one line, so a page takes 53 records and the 54th starts the next.
constexpr int kPageThreshold = 53;

// The default holds everything. Otherwise both ends count, and a start later than the end holds no
// record, which leaves just the total on paper.
struct DateRange {
  bool all = true;
  float start = 0;
  float end = 0;

  bool Holds(float pm_date) const { return all || (pm_date >= start && pm_date <= end); }
};

// A typed date as a day number; false (after the conversion's own message)
// for a wrong or empty date or one after today.
bool ReadDate(ReportsContext& context, const std::string& text, float* day_number) {
  DateParts parts;
  if (!DateToDayNumber(context.console(), text, context.state().today, &parts) ||
      parts.day_number == 0) {
    return false;
  }
  *day_number = parts.day_number;
  return true;
}

// Asks for the range until both dates convert, or the start is left empty.
DateRange AskRange(ReportsContext& context) {
  Console& console = context.console();
  for (;;) {
    console.Clear();
    console.TextLine(kStartQuestion);
    std::string start = console.ReadText(kStartPrompt);
    DateRange range;
    // An answer that passes here, an empty one included, returns the default range, and the end
    // date is not asked for.
    if (ComparesBelowZero(start)) return range;
    range.all = false;
    // The end date is prompted for inside the condition, so a refused start skips that question.
    // The range is built anew on each pass, so nothing from a failed try is kept.
    if (ReadDate(context, start, &range.start) &&
        ReadDate(context, console.ReadText(kEndPrompt), &range.end)) {
      return range;
    }
    console.Beep();
    console.EmptyLine();
    console.Pause(kDateError);
    console.EmptyLine();
  }
}

void PrintHeadings(PageWriter& page) {
  page.EmptyLine();
  page.Tab(10);
  page.Line(kColumnHeading);
  page.UnderlineRow({{10, 9}, {22, 5}, {30, 12}, {45, 8}, {56, 5}, {64, 9}});
  page.EmptyLine();
}

// The caller passes the split so that the line and the total use the same hours and minutes.
void PrintRecordLine(PageWriter& page, const HistoryRecord& history, HoursAndMinutes split) {
  page.Tab(12);
  page.Print(history.equipment_id);
  page.Tab(22);
  page.Print(history.part_id);
  PrintDateAt(page, DayNumberToDate(history.pm_date), 29, 33, 38);
  page.Tab(47);
  page.Print(KindLabel(history.pm_type));
  page.Tab(56);
  page.Print(static_cast<int>(history.percent_wear));
  page.Print("%");
  PrintManHoursAt(page, split, 64, 69);
  page.EndLine();
}

void PrintTotal(PageWriter& page, const ManHoursTotal& total) {
  page.EmptyLine();
  page.Tab(64);
  page.Print(std::string(9, static_cast<char>(kDoubleRule)));
  page.EndLine();
  page.Tab(56);
  page.Print("TOTAL");
  // A number starts with a place for its sign, so from 63 its first digit falls in 64, under the
  // rule.
  page.Tab(63);
  page.Print(total.hours());
  page.Tab(69);
  page.Print(":");
  page.Print(total.minutes());
  page.EndLine();
}

}  // namespace

void RunDetailedHistoryReport(ReportsContext& context) {
  // Must come before the pass below, which takes the records in file order.
  SortHistoryFile(context.console(), context.files());
  DateRange range = AskRange(context);

  PageWriter page(context.printer(), context.state(),
                  {kTitle, kTitleColumn, "DATE", kDateColumn, kPageThreshold, PageBreak::kAtLeast},
                  PrintHeadings);
  ManHoursTotal total;
  ForEachHistoryRecord(context.files().history(), [&](const HistoryRecord& history) {
    // Leaving before StartItem matters: the header appears with the first item, so skipped records
    // take no line and a range without records prints no header.
    if (!range.Holds(history.pm_date)) return;
    page.StartItem();
    // 1.5 hours splits into 1 and 30; 54 such records total 81 hours and 0 minutes.
    HoursAndMinutes split = SplitManHours(history.man_hours);
    PrintRecordLine(page, history, split);
    total.Add(split);
    page.EndItem(1);
  });
  PrintTotal(page, total);
}

}  // namespace zol
