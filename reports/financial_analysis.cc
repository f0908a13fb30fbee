// Reports 23 and 33: the labour cost of the recorded maintenance of one part
// or of one piece of equipment, at the rates of the trade rate table.
#include "base/cp437.h"
#include "base/number_format.h"
#include "plant/labour_cost.h"
#include "reports/history_lines.h"
#include "reports/history_sort.h"
#include "reports/reports.h"
#include "reports/trade_table.h"

namespace zol {
namespace {

enum class Subject { kPart, kEquipment };

// What sets the two reports apart. subject chooses which identifier of a history record is
// compared and which master heads the printed lines; the rest is text, the title column, and
// part_error, handed on to the master lookup.
struct FinancialReport {
  Subject subject;
  const char* prompt;
  const char* title;
  int title_column;
  const char* heading_1;
  const char* heading_2;
  const char* part_error;
};

const FinancialReport kPartsFinancial = {
    Subject::kPart,
    "ENTER FIVE CHARACTER PART IDENTIFIER FOR FINANCIAL ANALYSIS (5AR) ",
    "PARTS FINANCIAL ANALYSIS REPORT #23",
    21,
    "PART: PART DESCRIPTION     LAST PM DATE  MAN HOURS   TRADE   INVENTY   TOTAL ",
    "EQMT: EQUIPMNT DESCRIPTION     TYPE          RATE   EXPENSE  EXPENSE  EXPENSE",
    "PART INDEX ERROR"};

const FinancialReport kEquipmentFinancial = {
    Subject::kEquipment,
    "ENTER FIVE CHARACTER EQUIPMENT IDENTIFIER FOR FINANCIAL ANALYSIS (5AR) ",
    "EQUIPMENT FINANCIAL ANALYSIS REPORT #33",
    19,
    "EQMT: EQUIPMNT DESCRIPTION LAST PM DATE  MAN HOURS   TRADE   INVENTY   TOTAL ",
    "PART: PART DESCRIPTION         TYPE          RATE   EXPENSE  EXPENSE  EXPENSE",
    kPartIndexError};

constexpr const char* kHeading3 = "                            TRADE/CRAFT";
constexpr const char* kLinePicture = "#####.##";
constexpr const char* kTotalPicture = "######.##";
constexpr int kDateColumn = 62;
constexpr int kPageThreshold = 48;
// Must match the number of lines PrintRecordLines ends, since the page counts by it: twelve
// records of 4 lines reach the threshold of 48.
constexpr int kLinesPerRecord = 4;

struct Expenses {
  float trade = 0;
  float inventory = 0;  // no material is costed: always 0
};

float Trimmed(float value) { return PrintedExpense(value); }

// The comparison is exact, so wanted must already be in the form the history stores.
bool Selected(const FinancialReport& report, const HistoryRecord& history,
              const std::string& wanted) {
  const std::string& id = report.subject == Subject::kPart ? history.part_id : history.equipment_id;
  return id == wanted;
}

void PrintIdAndDescription(PageWriter& page, const std::string& id,
                           const std::string& description) {
  page.Print(id);
  page.Tab(7);
  page.Print(description);
}

// Four lines: what and when with the cost, the other master with the kind
// and the rate, the trade, an empty line.
void PrintRecordLines(PageWriter& page, const FinancialReport& report,
                      const HistoryMasters& masters, const HistoryRecord& history,
                      const CalendarDate& date, float rate, const Expenses& expenses) {
  const PartRecord& part = masters.part;
  const EquipmentRecord& equipment = masters.equipment;
  bool by_part = report.subject == Subject::kPart;

  float printed_trade = Trimmed(expenses.trade);
  // Added from the trimmed trade figure, so that the row agrees with the amounts printed in it.
  // The sum is made in double and then brought to single.
  float total = ToSingle(static_cast<double>(printed_trade) + expenses.inventory);
  // The subject's own master comes first; the other one follows on the second line, in the order
  // the headings name them.
  if (by_part) {
    PrintIdAndDescription(page, part.part_id, part.part_description);
  } else {
    PrintIdAndDescription(page, equipment.equipment_id, equipment.equipment_description);
  }
  PrintDateAt(page, date, 27, 31, 36);
  PrintManHoursAt(page, SplitManHours(history.man_hours), 42, 47);
  page.Tab(52);
  page.Print(Picture(kLinePicture, printed_trade));
  page.Tab(61);
  page.Print(Picture(kLinePicture, expenses.inventory));
  page.Tab(70);
  page.Print(Picture(kLinePicture, total));
  page.EndLine();

  if (by_part) {
    PrintIdAndDescription(page, equipment.equipment_id, equipment.equipment_description);
  } else {
    PrintIdAndDescription(page, part.part_id, part.part_description);
  }
  page.Tab(32);
  page.Print(KindLabel(history.pm_type));
  page.Tab(42);
  page.Print(Picture(kLinePicture, rate));
  page.EndLine();

  page.Tab(31);
  page.Print(part.trade_craft);
  page.EndLine();
  page.EmptyLine();
}

void PrintTotals(PageWriter& page, const Expenses& totals) {
  std::string double_rule(7, static_cast<char>(kDoubleRule));
  // The rules are 7 wide and end in columns 59, 68 and 77. The totals picture is one place wider
  // than that of the rows and starts one column earlier, 51 against 52, so the decimal points line
  // up.
  for (int column : {53, 62, 71}) {
    page.Tab(column);
    page.Print(double_rule);
  }
  page.EndLine();
  // The expenses were summed untrimmed; trimming is applied here to the sum, before the grand
  // total is formed from it.
  float printed_trade = Trimmed(totals.trade);
  page.Tab(36);
  page.Print("*** TOTAL COST:");
  page.Tab(51);
  page.Print(Picture(kTotalPicture, printed_trade));
  page.Tab(60);
  page.Print(Picture(kTotalPicture, totals.inventory));
  page.Tab(69);
  page.Print(
      Picture(kTotalPicture, ToSingle(static_cast<double>(printed_trade) + totals.inventory)));
  page.EndLine();
}

void RunFinancialReport(ReportsContext& context, const FinancialReport& report) {
  Console& console = context.console();
  // Sorting comes first because the records are later read in file order.
  SortHistoryFile(console, context.files());
  MaintainTradeTable(console, context.files().trades());
  console.Clear();
  // The answer is not looked up here: an identifier that no history record carries yields a report
  // of the totals alone, without a header.
  std::string wanted = StoredIdentifier(console.ReadText(report.prompt));

  // Read after the table has been maintained, so rates changed a moment ago are used, and read
  // once, so the whole report uses the same rates.
  std::vector<TradeRecord> trades = ReadTrades(context.files().trades());
  // The heading callback holds a reference to report, which must outlive the page; both callers
  // pass constants of this file.
  PageWriter page(
      context.printer(), context.state(),
      {report.title, report.title_column, "DATE", kDateColumn, kPageThreshold, PageBreak::kAtLeast},
      [&report](PageWriter& p) {
        p.EmptyLine();
        p.Line(report.heading_1);
        p.Line(report.heading_2);
        p.Line(kHeading3);
        p.UnderlineRow({{1, 5}, {7, 20}, {28, 12}, {42, 9}, {53, 7}, {62, 7}, {71, 7}});
        p.EmptyLine();
      });
  Expenses totals;
  // Filled inside the callback and turned into plain values only after the last record.
  ExpenseTotal trade_total, inventory_total;
  ForEachHistoryRecord(context.files().history(), [&](const HistoryRecord& history) {
    if (!Selected(report, history, wanted)) return;
    page.StartItem();
    // Comes after StartItem, so that the page header precedes anything the lookup writes to the
    // page it is given.
    HistoryMasters masters = FindHistoryMasters(context, page, history, report.part_error);
    CalendarDate date = DayNumberToDate(history.pm_date);
    // A part that cannot be found has no trade: its rate is 0.
    float rate = masters.part_found ? HourlyRateOf(trades, masters.part.trade_craft) : 0;
    Expenses expenses;
    expenses.trade = TradeExpense(rate, history.man_hours);
    PrintRecordLines(page, report, masters, history, date, rate, expenses);
    page.EndItem(kLinesPerRecord);
    trade_total.Add(expenses.trade);
    inventory_total.Add(expenses.inventory);
  });
  totals.trade = trade_total.value();
  totals.inventory = inventory_total.value();
  PrintTotals(page, totals);
}

}  // namespace

void RunPartsFinancialReport(ReportsContext& context) {
  RunFinancialReport(context, kPartsFinancial);
}

void RunEquipmentFinancialReport(ReportsContext& context) {
  RunFinancialReport(context, kEquipmentFinancial);
}

}  // namespace zol
