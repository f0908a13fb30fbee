// The equipment delete: refused while parts still name the equipment,
// otherwise confirmed with YES; the index slot is freed and the record
// marked deleted, so the next add reuses its record number.
#include <string>

#include "base/number_format.h"
#include "mainmenu/equipment_dialogues.h"
#include "plant/master_files.h"
#include "storage/index.h"

namespace zol {
namespace equipment {
namespace {

void ShowDeleteRefused(Console& console, const EquipmentRecord& record) {
  console.Beep();
  console.EmptyLine();
  console.EmptyLine();
  console.TextLine("THIS EQUIPMENT RECORD CAN NOT BE DELETED");
  console.TextLine("THERE ARE STILL" + ListForm(record.parts_attached) +
                   "PARTS RECORD(S) ON THE SYSTEM");
  console.TextLine("THAT REQUIRE THE PRESENCE OF THIS EQUIPMENT RECORD");
  console.EmptyLine();
  console.TextLine("ALL PARTS RECORDS BELONGING TO THIS PIECE OF EQUIPMENT MUST BE");
  console.TextLine("DELETED BEFORE THIS EQUIPMENT RECORD CAN BE DELETED");
  console.EmptyLine();
  console.Pause("HIT 'ENTER' TO RETURN TO THE EQUIPMENT MENU");
}

bool ConfirmDelete(Console& console, const EquipmentRecord& record) {
  console.EmptyLine();
  console.TextLine("EQUIPMENT IDENTIFIER: " + record.equipment_id + "    " +
                   record.equipment_description);
  console.EmptyLine();
  std::string answer =
      console.ReadText("TYPE 'YES' IF YOU REALLY WANT TO DELETE THIS VITAL RECORD (3AR):");
  UpperCase(answer);
  if (answer == "YES") return true;
  console.EmptyLine();
  console.Beep();
  console.TextLine("THIS EQUIPMENT RECORD HAS NOT BEEN DELETED");
  console.Pause("HIT ENTER TO PROCEED");
  return false;
}

}  // namespace

void RunDelete(MainMenuContext& context) {
  Console& console = context.console();
  for (;;) {
    console.Clear();
    console.TextLine("ENTER AN EXISTING EQUIPMENT IDENTIFIER TO DELETE AN EQUIPMENT RECORD (5AR):");
    std::string answer = console.ReadText(kBackToMenuPrompt);
    if (answer.empty()) return;
    RecordNumber record_number = context.master().FindEquipment(answer);
    if (record_number == 0) {
      console.EmptyLine();
      console.Beep();
      console.TextLine("THIS IS NOT A VALID FIVE CHARACTER EQUIPMENT IDENTIFIER");
      console.Pause("HIT THE ENTER KEY TO PROCEED");
      continue;
    }
    EquipmentRecord record = context.master().ReadEquipment(record_number);
    if (MasterFiles::HasPartsAttached(record)) {
      ShowDeleteRefused(console, record);
      return;
    }
    // The slot freed first, then the record marked; every other byte of
    // both records stays as it was.
    if (ConfirmDelete(console, record)) context.master().DeleteEquipment(record_number);
  }
}

}  // namespace equipment
}  // namespace zol
