// The part change: one group of fields of one part replaced, the record
// written back, and the next part asked for. Moving a part to another
// parent keeps both parents' counts of attached parts right.
#include <optional>
#include <string>

#include "base/number_format.h"
#include "console/date_entry.h"
#include "mainmenu/part_dialogues.h"
#include "plant/master_files.h"
#include "storage/index.h"

namespace zol {
namespace parts {
namespace {

// The numbers typed are not row positions: 7 and 14 to 17 are left out. A new row needs its number
// accepted by AskFieldNumber and a case in EditField as well.
constexpr const char* kFieldMenu[14] = {
    "     RETURN TO PARTS MENU. . . . . . . . . type  0",
    "     PART DESCRIPTION. . . . . . . . . . . type  1",
    "     EQUIPMENT IDENTIFIER  . . . . . . . . type  2",
    "     PART INSPECTION COMMENTS. . . . . . . type  3",
    "     PART LUBRICATION COMMENTS . . . . . . type  4",
    "     PART REPLACEMENT COMMENTS . . . . . . type  5",
    "     PART PM MAINTENANCE FLAGS . . . . . . type  6",
    "     PART LAST INSPECTION DATE . . . . . . type  8",
    "     PART LAST LUBRICATION DATE. . . . . . type  9",
    "     PART LAST REPLACEMENT DATE. . . . . . type 10",
    "     PART INSPECTION CYCLE QUANTITIES. . . type 11",
    "     PART LUBRICATION CYCLE QUANTITIES . . type 12",
    "     PART REPLACEMENT CYCLE QUANTITIES . . type 13",
    "     PART ASSIGNED TRADE/CRAFT . . . . . . type 18",
};

// The texts for one group of four comment lines. ruler_column is the length of a label plus one,
// so that the ruler stands over the old text: "INSPECTION COMMENTS - 1ST LINE: " has 32
// characters, which gives column 33.
struct CommentEdit {
  int ruler_column;
  const char* labels[4];
  const char* prompt;
};

constexpr CommentEdit kInspectionCommentEdit = {
    33,
    {"INSPECTION COMMENTS - 1ST LINE: ", "INSPECTION COMMENTS - 2ND LINE: ",
     "INSPECTION COMMENTS - 3RD LINE: ", "INSPECTION COMMENTS - 4TH LINE: "},
    "ENTER NEW DATA (40A):         "};
constexpr CommentEdit kLubricationCommentEdit = {
    34,
    {"LUBRICATION COMMENTS - 1ST LINE: ", "LUBRICATION COMMENTS - 2ND LINE: ",
     "LUBRICATION COMMENTS - 3RD LINE: ", "LUBRICATION COMMENTS - 4TH LINE: "},
    "ENTER NEW DATA (40A):          "};
constexpr CommentEdit kReplacementCommentEdit = {
    34,
    {"REPLACEMENT COMMENTS - 1ST LINE: ", "REPLACEMENT COMMENTS - 2ND LINE: ",
     "REPLACEMENT COMMENTS - 3RD LINE: ", "REPLACEMENT COMMENTS - 4TH LINE: "},
    "ENTER NEW DATA (40A):          "};

struct FlagEdit {
  const char* status_row;
  const char* prompt;
};

// The order is inspection, lubrication, replacement; EditFlags picks the entries by index and
// pairs each with its field.
constexpr FlagEdit kFlagEdits[3] = {
    {"CURRENT INSPECTION FLAG STATUS [SEQ# = ON, 0 = OFF] IS NOW SET AT: ",
     "NEW INSPECTION FLAG STATUS OF SEQ#(4N) OR ZERO(0): "},
    {"CURRENT LUBRICATION FLAG STATUS [SEQ# = ON, 0 = OFF] IS NOW SET AT: ",
     "NEW LUBRICATION FLAG STATUS OF SEQ#(4N) OR ZERO(0): "},
    {"CURRENT REPLACEMENT FLAG STATUS [SEQ# = ON, 0 = OFF] IS NOW SET AT: ",
     "NEW REPLACEMENT FLAG STATUS OF SEQ#(4N) OR ZERO(0): "},
};

// One space shorter than kCyclePrompt, because "INSPECTION" in the row above it is one letter
// shorter than "LUBRICATION" and "REPLACEMENT".
constexpr const char* kCyclePromptInspection = "        NEW DATA AS NUMERICS (6NR):            ";
constexpr const char* kCyclePrompt = "        NEW DATA AS NUMERICS (6NR):             ";

// The part being changed, the record number it is written back to, and
// the new parent when the edit moves the part.
struct PartChange {
  // Refers to the shared part_buffer, so the edits change that buffer directly and reach the file
  // only through the write at the end of RunPartChange.
  PartRecord& part;
  RecordNumber record_number;
  // Set only by EditParent; its presence makes RunPartChange call MovePart instead of ChangePart.
  std::optional<std::string> new_parent_id;
};

// kWriteBack leads to the write in RunPartChange; kNextPart skips it and asks for another part.
enum class EditOutcome { kWriteBack, kNextPart };

// Whatever is read replaces the description, an empty answer included; the old text is shown but
// not kept as a default.
void EditDescription(Console& console, PartRecord& part) {
  console.TextLine("CURRENT PART DESCRIPTION:   " + part.part_description);
  ShowRuler(console, 29, 20);
  part.part_description = console.ReadText("ENTER NEW DATA (20A):     ");
}

void ShowNoEquipment(Console& console, const std::string& identifier) {
  console.TextLine(identifier +
                   "   THERE IS NO EQUIPMENT RECORD WITH THIS IDENTIFIER; PLEASE RE-ENTER");
  console.Beep();
}

// Asked again until an empty answer (nothing changed) or a move to a
// parent that exists. Both counts change only when both parents are found.
EditOutcome EditParent(MainMenuContext& context, PartChange& change) {
  Console& console = context.console();
  PartRecord& part = change.part;
  for (;;) {
    console.EmptyLine();
    console.TextLine("CURRENT EQUIPMENT IDENTIFIER                           " + part.equipment_id);
    console.TextLine("ENTER NEW FIVE CHARACTER EQUIPMENT IDENTIFIER (5AR): ");
    std::string new_parent_id =
        console.ReadText("OTHERWISE HIT 'ENTER' TO RETURN TO CHANGE MENU       ");
    // Nothing in the part has been touched yet, so leaving here needs no write.
    if (new_parent_id.empty()) return EditOutcome::kNextPart;
    UpperCase(new_parent_id);
    // Only checks the move. part.equipment_id keeps the old parent throughout this method, and the
    // new one travels in change.new_parent_id. With PUMP1 stored and "pump2" typed, CheckMove gets
    // PUMP2; on kDone that text goes on to MovePart.
    switch (context.master().CheckMove(part, new_parent_id)) {
      // The parent stored in the part was not found, so the message names that identifier and not
      // the one just typed.
      case PartMove::kNoCurrentParent:
        console.EmptyLine();
        ShowNoEquipment(console, part.equipment_id);
        continue;
      case PartMove::kNoNewParent:
        ShowNoEquipment(console, new_parent_id);
        continue;
      case PartMove::kDone:
        // Leaves only the switch; the continue statements above restart the question loop.
        break;
    }
    // Both counts and the part are written back together.
    change.new_parent_id = new_parent_id;
    return EditOutcome::kWriteBack;
  }
}

// Goes through all four lines in order, showing the old text and then replacing it with the
// answer. An empty answer clears its line, so a line that should stay has to be typed again.
void EditComments(Console& console, const CommentEdit& edit, CommentLines* lines) {
  ShowRuler(console, edit.ruler_column, 40);
  for (int line = 0; line < 4; ++line) {
    console.TextLine(edit.labels[line] + (*lines)[line]);
    (*lines)[line] = console.ReadText(edit.prompt);
    if (line < 3) console.EmptyLine();
  }
}

// Flags take 0 to 32767; a negative answer is refused but stays in the
// field, and in its status row, until a valid one replaces it.
void EditFlag(Console& console, const FlagEdit& edit, int16_t* flag) {
  for (;;) {
    console.TextLine(edit.status_row + ListForm(*flag));
    *flag = console.ReadInteger(edit.prompt);
    // The only way out of the loop. As the record is written after this returns, a refused
    // negative value stays in the buffer and is not written by this edit.
    if (*flag >= 0) return;
    console.Beep();
    console.TextLine("INPUT ERROR; PLEASE RE-ENTER VALID DATA");
    console.EmptyLine();
  }
}

// Asks for all three flags one after the other; field 6 gives no way to pick a single one.
void EditFlags(Console& console, PartRecord& part) {
  EditFlag(console, kFlagEdits[0], &part.inspection_flag);
  console.EmptyLine();
  EditFlag(console, kFlagEdits[1], &part.lubrication_flag);
  console.EmptyLine();
  EditFlag(console, kFlagEdits[2], &part.replacement_flag);
}

// Unlike the add, an empty date is refused: the edit ends only with a date.
void EditDate(MainMenuContext& context, const char* row, const char* prompt, float* day_number) {
  Console& console = context.console();
  for (;;) {
    // Shows the date still stored: a refused answer leaves *day_number alone, so each new try
    // begins with the same row.
    console.TextLine(row + DateText(*day_number));
    std::string answer = console.ReadText(prompt);
    DateParts date;
    // The empty test has to come first, because DateToDayNumber accepts an empty answer and gives
    // day number 0, which the part add relies on. Accepted dates take the same form as
    // state().today, where 22JUN91 is 91173: year 91 times 1000 plus day 173.
    if (!answer.empty() && DateToDayNumber(console, answer, context.state().today, &date)) {
      *day_number = date.day_number;
      return;
    }
    console.Beep();
    console.TextLine("DATE INPUT ERROR; PLEASE RE-ENTER DATE");
    console.EmptyLine();
  }
}

// Takes the number as read, with no range check and no second question, as the part add does. The
// add's prompts give zero the meaning of blocking that kind of work.
void EditCycle(Console& console, const char* row, const char* prompt, float* cycle) {
  console.TextLine(row + ListForm(*cycle));
  *cycle = console.ReadSingle(prompt);
}

void EditTradeCraft(Console& console, PartRecord& part) {
  console.EmptyLine();
  console.TextLine("CURRENT ASSIGNED TRADE/CRAFT:     " + part.trade_craft);
  ShowRuler(console, 35, 6, 'X');
  part.trade_craft = console.ReadText("NEW DATA AS ALPHANUMERICS (6A): ");
  // Stored in capitals, as in the part add, so both ways of entering a trade/craft give the same
  // text.
  UpperCase(part.trade_craft);
}

// Runs the edit for one field number on the buffer and tells RunPartChange whether to write. Only
// field 2 can answer kNextPart, since its question may be left without a change.
EditOutcome EditField(MainMenuContext& context, int field, PartChange& change) {
  Console& console = context.console();
  PartRecord& part = change.part;
  console.Clear();
  switch (field) {
    case 1:
      EditDescription(console, part);
      break;
    case 2:
      return EditParent(context, change);
    case 3:
      EditComments(console, kInspectionCommentEdit, &part.inspection_comments);
      break;
    case 4:
      EditComments(console, kLubricationCommentEdit, &part.lubrication_comments);
      break;
    case 5:
      EditComments(console, kReplacementCommentEdit, &part.replacement_comments);
      break;
    case 6:
      EditFlags(console, part);
      break;
    case 8:
      EditDate(context,
               "LAST INSPECTION DATE: ", "INPUT NEW LAST INSPECTION DATE IN DDMMMYY FORMAT (7A): ",
               &part.last_inspection_date);
      break;
    case 9:
      EditDate(
          context, "LAST LUBRICATION DATE: ",
          "INPUT NEW LAST LUBRICATION DATE IN DDMMMYY FORMAT (7A): ", &part.last_lubrication_date);
      break;
    case 10:
      EditDate(
          context, "LAST REPLACEMENT DATE: ",
          "INPUT NEW LAST REPLACEMENT DATE IN DDMMMYY FORMAT (7A): ", &part.last_replacement_date);
      break;
    case 11:
      EditCycle(console, "CURRENT NUMBER OF INSPECTION CYCLE QUANTITIES:  ", kCyclePromptInspection,
                &part.inspection_cycle);
      break;
    case 12:
      EditCycle(console, "CURRENT NUMBER OF LUBRICATION CYCLE QUANTITIES:  ", kCyclePrompt,
                &part.lubrication_cycle);
      break;
    case 13:
      EditCycle(console, "CURRENT NUMBER OF REPLACEMENT CYCLE QUANTITIES:  ", kCyclePrompt,
                &part.replacement_cycle);
      break;
    case 18:
      EditTradeCraft(console, part);
      break;
  }
  // A number without a case would also arrive here and write the record back unchanged;
  // AskFieldNumber keeps such numbers out.
  return EditOutcome::kWriteBack;
}

// Prints the identifier as the operator typed it, not the part_id from the record; the description
// comes from the record just read.
void ShowFieldMenu(Console& console, const std::string& identifier, const PartRecord& part) {
  console.Clear();
  console.EmptyLine();
  console.TextLine("PART IDENTIFIER:" + identifier + "      DESCRIPTION: " + part.part_description);
  console.TextLine("TO CHANGE THE FIELD DESCRIBED BELOW TYPE THE FIELD # AS INDICATED");
  console.EmptyLine();
  for (const char* row : kFieldMenu) console.TextLine(row);
  console.EmptyLine();
}

// The number of a field to change, or 0 for the PARTS MENU. Numbers in
// range that name no field (7, 14 to 17) are asked again without a word.
int AskFieldNumber(Console& console) {
  for (;;) {
    int field =
        console.ReadInteger("ENTER MENU OPTION NUMBER NOW; THEN HIT ENTER/RETURN KEY (2N): ");
    // Accepts 0 to 18 at this point: -1 and 19 both get the beep and the message.
    if (field < 0 || field >= 19) {
      console.Beep();
      console.TextLine("FIELD NUMBER ENTERED IS GREATER THAN 19; PLEASE RE-ENTER");
      continue;
    }
    if (field == 7 || (field >= 14 && field <= 17)) continue;
    return field;
  }
}

// Returns the identifier of an existing part and its record number, or an
// empty identifier when the operator goes back to the PARTS MENU.
std::string AskPartToChange(MainMenuContext& context, RecordNumber* record_number) {
  Console& console = context.console();
  for (;;) {
    console.Clear();
    console.TextLine("ENTER AN EXISTING PART IDENTIFIER TO CHANGE A PARTS RECORD (5AR):");
    std::string identifier = console.ReadText("OTHERWISE HIT 'ENTER' TO RETURN TO THE PARTS MENU");
    // Tested before the lookup, so an empty answer always means going back and is never searched
    // for.
    if (identifier.empty()) return identifier;
    *record_number = context.master().FindPart(identifier);
    // Record number 0 means that no part was found; the caller therefore gets a non-empty
    // identifier only together with a usable number.
    if (*record_number != 0) return identifier;
    console.Beep();
    console.EmptyLine();
    console.TextLine("NO MATCHING RECORD FOR THIS IDENTIFIER");
    console.Pause("HIT 'ENTER' TO PROCEED");
  }
}

}  // namespace

// Each round reads one part, changes one field or group and writes once, so a second field of the
// same part needs its identifier typed again. An empty identifier or field 0 ends the loop.
void RunPartChange(MainMenuContext& context) {
  for (;;) {
    RecordNumber record_number = 0;
    std::string identifier = AskPartToChange(context, &record_number);
    if (identifier.empty()) return;
    // Loads the whole record, since the whole record is written back later. This also replaces
    // what the part add left in the shared buffer; the add sets pm_basis and the other unasked
    // fields anew for each part.
    context.part_buffer = context.master().ReadPart(record_number);
    PartChange change{context.part_buffer, record_number, std::nullopt};
    ShowFieldMenu(context.console(), identifier, change.part);
    int field = AskFieldNumber(context.console());
    // Leaves before any edit, so the part just read stays as it is on file.
    if (field == 0) return;
    if (EditField(context, field, change) == EditOutcome::kNextPart) continue;
    context.console().Clear();
    if (change.new_parent_id) {
      // change.part still names the old parent here, so MovePart receives both sides of the move:
      // the old identifier in the part and the new one as its own argument.
      context.master().MovePart(change.record_number, &change.part, *change.new_parent_id);
    } else {
      context.master().ChangePart(change.record_number, &change.part);
    }
  }
}

}  // namespace parts
}  // namespace zol
