// The part add: a new part with its parent equipment, its comments, its
// last PM dates, its cycles and its trade/craft. Nothing is written until
// the identifier is registered at the very end.
#include <string>

#include "console/date_entry.h"
#include "console/input_legend.h"
#include "mainmenu/part_dialogues.h"
#include "plant/master_files.h"
#include "storage/index.h"

namespace zol {
namespace parts {
namespace {

constexpr const char* kInspectionCommentPrompts[4] = {
    "COMMENT LINE1 FOR INSPECT (40A):  ", "COMMENT LINE2 FOR INSPECT (40A):  ",
    "COMMENT LINE3 FOR INSPECT (40A):  ", "COMMENT LINE4 FOR INSPECT (40A):  "};
constexpr const char* kLubricationCommentPrompts[4] = {
    "COMMENT LINE1 FOR LUB (40A):      ", "COMMENT LINE2 FOR LUB (40A):      ",
    "COMMENT LINE3 FOR LUB (40A):      ", "COMMENT LINE4 FOR LUB (40A):      "};
constexpr const char* kReplacementCommentPrompts[4] = {
    "COMMENT LINE1 FOR REPLACE (40A):  ", "COMMENT LINE2 FOR REPLACE (40A):  ",
    "COMMENT LINE3 FOR REPLACE (40A):  ", "COMMENT LINE4 FOR REPLACE (40A):  "};

// Comment answers begin in column 37, under the ruler.
constexpr int kCommentColumn = 37;

enum class AddOutcome { kNextPart, kPartsMenu, kEquipmentMenuFollowed };
enum class ParentOutcome { kFound, kAbandoned, kEquipmentMenuFollowed };

// The parent equipment of the part being added, kept from the moment it is
// found until the part is written.
struct Parent {
  RecordNumber record_number = 0;
  std::string identifier;
  bool created_now = false;  // by the equipment add run for this part
};

// Returns the identifier typed (upper case), or an empty text when the
// operator goes back to the PARTS MENU.
std::string AskPartIdentifier(Console& console) {
  console.Clear();
  ShowInputLegend(console, kWhite, kMagenta, LegendWording::kPart);
  console.TextLine("ENTER UNIQUE FIVE CHARACTER PART IDENTIFIER TO ADD A NEW PARTS RECORD (5AR): ");
  std::string identifier = console.ReadText("OTHERWISE HIT 'ENTER' TO RETURN TO THE PARTS MENU: ");
  UpperCase(identifier);
  return identifier;
}

void RefuseDuplicate(Console& console) {
  console.Beep();
  console.EmptyLine();
  console.TextLine("THERE IS ALREADY A PARTS RECORD ON FILE WITH THIS IDENTIFIER");
  console.Pause("HIT 'ENTER' TO PROCEED");
}

// The parent question, asked again as long as the operator types something
// after a parent that was not found.
ParentOutcome AskForParent(MainMenuContext& context, Parent* parent, MenuExit* exit) {
  Console& console = context.console();
  for (;;) {
    context.parent_add_pending = 0;
    console.EmptyLine();
    console.SetColours(kWhite, kRed);
    console.FullWidthLine("NOTE: A 'PARENT' EQUIPMENT RECORD ASSOCIATED WITH THIS PART NUMBER");
    console.FullWidthLine("      MUST HAVE BEEN PREVIOUSLY LOADED ONTO THE SYSTEM");
    console.SetColours(kWhite, kBlue);
    console.FullWidthLine();
    std::string answer =
        console.ReadText("TYPE 'YES' IF YOU WISH TO ENTER A NEW EQUIPMENT RECORD NOW (3AR): ");
    UpperCase(answer);
    if (answer == "YES") {
      context.parent_add_pending = 1;
      if (!AddEquipmentForPart(context, &parent->record_number, &parent->identifier, exit)) {
        return ParentOutcome::kEquipmentMenuFollowed;
      }
      parent->created_now = true;
      return ParentOutcome::kFound;
    }
    console.EmptyLine();
    parent->identifier =
        console.ReadText("OTHERWISE ENTER THE ASSOCIATED EQUIPMENT RECORD IDENTIFIER NOW (5AR): ");
    parent->record_number = context.master().FindEquipment(parent->identifier);
    if (parent->record_number != 0) return ParentOutcome::kFound;
    console.EmptyLine();
    console.Beep();
    console.TextLine("THERE IS NO MATCHING EQUIPMENT RECORD WITH THIS IDENTIFIER");
    // Enter alone gives the part up; anything typed asks for the parent again.
    if (console.ReadText("HIT 'ENTER' TO PROCEED").empty()) return ParentOutcome::kAbandoned;
  }
}

void ConfirmNewParent(MainMenuContext& context) {
  Console& console = context.console();
  console.Clear();
  console.SetColours(kWhite, kBrown);
  console.FullWidthLine("NOTE: ********** NEW EQUIPMENT RECORD CREATED SUCCESSFULLY");
  console.FullWidthLine("      ********** CONTROL IS NOW RETURNED TO THE PARTS MENU");
  console.SetColours(kWhite, kBlue);
  console.EmptyLine();
  context.parent_add_pending = 0;
}

void AskCommentLines(Console& console, const char* const prompts[4], CommentLines* lines) {
  for (int line = 0; line < 4; ++line) (*lines)[line] = console.ReadText(prompts[line]);
}

void AskComments(Console& console, PartRecord* part) {
  console.EmptyLine();
  console.TextLine("ENTER PARTS COMMENTS" + std::string(16, ' ') + std::string(40, 'x'));
  AskCommentLines(console, kInspectionCommentPrompts, &part->inspection_comments);
  console.EmptyLine();
  ShowRuler(console, kCommentColumn, 40);
  AskCommentLines(console, kLubricationCommentPrompts, &part->lubrication_comments);
  console.EmptyLine();
  ShowRuler(console, kCommentColumn, 40);
  AskCommentLines(console, kReplacementCommentPrompts, &part->replacement_comments);
}

// One try at a last PM date: true with the day number (0 for an empty
// answer) when the date is accepted.
bool TryLastDate(MainMenuContext& context, const char* row, const char* prompt, float* day_number) {
  Console& console = context.console();
  console.TextLine(row);
  std::string answer = console.ReadText(prompt);
  DateParts date;
  if (!DateToDayNumber(console, answer, context.state().today, &date)) {
    console.TextLine("INPUT DATE ERROR; PLEASE RE-ENTER");
    console.Beep();
    return false;
  }
  *day_number = date.day_number;
  return true;
}

// An empty inspection date asks for an inspection at once (flag 1); empty
// lubrication and replacement dates count from today.
void AskLastDates(MainMenuContext& context, PartRecord* part) {
  Console& console = context.console();
  const float today = context.state().today;
  float day_number = 0;
  console.EmptyLine();
  do {
    console.EmptyLine();
  } while (!TryLastDate(context, "LAST INSPECTION DATE AS DDMMMYY (7A): ",
                        "OTHERWISE HIT 'ENTER' TO INITIATE AN IMMEDIATE INSPECTION ", &day_number));
  console.EmptyLine();
  part->last_inspection_date = day_number;
  part->inspection_flag = day_number == 0 ? 1 : 0;

  while (!TryLastDate(context, "LAST LUBRICATION DATE AS DDMMMYY (7A): ",
                      "OTHERWISE HIT 'ENTER' TO PLUG IN TODAY'S DATE", &day_number)) {
  }
  console.EmptyLine();
  part->last_lubrication_date = day_number == 0 ? today : day_number;

  while (!TryLastDate(context, "LAST REPLACEMENT DATE AS DDMMMYY (7A): ",
                      "OTHERWISE HIT 'ENTER' TO PLUG IN TODAY'S DATE", &day_number)) {
  }
  console.EmptyLine();
  part->last_replacement_date = day_number == 0 ? today : day_number;
  console.EmptyLine();
  console.EmptyLine();
}

// Cycles are stored as typed: no range check, fractions kept.
void AskCycles(Console& console, PartRecord* part) {
  console.TextLine("NUMBER OF DAYS UNTIL NEXT INSPECTION (6N): ");
  part->inspection_cycle = console.ReadSingle("OTHERWISE ENTER ZERO TO BLOCK OUT INSPECTIONS ");
  console.EmptyLine();
  console.TextLine("NUMBER OF DAYS UNTIL NEXT LUBRICATION (6N):");
  part->lubrication_cycle = console.ReadSingle("OTHERWISE ENTER ZERO TO BLOCK OUT LUBRICATIONS ");
  console.EmptyLine();
  console.TextLine("NUMBER OF DAYS UNTIL NEXT REPLACEMENT (6N):");
  part->replacement_cycle = console.ReadSingle("OTHERWISE ENTER ZERO TO BLOCK OUT REPLACEMENTS ");
}

// The fields a new part gets without a question.
void SetNewPartFields(PartRecord* part) {
  part->record_marker = kActiveMarker;
  part->pm_basis = "D";
  part->lubrication_flag = 0;
  part->replacement_flag = 0;
  part->percent_wear = 0;
  part->units_to_date = 0;
  part->reserved_code = " ";
  part->deleted_flag = 0;
  part->reserved_text = std::string(5, '\0');
}

void AskTradeCraft(Console& console, PartRecord* part) {
  console.EmptyLine();
  console.EmptyLine();
  ShowRuler(console, 48, 6);
  part->trade_craft = console.ReadText("ENTER ASSIGNED TRADE/CRAFT FOR PART PM (6A): ");
  UpperCase(part->trade_craft);
}

// Registers the identifier and writes the part and its parent's count, in
// that order. An identifier that counts as none (it sorts below "0") is
// refused here, after every question, with nothing written.
void WriteNewPart(MainMenuContext& context, const Parent& parent) {
  if (context.master().AddPart(context.part_buffer, parent.record_number) != 0) return;
  Console& console = context.console();
  console.Beep();
  console.TextLine("THIS PART HAS NOT BEEN ADDED TO THE FILE");
  console.Pause("ERROR WHILE ADDING RECORD; HIT 'ENTER'TO PROCEED");
  console.EmptyLine();
}

AddOutcome AddOnePart(MainMenuContext& context, MenuExit* exit) {
  Console& console = context.console();
  std::string identifier = AskPartIdentifier(console);
  if (identifier.empty()) return AddOutcome::kPartsMenu;
  if (context.master().FindPart(identifier) != 0) {
    RefuseDuplicate(console);
    return AddOutcome::kNextPart;
  }
  PartRecord& part = context.part_buffer;
  part.part_id = identifier;
  console.EmptyLine();
  ShowRuler(console, 26, 20);
  part.part_description = console.ReadText("PART DESCRIPTION (20A):");

  Parent parent;
  switch (AskForParent(context, &parent, exit)) {
    case ParentOutcome::kFound:
      break;
    case ParentOutcome::kAbandoned:
      return AddOutcome::kNextPart;
    case ParentOutcome::kEquipmentMenuFollowed:
      return AddOutcome::kEquipmentMenuFollowed;
  }
  console.EmptyLine();
  if (parent.created_now) ConfirmNewParent(context);
  part.equipment_id = parent.identifier;

  AskComments(console, &part);
  AskLastDates(context, &part);
  AskCycles(console, &part);
  SetNewPartFields(&part);
  AskTradeCraft(console, &part);
  WriteNewPart(context, parent);
  return AddOutcome::kNextPart;
}

}  // namespace

std::optional<MenuExit> RunPartAdd(MainMenuContext& context) {
  for (;;) {
    MenuExit exit = MenuExit::kMainMenu;
    switch (AddOnePart(context, &exit)) {
      case AddOutcome::kNextPart:
        break;
      case AddOutcome::kPartsMenu:
        return std::nullopt;
      case AddOutcome::kEquipmentMenuFollowed:
        return exit;
    }
  }
}

}  // namespace parts
}  // namespace zol
