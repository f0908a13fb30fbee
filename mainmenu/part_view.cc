// The part view: the three PM schedules of a part side by side, then its
// comments, two screens the operator may copy with the screen print.
#include <string>

#include "base/dates.h"
#include "base/number_format.h"
#include "mainmenu/part_dialogues.h"

namespace zol {
namespace parts {
namespace {

// Where the numbers of a schedule row stand: each number's sign position
// is in its column.
constexpr int kMonthColumn = 15;
// The slash itself takes this column, so the sign position of the day falls one to its right, in
// column 20; the year follows the slash at 24 in the same way, in column 25.
constexpr int kFirstSlashColumn = 19;
constexpr int kSecondSlashColumn = 24;
constexpr int kCycleColumn = 36;
constexpr int kFlagColumn = 52;

// Entry 0 is not used, because the title of the block opens its first line. The others are 13
// characters wide like the titles, so all four comment texts begin in the same column.
constexpr const char* kCommentLabels[4] = {"", "COMMENTS     ", "             ", "             "};

// Returns the record number of the part to view, or 0 when the operator
// goes back to the PARTS MENU. A wrong identifier is asked again on the
// same screen.
RecordNumber AskPartToView(MainMenuContext& context) {
  Console& console = context.console();
  console.Clear();
  for (;;) {
    console.TextLine("ENTER AN EXISTING PART IDENTIFIER TO VIEW A PARTS RECORD (5AR)");
    std::string identifier = console.ReadText("OTHERWISE HIT 'ENTER' TO RETURN TO PARTS MENU");
    // Tested before the lookup, so an empty answer never reaches FindPart. A failed lookup also
    // gives 0 but stays in the loop, which keeps a returned 0 free to mean leaving.
    if (identifier.empty()) return 0;
    RecordNumber record_number = context.master().FindPart(identifier);
    if (record_number != 0) return record_number;
    console.Beep();
    console.TextLine("INVALID PART IDENTIFIER; PLEASE RE-ENTER");
    console.EmptyLine();
  }
}

// The view's row for pm_basis, or an empty text for a code it knows not.
std::string BasisRow(const std::string& pm_basis) {
  // The match is exact, so a lower-case "d" yields the empty text just as an unknown code does.
  if (pm_basis == "D") return "PM TYPE IS BASED ON:    DAYS";
  if (pm_basis == "U") return "PM TYPE IS BASED ON:    UNITS PRODUCED OR CONSUMED";
  if (pm_basis == "W") return "PM TYPE IS BASED ON:    PERCENT WEAR";
  return "";
}

// Fills one table row from left to right: last_date is a day number, split here into month, day
// and year; cycle goes under the days before the next PM and flag under the active work order. The
// row stays open until the closing TextLine ends it.
void ShowScheduleRow(MainMenuContext& context, const char* label, float last_date, float cycle,
                     int16_t flag) {
  Console& console = context.console();
  CalendarDate date = DayNumberToDate(last_date);
  console.Write(label);
  console.Tab(kMonthColumn);
  console.Write(date.month);
  console.Tab(kFirstSlashColumn);
  console.Write("/");
  console.Write(date.day);
  console.Tab(kSecondSlashColumn);
  console.Write("/");
  console.Write(date.year);
  console.Tab(kCycleColumn);
  console.Write(cycle);
  console.Tab(kFlagColumn);
  console.Write(static_cast<int>(flag));
  console.TextLine("");
}

void ShowSchedules(MainMenuContext& context, RecordNumber record_number, const PartRecord& part) {
  Console& console = context.console();
  console.Clear();
  console.TextLine("FIVE CHARACTER PART IDENTIFIER: " + part.part_id + std::string(16, ' ') +
                   ListForm(static_cast<int>(record_number)));
  console.EmptyLine();
  console.TextLine("DESCRIPTION: " + part.part_description +
                   "   TRADE/CRAFT ASSIGNED: " + part.trade_craft);
  console.EmptyLine();
  std::string basis = BasisRow(part.pm_basis);
  // An unknown code drops the row instead of leaving it blank, so everything below moves up one
  // line.
  if (!basis.empty()) console.TextLine(basis);
  console.EmptyLine();
  console.TextLine("                                    D A Y S        ACTIVE");
  console.TextLine("              DATE OF LAST PM   BEFORE NEXT PM   WORKORDER#");
  console.TextLine("              ---------------   --------------   ----------");
  // Each label is 12 characters long and so ends before kMonthColumn.
  ShowScheduleRow(context, "INSPECTION: ", part.last_inspection_date, part.inspection_cycle,
                  part.inspection_flag);
  ShowScheduleRow(context, "LUBRICATION:", part.last_lubrication_date, part.lubrication_cycle,
                  part.lubrication_flag);
  ShowScheduleRow(context, "REPLACEMENT:", part.last_replacement_date, part.replacement_cycle,
                  part.replacement_flag);
  console.EmptyLine();
  console.EmptyLine();
  console.TextLine("FIVE CHARACTER EQUIPMENT IDENTIFIER:  " + part.equipment_id);
  console.EmptyLine();
  console.EmptyLine();
  console.EmptyLine();
  // ShowComments begins by clearing the screen, so this pause is what gives the operator time to
  // read or copy the schedules.
  console.Pause("HIT 'PRINT SCREEN' KEY FOR PRINTED COPY; THEN HIT ENTER TO VIEW COMMENTS: ");
}

// Reads entries 0 to 3 of lines, so four must be there. An empty comment still takes its row,
// which keeps the block at four rows or more.
void ShowCommentBlock(Console& console, const char* title, const CommentLines& lines) {
  console.TextLine(title + lines[0]);
  for (int line = 1; line < 4; ++line) console.TextLine(kCommentLabels[line] + lines[line]);
}

// The lines before the closing prompt come to 23 when no text wraps: six of heading, three blocks
// of four and five blank ones. On a 25-row screen another block would scroll the heading away.
void ShowComments(Console& console, const PartRecord& part) {
  console.Clear();
  console.EmptyLine();
  console.TextLine("PART IDENTIFIER: " + part.part_id +
                   "   EQUIPMENT IDENTIFIER: " + part.equipment_id);
  console.EmptyLine();
  console.TextLine("DESCRIPTION: " + part.part_description);
  console.EmptyLine();
  console.EmptyLine();
  ShowCommentBlock(console, "INSPECTION   ", part.inspection_comments);
  console.EmptyLine();
  ShowCommentBlock(console, "LUBRICATION  ", part.lubrication_comments);
  console.EmptyLine();
  ShowCommentBlock(console, "REPLACEMENT  ", part.replacement_comments);
  console.EmptyLine();
  console.EmptyLine();
  console.EmptyLine();
  console.Pause("HIT 'PRINT SCREEN' KEY FOR A PRINTED COPY; THEN HIT ENTER TO VIEW NEXT PART: ");
}

}  // namespace

void RunPartView(MainMenuContext& context) {
  for (;;) {
    RecordNumber record_number = AskPartToView(context);
    if (record_number == 0) return;
    // Both screens draw on this one read, so they show the same state of the record. It replaces
    // whatever part the shared buffer held before.
    context.part_buffer = context.master().ReadPart(record_number);
    ShowSchedules(context, record_number, context.part_buffer);
    ShowComments(context.console(), context.part_buffer);
  }
}

}  // namespace parts
}  // namespace zol
