// Report 54: identification labels, two across, on sheets of self-adhesive
// labels; all parts, or those whose equipment belongs to one department.
#include <string>

#include "base/field_codec.h"
#include "base/records.h"
#include "printer/printer.h"
#include "reports/reports.h"
#include "storage/index.h"

namespace zol {
namespace {

constexpr const char* kDepartmentPrompt = "HIT 'ENTER' TO PRINT ALL RECORDS(6A):      ";
constexpr const char* kRetrievalProblem = "REPORT 54 EQUIPMENT RETRIEVAL PROBLEM";
constexpr const char* kProceedPrompt = "HIT 'ENTER' TO PROCEED";

// A sheet takes eight rows: the form feed comes once the counter is above 7.
constexpr int kLastRowOfSheet = 7;

// What one label shows. The inventory identifier and description are
// always empty; an empty label prints its captions with blank values.
struct Label {
  std::string part_id;
  std::string part_description;
  std::string equipment_id;
  std::string equipment_description;
  std::string inventory_id;
  std::string inventory_description;
  std::string department;
  std::string trade_craft;

  bool empty() const { return part_id.empty(); }
};

Label LabelOf(const PartRecord& part, const EquipmentRecord& equipment) {
  Label label;
  label.part_id = part.part_id;
  label.part_description = part.part_description;
  label.equipment_id = equipment.equipment_id;
  label.equipment_description = equipment.equipment_description;
  label.department = equipment.department;
  label.trade_craft = part.trade_craft;
  return label;
}

// The department to label, six characters in upper case; all blanks (the
// empty answer) labels every part.
std::string AskDepartment(Console& console) {
  console.Clear();
  console.EmptyLine();
  console.TextLine(
      "         THIS MODULE IS DESIGNED TO PRINT ON 1 1/2 INCH x 4 INCH LABELS        ");
  console.TextLine("           STRUCTURED 2 ACROSS AND 7 ROWS DOWN ON AN 8 1/2 X 11 SHEET");
  console.TextLine("                     SUCH AS AVERY LABELS STOCK NUMBER 5162");
  console.BarLine();
  console.EmptyLine();
  console.EmptyLine();
  console.TextLine("TYPE EXACT SIX CHARACTER DEPARTMENT NAME OR");
  std::string answer = FitText(console.ReadText(kDepartmentPrompt), 6);
  UpperCase(answer);
  return answer;
}

class LabelSheets {
 public:
  explicit LabelSheets(Printer& printer) : printer_(printer) {}

  void PrintRow(const Label& left, const Label& right) {
    if (rows_ > kLastRowOfSheet) {
      printer_.FormFeedLine();
      rows_ = 0;
    }
    printer_.EndLine();
    PrintLine("PART:  ", left.part_id, left.part_description, "PART:  ", right.part_id,
              right.part_description);
    printer_.EndLine();
    PrintLine("EQUIP: ", left.equipment_id, left.equipment_description,
              "EQUIP: ", right.equipment_id, right.equipment_description);
    printer_.EndLine();
    PrintLine("INVNT: ", left.inventory_id, left.inventory_description,
              "INVNT: ", right.inventory_id, right.inventory_description);
    printer_.EndLine();
    PrintLine("DEPT:  ", left.department, "TRADE: " + left.trade_craft, "DEPT:  ", right.department,
              "TRADE:  " + right.trade_craft);
    ++rows_;
  }

 private:
  // One line of a row: caption and value at columns 3 and 18 for the left
  // label, 44 and 59 for the right one.
  void PrintLine(const std::string& left_caption, const std::string& left_value,
                 const std::string& left_detail, const std::string& right_caption,
                 const std::string& right_value, const std::string& right_detail) {
    printer_.Tab(3);
    printer_.Print(left_caption + left_value);
    printer_.Tab(18);
    printer_.Print(left_detail);
    printer_.Tab(44);
    printer_.Print(right_caption + right_value);
    printer_.Tab(59);
    printer_.Print(right_detail);
    printer_.EndLine();
  }

  Printer& printer_;
  int rows_ = 99;
};

// The equipment of a part through the index; false when it has no entry.
bool FindEquipment(ReportsContext& context, const PartRecord& part, EquipmentRecord* equipment) {
  RecordNumber k = context.index().Find(IndexColumn::kEquipment, part.equipment_id);
  if (k == 0) return false;
  *equipment = context.files().equipment().Read(k);
  return true;
}

void ReportRetrievalProblem(Console& console) {
  console.TextLine(kRetrievalProblem);
  console.Pause(kProceedPrompt);
  console.Beep();
}

}  // namespace

void RunLabels(ReportsContext& context) {
  std::string department = AskDepartment(context.console());
  LabelSheets sheets(context.printer());
  Label left;
  RecordFileOf<PartRecord> parts = context.files().parts();
  PartRecord part;
  for (long n = 1; parts.Read(n, &part); ++n) {
    // A deleted part gets no label, and its equipment may be gone as well.
    if (!part.IsActive()) continue;
    EquipmentRecord equipment;
    if (!FindEquipment(context, part, &equipment)) {
      ReportRetrievalProblem(context.console());
      return;  // the label held on the left is dropped
    }
    if (!ComparesBelowZero(department) && equipment.department != department) continue;
    if (left.empty()) {
      left = LabelOf(part, equipment);
    } else {
      sheets.PrintRow(left, LabelOf(part, equipment));
      left = Label();
    }
  }
  if (!left.empty()) sheets.PrintRow(left, Label());
}

}  // namespace zol
