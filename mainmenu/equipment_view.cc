// The equipment view: one record on the screen, with its record number,
// for the operator's own screen print.
#include <string>

#include "base/number_format.h"
#include "console/date_entry.h"
#include "mainmenu/equipment_dialogues.h"

namespace zol {
namespace equipment {
namespace {

// Asks until the identifier is found: its record number and the answer
// (upper case), or 0 for the empty answer.
RecordNumber AskIdentifierToView(MainMenuContext& context, std::string* answer) {
  Console& console = context.console();
  for (;;) {
    console.TextLine("ENTER AN EXISTING EQUIPMENT IDENTIFIER TO VIEW THE RECORD (5AR): ");
    *answer = console.ReadText(kBackToMenuPrompt);
    if (answer->empty()) return 0;
    RecordNumber record_number = context.master().FindEquipment(*answer);
    if (record_number != 0) return record_number;
    console.Beep();
    console.TextLine("THIS IS AN INVALID EQUIPMENT IDENTIFIER; PLEASE RE-ENTER");
    console.EmptyLine();
  }
}

void ShowEquipment(MainMenuContext& context, const std::string& answer, RecordNumber record_number,
                   const EquipmentRecord& record) {
  Console& console = context.console();
  console.EmptyLine();
  console.TextLine("EQUIPMENT IDENTIFIER: " + answer + "   " +
                   ListForm(static_cast<int>(record_number)) +
                   "   DESCRIPTION: " + record.equipment_description);
  console.EmptyLine();
  console.TextLine("DEPARTMENT: " + record.department);
  console.EmptyLine();
  for (int line = 0; line < 4; ++line) {
    console.TextLine("COMMENTS " + std::to_string(line + 1) + ": " +
                     record.equipment_comments[line]);
  }
  console.EmptyLine();
  console.TextLine("EQUIPMENT PURCHASE DATE: " + DateText(record.purchase_date));
  console.EmptyLine();
  console.TextLine("NUMBER OF PARTS RECORDS ATTACHED TO THIS EQUIPMENT RECORD: " +
                   ListForm(record.parts_attached));
  console.EmptyLine();
  // The printed copy is the platform's own screen print.
  console.Pause("HIT 'PRINT SCREEN' KEY FOR A PRINTED COPY; THEN HIT ENTER TO VIEW NEXT RECORD: ");
}

}  // namespace

void RunView(MainMenuContext& context) {
  Console& console = context.console();
  for (;;) {
    console.Clear();
    std::string answer;
    RecordNumber record_number = AskIdentifierToView(context, &answer);
    if (record_number == 0) return;
    console.Clear();
    ShowEquipment(context, answer, record_number, context.master().ReadEquipment(record_number));
  }
}

}  // namespace equipment
}  // namespace zol
