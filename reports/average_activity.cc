// Reports 24 and 34: the dates of the inspections, lubrications and
// replacements of one part or of one piece of equipment in three columns,
// and the average days between two activities of each kind.
#include "reports/history_lines.h"
#include "reports/history_sort.h"
#include "reports/reports.h"
#include "storage/index.h"

namespace zol {
namespace {

enum class Subject { kPart, kEquipment };

constexpr const char* kPartQuestion = "ENTER FIVE CHARACTER PART IDENTIFIER (5AR):";
constexpr const char* kPartPrompt = "OTHERWISE HIT 'ENTER' TO RETURN TO REPORTS MENU ";
constexpr const char* kPartRefused = "THIS IS NOT A VALID PART ID#; PLEASE RE-ENTER";
constexpr const char* kEquipmentPrompt = "ENTER FIVE CHARACTER EQUIPMENT IDENTIFIER (5AR):";
constexpr const char* kEquipmentRefused = "INVALID EQUIPMENT IDENTIFIER; PLEASE RE-ENTER";
constexpr const char* kKindTitles = "INSPECTIONS     LUBRICATIONS    REPLACEMENTS";
constexpr const char* kAverageLine = "AVERAGE DAYS BETWEEN ACTIVITIY:";
constexpr int kDateColumn = 62;
constexpr int kPageThreshold = 51;

// The columns of one kind: its date in a row and its average.
struct KindColumns {
  int month, day, year, average;
};

// One kind of maintenance as the report follows it through the history.
struct Kind {
  Kind(char type, KindColumns at) : pm_type(type), columns(at) {}
  char pm_type;
  KindColumns columns;
  bool filled = false;  // a date waits in the row
  CalendarDate waiting;
  bool first = true;  // no activity of this kind seen yet
  float previous_date = 0;
  float intervals = 0;
  float day_total = 0;
};

struct Kinds {
  Kind all[3] = {Kind('I', {34, 38, 43, 38}), Kind('L', {50, 54, 59, 54}),
                 Kind('R', {66, 70, 75, 70})};

  Kind* Of(const std::string& pm_type) {
    for (Kind& kind : all) {
      if (pm_type.size() == 1 && pm_type[0] == kind.pm_type) return &kind;
    }
    return nullptr;
  }
  bool AnyFilled() const {
    for (const Kind& kind : all) {
      if (kind.filled) return true;
    }
    return false;
  }
};

// The row of the waiting dates; the slots are emptied.
void PrintRow(PageWriter& page, Kinds& kinds) {
  for (Kind& kind : kinds.all) {
    if (!kind.filled) continue;
    PrintDateAt(page, kind.waiting, kind.columns.month, kind.columns.day, kind.columns.year);
    kind.filled = false;
  }
  page.EndLine();
}

void Record(Kind& kind, const HistoryRecord& history) {
  kind.waiting = DayNumberToDate(history.pm_date);
  kind.filled = true;
  if (!kind.first) {
    kind.intervals += 1;
    kind.day_total += ElapsedDays(kind.previous_date, history.pm_date);
  }
  kind.first = false;
  kind.previous_date = history.pm_date;
}

void PrintAverages(PageWriter& page, const Kinds& kinds) {
  page.EmptyLine();
  page.Print(kAverageLine);
  for (const Kind& kind : kinds.all) {
    float intervals = kind.intervals == 0 ? 1 : kind.intervals;
    page.Tab(kind.columns.average);
    page.Print(static_cast<float>(WholePart(kind.day_total / intervals)));
  }
  page.EndLine();
}

// What the page header shows of the part and its equipment, or of the
// equipment alone.
struct Subjects {
  std::string wanted;  // the answer as the history stores identifiers
  PartRecord part;
  EquipmentRecord equipment;
};

void PrintSubjectLine(PageWriter& page, const char* label, const std::string& id,
                      const std::string& description, bool with_titles) {
  page.Print(label);
  page.Print(id);
  page.Tab(13);
  page.Print(description);
  if (with_titles) {
    page.Tab(35);
    page.Print(kKindTitles);
  }
  page.EndLine();
}

// Asks until a known identifier or Enter; false for Enter.
bool AskSubject(ReportsContext& context, Subject subject, Subjects* found) {
  Console& console = context.console();
  for (;;) {
    console.EmptyLine();
    std::string answer;
    if (subject == Subject::kPart) {
      console.TextLine(kPartQuestion);
      answer = console.ReadText(kPartPrompt);
    } else {
      answer = console.ReadText(kEquipmentPrompt);
    }
    UpperCase(answer);
    if (answer.empty()) return false;
    found->wanted = StoredIdentifier(answer);
    if (subject == Subject::kPart) {
      if (FindPart(context, answer, &found->part)) {
        // A part whose equipment is gone still gets its report, under the
        // equipment identifier it names.
        if (!FindEquipment(context, found->part.equipment_id, &found->equipment)) {
          found->equipment = BlankEquipment(found->part.equipment_id);
        }
        return true;
      }
    } else if (FindEquipment(context, answer, &found->equipment)) {
      return true;
    }
    console.Beep();
    console.TextLine(subject == Subject::kPart ? kPartRefused : kEquipmentRefused);
    console.EmptyLine();
  }
}

void RunAverageActivityReport(ReportsContext& context, Subject subject) {
  SortHistoryFile(context.console(), context.files());
  Subjects found;
  if (!AskSubject(context, subject, &found)) return;
  bool by_part = subject == Subject::kPart;
  PageWriter page(
      context.printer(), context.state(),
      {by_part ? "PARTS AVERAGE ACTIVITY REPORT #24" : "EQUIPMENT AVERAGE ACTIVITY REPORT #34",
       by_part ? 23 : 21, "DATE", kDateColumn, kPageThreshold, PageBreak::kAtLeast},
      [&found, by_part](PageWriter& p) {
        p.EmptyLine();
        if (by_part) {
          PrintSubjectLine(p, "PART:", found.part.part_id, found.part.part_description, true);
        }
        PrintSubjectLine(p, "EQMT:", found.equipment.equipment_id,
                         found.equipment.equipment_description, !by_part);
        p.UnderlineRow({{6, 5}, {13, 20}, {35, 12}, {51, 12}, {67, 12}});
        p.EmptyLine();
      });
  Kinds kinds;
  ForEachHistoryRecord(context.files().history(), [&](const HistoryRecord& history) {
    const std::string& id = by_part ? history.part_id : history.equipment_id;
    if (id != found.wanted) return;
    page.StartItem();
    Kind* kind = kinds.Of(history.pm_type);
    if (!kind) return;
    int lines = 0;
    if (kind->filled) {
      PrintRow(page, kinds);
      lines = 1;
    }
    Record(*kind, history);
    page.EndItem(lines);
  });
  if (kinds.AnyFilled()) PrintRow(page, kinds);
  PrintAverages(page, kinds);
}

}  // namespace

void RunPartsAverageActivityReport(ReportsContext& context) {
  RunAverageActivityReport(context, Subject::kPart);
}

void RunEquipmentAverageActivityReport(ReportsContext& context) {
  RunAverageActivityReport(context, Subject::kEquipment);
}

}  // namespace zol
