#include "workorder/ticket_entry.h"

#include <string>

#include "base/number_format.h"
#include "base/records.h"
#include "console/date_entry.h"
#include "plant/completed_ticket.h"
#include "storage/index.h"

namespace zol {
namespace {

// Said at the part prompt or at the date prompt, typed exactly so.
constexpr const char* kSkipWord = "KWAZ";

// The title bar of every ticket.
constexpr const char* kTitle = "COMPLETED WORK ORDER TICKET DATA ENTRY MODULE";
constexpr int kTitleColumn = 18;

// The part identifier.
constexpr const char* kPartRequest =
    "ENTER AN EXISTING PART IDENTIFIER TO REPORT WORKORDER PM ACTIVITY (5AR)";
constexpr const char* kPartPrompt = "OTHERWISE HIT 'ENTER' TO RETURN TO THE MAIN MENU";
constexpr const char* kInvalidPart = "INVALID PART IDENTIFIER; PLEASE RE-ENTER";
constexpr const char* kPartNotUpdated = "THIS PART RECORD HAS NOT BEEN UPDATED";
constexpr const char* kInvalidEquipmentPause =
    "PART RECORD CONTAINS INVALID EQUIPMENT IDENTIFIER; HIT ENTER TO CONTINUE";

// The part and its equipment, shown once found.
constexpr const char* kPartLabel = "PART IDENTIFIER:      ";
constexpr const char* kPartDescriptionLabel = "   PART DESCRIPTION:      ";
constexpr const char* kEquipmentLabel = "EQUIPMENT IDENTIFIER: ";
constexpr const char* kEquipmentDescriptionLabel = "   EQUIPMENT DESCRIPTION: ";
constexpr int kDescriptionColumn = 30;

// The kind of maintenance.
constexpr const char* kKindPrompt =
    "ENTER (I)NSPECTION, (L)UBRICATION OR (R)EPLACEMENT: I, L or R (1AR): ";
constexpr const char* kKindRefused = "MAINTENANCE TYPE UNACCEPTABLE; PLEASE RE-ENTER";
constexpr const char* kBlockedOutPause = "THIS PART HAS NOT BEEN UPDATED; HIT 'ENTER' TO PROCEED";

std::string BlockedOutMessage(PmKind kind) {
  switch (kind) {
    case PmKind::kInspection:
      return "INSPECTION PM WAS BLOCKED OUT FOR THIS PART WHEN ADDED TO THE SYSTEM";
    case PmKind::kLubrication:
      return "LUBRICATION PM WAS BLOCKED OUT FOR THIS PART WHEN ADDED TO THE SYSTEM";
    case PmKind::kReplacement:
      return "REPLACEMENT PM WAS BLOCKED OUT FOR THIS PART WHEN ADDED TO THE SYSTEM";
  }
  return "";
}

// The maintenance date.
constexpr const char* kDatePrompt = "ENTER MAINTENANCE DATE IN DDMMMYY FORMAT (7AR)";
constexpr const char* kDateRefused = "DATE INPUT ERROR; PLEASE RE-ENTER";

// The man-hours.
constexpr const char* kHoursLegend = "HHH = HOURS EXPENDED";
constexpr const char* kMinutesLegend = "MM  = MINUTES EXPENDED [separated by a colon]";
constexpr const char* kManHoursPrompt =
    "ENTER # OF MANHOURS TO COMPLETE THE PM ACTIVITY AS 'HHH:MM' (3:2NR):";
constexpr const char* kNoColon = "************** YOU DID NOT ENTER THE COLON **************";
constexpr const char* kMinutesRefused = "ERROR IN MM MINUTES; NOTE THE PLACEMENT OF THE COLON";
constexpr const char* kHoursRefused = "ERROR IN HHH HOURS; NOTE THE PLACEMENT OF THE COLON";

// The history size warning. It names drive C whatever the data drive is.
constexpr const char* kWarningCountBefore = "WARNING: YOUR HISTORY FILE NOW CONTAINS ";
constexpr const char* kWarningCountAfter = " RECORDS";
constexpr const char* kWarningAdvice[] = {
    "YOU SHOULD COPY THE 'PM$HISTY.DAT' FILE TO A BACK-UP DISKETTE FOR FUTURE",
    "USE AND THEN DELETE THE CURRENT 'PM$HISTY.DAT' ON YOUR 'C' DRIVE",
    "***** IF THIS FILE IS NOT PURGED IT WILL CAUSE YOU TO RUN OUT OF DISK SPACE",
};
constexpr const char* kWarningPause = "HIT 'ENTER' TO PROCEED";

// A ticket refused because the history cannot count another record.
constexpr const char* kHistoryFull[] = {
    "THE HISTORY FILE 'PM$HISTY.DAT' IS FULL: IT HOLDS 32767 RECORDS",
    "COPY IT TO A BACK-UP DISKETTE AND DELETE IT BEFORE ENTERING MORE TICKETS",
};

// One completed work order ticket as the operator reports it, with the
// part's equipment that the screen shows.
struct Ticket : CompletedTicket {
  EquipmentRecord equipment;
};

class TicketEntry {
 public:
  explicit TicketEntry(ProgramRun& run) : run_(run), console_(run.console) {}

  [[noreturn]] void Run() {
    StartUp();
    bool new_screen = true;
    for (;;) {
      if (new_screen) ShowTitle();
      new_screen = EnterTicket();
    }
  }

 private:
  void StartUp() {
    run_.OpenFiles({DataFile::kParts, DataFile::kEquipment, DataFile::kControl, DataFile::kHistory,
                    DataFile::kIndex});
    history_count_ = HistoryCountOfLength(run_.files->history().LengthBytes());
    // Normal text from the start, so that the first ticket's screen is
    // cleared to blue like every one after it.
    console_.SetColours(kWhite, kBlue);
  }

  void ShowTitle() {
    console_.Clear();
    console_.SetColours(kWhite, kYellow);
    console_.FullWidthLine();
    console_.Tab(kTitleColumn);
    console_.FullWidthLine(kTitle);
    console_.BarLine();
    console_.SetColours(kWhite, kBlue);
  }

  // One ticket from the part prompt to the writes. Returns whether the next
  // one starts on a new screen (false: straight back to the part prompt).
  bool EnterTicket() {
    Ticket ticket;
    AskForPart(&ticket);
    ShowPart(ticket);
    ticket.kind = AskForKind();
    if (IsBlockedOut(ticket.part, ticket.kind)) {
      ExplainBlockedOut(ticket.kind);
      return true;
    }
    ticket.maintenance_date = AskForDate();
    ticket.man_hours = AskForManHours();
    if (!HistoryHasRoom(history_count_)) {
      RefuseHistoryFull();
      return false;
    }
    Record(ticket);
    return true;
  }

  // Asks until a part whose equipment is known is named; the operator may
  // leave here instead.
  void AskForPart(Ticket* ticket) {
    for (;;) {
      console_.FullWidthLine();
      console_.TextLine(kPartRequest);
      std::string answer = console_.ReadText(kPartPrompt);
      if (answer == kSkipWord) EndWithoutHandOver();
      if (answer.empty()) ReturnToMainMenu(run_, false, nullptr);
      if (FindPart(answer, ticket)) return;
    }
  }

  // Back to the operating system as the screen stands. A failure to close
  // the files still reaches the trap.
  [[noreturn]] void EndWithoutHandOver() {
    run_.CloseAll();
    run_.End(0);
  }

  bool FindPart(const std::string& answer, Ticket* ticket) {
    std::string part_id = answer;
    UpperCase(part_id);
    RecordNumber part_number = run_.files->index().Find(IndexColumn::kPart, part_id);
    if (part_number == 0) {
      console_.Beep();
      console_.TextLine(kInvalidPart);
      console_.EmptyLine();
      return false;
    }
    ticket->part_id = part_id;
    ticket->part_number = part_number;
    ticket->part = run_.files->parts().Read(part_number);
    RecordNumber equipment_number =
        run_.files->index().Find(IndexColumn::kEquipment, ticket->part.equipment_id);
    if (equipment_number == 0) {
      console_.EmptyLine();
      console_.Beep();
      console_.TextLine(kPartNotUpdated);
      console_.Pause(kInvalidEquipmentPause);
      return false;
    }
    ticket->equipment = run_.files->equipment().Read(equipment_number);
    return true;
  }

  void ShowPart(const Ticket& ticket) {
    console_.EmptyLine();
    console_.EmptyLine();
    console_.Write(kPartLabel + ticket.part.part_id);
    console_.Tab(kDescriptionColumn);
    console_.TextLine(kPartDescriptionLabel + ticket.part.part_description);
    console_.EmptyLine();
    console_.Write(kEquipmentLabel + ticket.part.equipment_id);
    console_.Tab(kDescriptionColumn);
    console_.TextLine(kEquipmentDescriptionLabel + ticket.equipment.equipment_description);
  }

  PmKind AskForKind() {
    for (;;) {
      console_.EmptyLine();
      console_.EmptyLine();
      std::string answer = console_.ReadText(kKindPrompt);
      UpperCase(answer);
      PmKind kind;
      if (PmKindOfAnswer(answer, &kind)) return kind;
      console_.Beep();
      console_.TextLine(kKindRefused);
    }
  }

  void ExplainBlockedOut(PmKind kind) {
    console_.EmptyLine();
    console_.Beep();
    console_.TextLine(BlockedOutMessage(kind));
    console_.Pause(kBlockedOutPause);
  }

  // The date the crew did the work, no later than today. "KWAZ" takes the
  // date last computed in this run, even a refused one (0 when none was).
  float AskForDate() {
    for (;;) {
      console_.EmptyLine();
      console_.EmptyLine();
      std::string answer = console_.ReadText(kDatePrompt);
      if (answer == kSkipWord) return last_date_.day_number;
      if (!answer.empty() && DateToDayNumber(console_, answer, run_.state.today, &last_date_)) {
        return last_date_.day_number;
      }
      console_.Beep();
      console_.EmptyLine();
      console_.TextLine(kDateRefused);
      console_.EmptyLine();
    }
  }

  float AskForManHours() {
    for (;;) {
      console_.EmptyLine();
      console_.EmptyLine();
      console_.TextLine(kHoursLegend);
      console_.TextLine(kMinutesLegend);
      ManHours entry = ParseManHours(console_.ReadText(kManHoursPrompt));
      switch (entry.verdict) {
        case ManHours::kAccepted:
          return entry.value;
        case ManHours::kNoColon:
          console_.TextLine(kNoColon);
          console_.Beep();
          break;
        case ManHours::kMinutesRefused:
          console_.Beep();
          console_.TextLine(kMinutesRefused);
          break;
        case ManHours::kHoursRefused:
          console_.Beep();
          console_.TextLine(kHoursRefused);
          break;
      }
    }
  }

  void RefuseHistoryFull() {
    console_.EmptyLine();
    console_.Beep();
    console_.SetColours(kWhite, kRed);
    for (const char* line : kHistoryFull) console_.FullWidthLine(line);
    console_.SetColours(kWhite, kBlue);
    console_.TextLine(kPartNotUpdated);
    console_.EmptyLine();
  }

  // The part record first, then the history record appended. The warning
  // comes before both, so that no pause stands between the two writes.
  void Record(const Ticket& ticket) {
    int16_t count = static_cast<int16_t>(history_count_ + 1);
    if (count >= kHistoryWarningCount) WarnHistorySize(count);

    EnterCompletedTicket(*run_.files, ticket, count);
    history_count_ = count;
  }

  void WarnHistorySize(int16_t count) {
    console_.Clear();
    console_.SetColours(kWhite, kRed);
    console_.Beep();
    console_.FullWidthLine();
    console_.FullWidthLine(kWarningCountBefore + ListForm(count) + kWarningCountAfter);
    for (const char* line : kWarningAdvice) console_.FullWidthLine(line);
    console_.FullWidthLine();
    console_.SetColours(kWhite, kBlue);
    console_.FullWidthLine();
    console_.Pause(kWarningPause);
  }

  ProgramRun& run_;
  Console& console_;
  int16_t history_count_ = 0;
  DateParts last_date_;  // the last date computed in this run
};

}  // namespace

void RunTicketEntry(ProgramRun& run) { TicketEntry(run).Run(); }

}  // namespace zol
