// The equipment change: one field of an existing record at a time, chosen
// by its number at the field menu.
#include <string>

#include "console/date_entry.h"
#include "mainmenu/equipment_dialogues.h"
#include "storage/index.h"

namespace zol {
namespace equipment {
namespace {

// Asks until the identifier is found: its record number and the answer
// (upper case), or 0 for the empty answer.
RecordNumber AskExistingIdentifier(MainMenuContext& context, std::string* answer) {
  Console& console = context.console();
  for (;;) {
    console.TextLine("ENTER AN EXISTING EQUIPMENT IDENTIFIER TO CHANGE AN EQUIPMENT RECORD (5AR):");
    *answer = console.ReadText(kBackToMenuPrompt);
    // The empty answer is tested before the look-up, so a 0 from here always means that the
    // operator wants to leave; a failed look-up stays in the loop and asks again.
    if (answer->empty()) return 0;
    RecordNumber record_number = context.master().FindEquipment(*answer);
    if (record_number != 0) return record_number;
    console.Beep();
    console.TextLine("INVALID FIVE CHARACTER EQUIPMENT IDENTIFIER; PLEASE RE-ENTER");
    console.EmptyLine();
  }
}

// The heading shows the identifier as the operator answered it, beside the description just read
// from the file, so that a wrong pick can be noticed before a field is chosen.
void ShowFieldMenu(Console& console, const std::string& answer, const EquipmentRecord& record) {
  console.Clear();
  console.EmptyLine();
  console.TextLine("EQUIPMENT IDENTIFIER: " + answer +
                   "     DESCRIPTION: " + record.equipment_description);
  console.EmptyLine();
  console.TextLine("TO CHANGE THE FIELD DESCRIBED BELOW TYPE THE FIELD # AS INDICATED");
  console.EmptyLine();
  console.EmptyLine();
  for (const char* field : {"     RETURN TO EQUIPMENT MENU . . . . . type 0",
                            "     EQUIPMENT DESCRIPTION. . . . . . . type 1",
                            "     EQUIPMENT DEPARTMENT . . . . . . . type 2",
                            "     EQUIPMENT COMMENTS . . . . . . . . type 3",
                            "     EQUIPMENT PURCHASE DATE. . . . . . type 5"}) {
    console.TextLine(field);
    console.EmptyLine();
  }
}

// The field number, asked until it is 0 to 5.
int AskFieldNumber(Console& console) {
  for (;;) {
    console.EmptyLine();
    int field =
        console.ReadInteger("ENTER MENU OPTION NUMBER NOW; THEN HIT ENTER/RETURN KEY (1N): ");
    // The switch in RunChange has a case for each number from 0 to 5 and no default. A wider range
    // here needs a new case there, or the record would be written back with nothing asked.
    if (field >= 0 && field <= 5) return field;
    console.Beep();
    console.TextLine("FIELD NUMBER IS GREATER THAN 7; PLEASE RE-ENTER OPTION");
  }
}

// Alters only the record in memory; RunChange writes it afterwards. The answer replaces the old
// text whole, so an empty answer blanks the description instead of keeping it.
void ChangeDescription(Console& console, EquipmentRecord* record) {
  console.Clear();
  ShowRuler(console, 32, 20);
  console.TextLine("CURRENT EQUIPMENT DESCRIPTION: " + record->equipment_description);
  record->equipment_description = console.ReadText("INPUT NEW DATA (20A):        ");
}

void ChangeDepartment(Console& console, EquipmentRecord* record) {
  console.Clear();
  ShowRuler(console, 24, 6);
  // The label is 23 characters long, so the current value starts in column 24, right under the
  // first of the ruler's 6 marks.
  console.TextLine("CURRENT DEPARTMENT:    " + record->department);
  record->department = console.ReadText("ENTER NEW DATA (6A): ");
  UpperCase(record->department);
}

// Every line is asked again: an empty answer blanks its line.
void ChangeComments(Console& console, EquipmentRecord* record) {
  console.Clear();
  ShowRuler(console, 28, 40);
  for (int line = 0; line < 4; ++line) {
    console.TextLine("EQUIPMENT COMMENTS LINE " + std::to_string(line + 1) + ": " +
                     record->equipment_comments[line]);
    record->equipment_comments[line] = console.ReadText("ENTER NEW DATA (40A):    ");
    if (line < 3) console.EmptyLine();
  }
}

void ChangePurchaseDate(MainMenuContext& context, EquipmentRecord* record) {
  Console& console = context.console();
  console.Clear();
  console.EmptyLine();
  console.TextLine("CURRENT EQUIPMENT PURCHASE DATE:              " +
                   DateText(record->purchase_date));
  // The old date can't be kept by hitting ENTER: AskPurchaseDate gives 0 for the empty answer, and
  // that 0 replaces it.
  record->purchase_date =
      AskPurchaseDate(context, "NEW EQUIPMENT PURCHASE DATE AS DDMMMYY (7A): ", false);
}

}  // namespace

// Each round handles one field of one record: find, read, alter in memory, write back. The
// identifier is then asked again, so changing two fields of the same record takes two rounds. The
// empty identifier or field 0 ends the loop.
void RunChange(MainMenuContext& context) {
  Console& console = context.console();
  for (;;) {
    console.Clear();
    std::string answer;
    RecordNumber record_number = AskExistingIdentifier(context, &answer);
    if (record_number == 0) return;
    // Read anew in each round, so a second change to the same record builds on what the first one
    // wrote.
    EquipmentRecord record = context.master().ReadEquipment(record_number);
    ShowFieldMenu(console, answer, record);
    switch (AskFieldNumber(console)) {
      case 0:
        return;  // nothing written
      case 1:
        ChangeDescription(console, &record);
        break;
      case 2:
        ChangeDepartment(console, &record);
        break;
      case 3:
        ChangeComments(console, &record);
        break;
      case 4:
        break;  // nothing asked: the record is written back as it was
      case 5:
        ChangePurchaseDate(context, &record);
        break;
    }
    // Reached from choices 1 to 5, as 0 has returned above. No choice alters equipment_id, so the
    // identifier that led to this record number still fits the record.
    context.master().ChangeEquipment(record_number, record);
  }
}

}  // namespace equipment
}  // namespace zol
