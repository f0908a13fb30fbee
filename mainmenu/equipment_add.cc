// The equipment add: a new record at the first free slot of the equipment
// column, run from the EQUIPMENT MENU or on behalf of a part add.
#include <string>

#include "console/input_legend.h"
#include "mainmenu/equipment_dialogues.h"

namespace zol {
namespace equipment {
namespace {

// Asks for a new identifier until one is usable: returns true with the
// identifier upper case in *answer, false for the empty answer. Nothing is
// written yet: the slot is taken only when the whole record is written, so
// that an add broken off in between leaves the index as it was.
bool AskNewIdentifier(MainMenuContext& context, std::string* answer) {
  Console& console = context.console();
  for (;;) {
    console.TextLine("ENTER UNIQUE FIVE CHARACTER EQUIPMENT IDENTIFIER TO ADD A RECORD(5AR): ");
    *answer = console.ReadText(kBackToMenuPrompt);
    if (answer->empty()) return false;
    // Throws IndexFull when no slot up to 32000 is free.
    if (context.master().ChooseEquipmentSlot(*answer) != 0) return true;
    // Already on file, or no identifier at all (it sorts below "0").
    console.Beep();
    console.TextLine("EQUIPMENT IDENTIFIER IS ALREADY ON THE MASTER FILE - NO DUPLICATES ALLOWED");
    console.Pause("HIT 'ENTER' TO PROCEED");
    console.EmptyLine();
  }
}

void AskContents(MainMenuContext& context, EquipmentRecord* record) {
  Console& console = context.console();
  console.EmptyLine();
  ShowRuler(console, 32, 20);
  record->equipment_description = console.ReadText("EQUIPMENT DESCRIPTION (20A): ");
  console.EmptyLine();
  ShowRuler(console, 19, 6);
  record->department = console.ReadText("DEPARTMENT (6A):");
  UpperCase(record->department);
  console.EmptyLine();
  console.TextLine("ENTER COMMENTS" + std::string(10, ' ') + std::string(40, 'x'));
  for (int line = 0; line < 4; ++line) {
    record->equipment_comments[line] =
        console.ReadText("COMMENT LINE " + std::to_string(line + 1) + " (40A): ");
  }
  console.EmptyLine();
  record->purchase_date =
      AskPurchaseDate(context, "EQUIPMENT PURCHASE DATE DDMMMYY FORMAT (7A): ", true);
}

}  // namespace

AddEnd RunAdd(MainMenuContext& context, AddedEquipment* added) {
  Console& console = context.console();
  for (;;) {
    console.Clear();
    ShowInputLegend(console, kWhite, kBrown, LegendWording::kEquipment);
    std::string identifier;
    if (!AskNewIdentifier(context, &identifier)) {
      context.parent_add_pending = 0;
      return AddEnd::kLeft;
    }
    EquipmentRecord record;
    record.equipment_id = identifier;
    // Never asked for anywhere in the system.
    record.units_consumed = 0;
    record.warranty_days = 0;
    record.warranty_units = 0;
    AskContents(context, &record);
    // The index entry, then the record: active, no parts attached yet.
    RecordNumber slot = context.master().AddEquipment(&record);
    if (context.parent_add_pending == 1) {
      console.Clear();
      added->record_number = slot;
      added->identifier = identifier;
      return AddEnd::kAddedForPart;
    }
  }
}

}  // namespace equipment
}  // namespace zol
