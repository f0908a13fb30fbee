// The part delete: the part marked deleted, its identifier freed in the
// index and its parent's count of attached parts lowered, in that order.
#include <string>

#include "mainmenu/part_dialogues.h"
#include "plant/master_files.h"
#include "storage/index.h"

namespace zol {
namespace parts {
namespace {

// Returns the record number of the part to delete, or 0 when the operator
// goes back to the PARTS MENU.
RecordNumber AskPartToDelete(MainMenuContext& context) {
  Console& console = context.console();
  for (;;) {
    console.Clear();
    console.TextLine("ENTER AN EXISTING PART IDENTIFIER TO DELETE A PARTS RECORD (5AR):");
    std::string identifier = console.ReadText("OTHERWISE HIT 'ENTER' TO RETURN TO THE PARTS MENU");
    if (identifier.empty()) return 0;
    RecordNumber record_number = context.master().FindPart(identifier);
    if (record_number != 0) return record_number;
    console.EmptyLine();
    console.Beep();
    console.TextLine("THIS IS NOT A VALID PART IDENTIFIER");
    console.Pause("HIT THE ENTER KEY TO PROCEED");
  }
}

bool ConfirmDelete(Console& console, const PartRecord& part) {
  console.EmptyLine();
  console.TextLine("PART IDENTIFIER: " + part.part_id + "    " + part.part_description);
  console.EmptyLine();
  std::string answer =
      console.ReadText("TYPE 'YES' IF YOU REALLY WANT TO DELETE THIS VITAL RECORD (3AR)");
  UpperCase(answer);
  return answer == "YES";
}

void ShowNotDeleted(Console& console) {
  console.EmptyLine();
  console.TextLine("THIS PARTS RECORD HAS NOT BEEN DELETED");
  console.Beep();
  console.Pause("HIT ENTER TO PROCEED");
}

// The part is already deleted when its parent turns out to be missing: the
// operator is told so, and that no equipment count was changed.
void ShowParentMissing(Console& console) {
  console.TextLine("DELETE EQUIPMENT RECORD ERROR");
  console.EmptyLine();
  console.TextLine("THIS PARTS RECORD HAS BEEN DELETED; ITS EQUIPMENT RECORD WAS NOT FOUND");
  console.TextLine("NO EQUIPMENT RECORD PARTS COUNT HAS BEEN CHANGED");
  console.Beep();
  console.Pause("HIT ENTER TO PROCEED");
}

}  // namespace

void RunPartDelete(MainMenuContext& context) {
  Console& console = context.console();
  for (;;) {
    RecordNumber record_number = AskPartToDelete(context);
    if (record_number == 0) return;
    context.part_buffer = context.master().ReadPart(record_number);
    if (!ConfirmDelete(console, context.part_buffer)) {
      ShowNotDeleted(console);
      continue;
    }
    if (!context.master().DeletePart(record_number, &context.part_buffer)) {
      ShowParentMissing(console);
    }
  }
}

}  // namespace parts
}  // namespace zol
