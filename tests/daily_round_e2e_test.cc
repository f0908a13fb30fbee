// A day in the life of the system, driven only through its own dialogues in
// line mode on one data folder: the first start on an empty drive C with the
// equipment and parts typed in, report 11 a month later, the completed tickets
// in zolwot, the trade rates and the reports on the history and the master
// files, the old work orders reprinted, a part moved and one deleted, and the
// shutdown with the back-up to drive B. Each step checks the record files
// byte by byte and the printer output line by line against values worked out
// by hand from the layouts; zolcheck must find the data consistent after
// every step.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <initializer_list>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "storage/set_manifest.h"
#include "tests/record_bytes.h"
#include "tests/testing.h"

namespace zol {
namespace testing {
namespace {

// Day numbers: two-digit year x 1000 + day of the year.
constexpr float k15Jan90 = 90015;
constexpr float k01Jan91 = 91001;
constexpr float k01Mar91 = 91060;  // 31 + 28 + 1
constexpr float k01May91 = 91121;  // 31 + 28 + 31 + 30 + 1
constexpr float k22May91 = 91142;
constexpr float k10Jun91 = 91161;  // 151 + 10
constexpr float k20Jun91 = 91171;
constexpr float k22Jun91 = 91173;  // the first day
constexpr float k10Jul91 = 91191;  // 181 + 10
constexpr float k15Jul91 = 91196;
constexpr float k20Jul91 = 91201;
constexpr float k21Jul91 = 91202;
constexpr float k22Jul91 = 91203;  // the day of the round

// ---------------------------------------------------------------------------
// Record bytes, field by field.

void Put(std::string* record, size_t offset, const std::string& bytes) {
  ASSERT_TRUE(PutBytes(record, offset, bytes)) << "a field past the record's end at " << offset;
}

std::string Comments(const std::string& first_line) {
  return TextBytes(first_line, 40) + std::string(120, ' ');
}

struct Part {
  std::string id, description, equipment;
  std::string inspection_comment, lubrication_comment, replacement_comment;  // first lines
  float last[3];  // inspection, lubrication, replacement
  float cycle[3];
  int16_t flag[3];
  std::string trade;
  bool deleted = false;
};

std::string PartBytes(const Part& p) {
  std::string r(564, '\0');
  Put(&r, 0, p.deleted ? "   " : "PM$");
  Put(&r, 3, TextBytes(p.id, 5));
  Put(&r, 8, TextBytes(p.description, 20));
  Put(&r, 28, TextBytes(p.equipment, 5));
  Put(&r, 33, Comments(p.inspection_comment));
  Put(&r, 193, Comments(p.lubrication_comment));
  Put(&r, 353, Comments(p.replacement_comment));
  Put(&r, 513, "D");
  for (int t = 0; t < 3; ++t) {
    Put(&r, 514 + 4 * t, SingleBytes(p.last[t]));
    Put(&r, 526 + 4 * t, SingleBytes(p.cycle[t]));
    Put(&r, 538 + 2 * t, Int16Bytes(p.flag[t]));
  }
  Put(&r, 544, Int16Bytes(0));   // percent wear
  Put(&r, 546, SingleBytes(0));  // units to date
  Put(&r, 550, " ");
  Put(&r, 551, Int16Bytes(p.deleted ? 1 : 0));
  // 553: five zero bytes, never assigned
  Put(&r, 558, TextBytes(p.trade, 6));
  return r;
}

struct Equipment {
  std::string id, description, department, comment;  // first comment line
  float purchase;
  float parts_attached;
};

std::string EquipmentBytes(const Equipment& e) {
  std::string r(214, '\0');
  Put(&r, 0, "PM$");
  Put(&r, 3, TextBytes(e.id, 5));
  Put(&r, 8, TextBytes(e.description, 20));
  Put(&r, 28, TextBytes(e.department, 6));
  Put(&r, 34, SingleBytes(0));  // units consumed
  Put(&r, 38, Int16Bytes(0));   // not deleted
  Put(&r, 40, Comments(e.comment));
  Put(&r, 200, SingleBytes(e.purchase));
  Put(&r, 204, Int16Bytes(0));
  Put(&r, 206, SingleBytes(0));
  Put(&r, 210, SingleBytes(e.parts_attached));
  return r;
}

std::string WorkOrderBytes(const Part& p, const std::string& comment, int16_t inspection,
                           int16_t lubrication, int16_t replacement, int16_t sequence) {
  std::string r(211, '\0');
  Put(&r, 0, TextBytes(p.id, 5));
  Put(&r, 5, TextBytes(p.equipment, 5));
  Put(&r, 10, TextBytes(p.description, 20));
  Put(&r, 30, Comments(comment));
  Put(&r, 190, "D");
  Put(&r, 191, Int16Bytes(inspection));
  Put(&r, 193, Int16Bytes(lubrication));
  Put(&r, 195, Int16Bytes(replacement));
  Put(&r, 197, " ");
  Put(&r, 198, Int16Bytes(sequence));
  Put(&r, 200, TextBytes(p.trade, 6));
  // 206: the part's five zero bytes
  return r;
}

std::string HistoryBytes(const std::string& equipment, const std::string& part, float date,
                         char type, float man_hours) {
  return TextBytes(equipment, 5) + TextBytes(part, 5) + SingleBytes(date) + type + Int16Bytes(0) +
         SingleBytes(man_hours);
}

// ---------------------------------------------------------------------------
// Printed lines: each piece starts at its column, blanks fill the gaps, the
// line ends with CR LF.

std::string Cols(std::initializer_list<std::pair<size_t, std::string>> pieces) {
  std::string line;
  for (const auto& [column, text] : pieces) {
    EXPECT_LE(line.size(), column - 1) << "expected line laid out wrongly at column " << column;
    line.resize(column - 1, ' ');
    line += text;
  }
  return line + "\r\n";
}

std::string Line(const std::string& text) { return text + "\r\n"; }
const std::string kEmptyLine = "\r\n";
const std::string kFormFeedLine = "\f\r\n";

// Whole numbers in list form: sign position, digits, one blank.
std::string List(int value) {
  return (value < 0 ? "-" : " ") + std::to_string(value < 0 ? -value : value) + " ";
}

std::string Rule(size_t length) { return std::string(length, '\xC4'); }
std::string DoubleRule(size_t length) { return std::string(length, '\xCD'); }

// The date of every page header: 22JUL91.
const std::string kToday = List(7) + "/" + List(22) + "/" + List(91);

std::string HeaderLine(const std::string& title, size_t title_column, const std::string& date_word,
                       size_t date_column) {
  return Cols({{1, "PAGE #" + List(1)}, {title_column, title}, {date_column, date_word + kToday}});
}

// The lines of a printer file, each with its CR LF.
std::vector<std::string> PrintedLines(const std::string& bytes) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < bytes.size()) {
    size_t end = bytes.find("\r\n", start);
    if (end == std::string::npos) {
      lines.push_back(bytes.substr(start));
      break;
    }
    lines.push_back(bytes.substr(start, end + 2 - start));
    start = end + 2;
  }
  return lines;
}

// Compares printer output line by line, so that a failure names the line.
void ExpectPrinted(const std::string& printed, const std::string& expected) {
  std::vector<std::string> got = PrintedLines(printed), want = PrintedLines(expected);
  for (size_t i = 0; i < std::max(got.size(), want.size()); ++i) {
    EXPECT_EQ(i < got.size() ? got[i] : "<none>", i < want.size() ? want[i] : "<none>")
        << "printed line " << i + 1;
  }
}

// ---------------------------------------------------------------------------
// The operator's answers.

using Answers = std::vector<std::string>;

void Append(Answers* answers, const Answers& more) {
  answers->insert(answers->end(), more.begin(), more.end());
}

// One equipment add: identifier, description, department, four comment
// lines, purchase date.
Answers EquipmentAdd(const std::string& id, const std::string& description,
                     const std::string& department, const std::string& comment,
                     const std::string& purchase) {
  return {id, description, department, comment, "", "", "", purchase};
}

// The answers of a part add after its identifier, description and the
// parent question: the twelve comment lines (the first of each type given),
// the three last dates, the three cycles and the trade.
Answers PartDetails(const std::string& inspection_comment, const std::string& lubrication_comment,
                    const std::string& replacement_comment, const Answers& dates,
                    const Answers& cycles, const std::string& trade) {
  Answers a;
  for (const std::string& first : {inspection_comment, lubrication_comment, replacement_comment}) {
    Append(&a, {first, "", "", ""});
  }
  Append(&a, dates);
  Append(&a, cycles);
  a.push_back(trade);
  return a;
}

// ---------------------------------------------------------------------------
// The data as it stands after each step, worked out by hand.

// clang-format off

// Parts as typed on the first day. PA003 has no last inspection date (an
// immediate inspection: flag 1), and its parent EQ003 is created from
// inside its add; empty lubrication and replacement dates give today.
Part FirstPa001() {
  return {"PA001", "GEAR BOX", "EQ001", "CHECK OIL LEVEL", "GREASE BEARINGS", "NEW GEAR SET",
          {k22May91, k01May91, k01Jan91}, {30, 60, 365}, {0, 0, 0}, "MECH"};
}
Part FirstPa002() {
  return {"PA002", "DRIVE BELT", "EQ001", "CHECK TENSION", "", "",
          {k20Jun91, k22Jun91, k22Jun91}, {30, 0, 90}, {0, 0, 0}, "ELEC"};
}
Part FirstPa003() {
  return {"PA003", "SPRAY NOZZLE", "EQ003", "CLEAN TIP", "", "",
          {0, k22Jun91, k22Jun91}, {15, 45, 0}, {1, 0, 0}, "PAINT"};
}
Part FirstPa004() {
  return {"PA004", "ROLLER", "EQ002", "INSPECT SURFACE", "", "",
          {k10Jun91, k22Jun91, k22Jun91}, {60, 90, 180}, {0, 0, 0}, "MECH"};
}

Equipment Eq001(float parts) {
  return {"EQ001", "CONVEYOR LINE 1", "ASSY", "BELT DRIVEN", k15Jan90, parts};
}
Equipment Eq002(float parts) { return {"EQ002", "PAINT BOOTH", "PAINT", "", 0, parts}; }
Equipment Eq003(float parts) { return {"EQ003", "SPRAY PUMP", "PAINT", "", k01Mar91, parts}; }

// Report 11 on 22JUL91. PA001: inspection 61 days old (cycle 30) and
// lubrication 82 days (cycle 60) are due, the lubrication takes the place of
// the inspection: order 1001. PA002: inspection 32 days (cycle 30): 1002.
// PA003: the immediate inspection: 1003. PA004: nothing due (42 of 60,
// 30 of 90, 30 of 180).
Part IssuedPa001() {
  Part p = FirstPa001();
  p.last[1] = k22Jul91;
  p.flag[1] = 1001;
  return p;
}
Part IssuedPa002() {
  Part p = FirstPa002();
  p.last[0] = k22Jul91;
  p.flag[0] = 1002;
  return p;
}
Part IssuedPa003() {
  Part p = FirstPa003();
  p.last[0] = k22Jul91;
  p.flag[0] = 1003;
  return p;
}

// After the tickets: PA001 inspected 10JUL91, lubricated 20JUL91 (which
// counts as an inspection too) and inspected again 22JUL91; PA002 inspected
// 21JUL91; PA004 replaced 15JUL91 (all three dates); PA003's order stays open.
Part DonePa001() {
  Part p = IssuedPa001();
  p.last[0] = k22Jul91;
  p.last[1] = k20Jul91;
  p.flag[1] = 0;
  return p;
}
Part DonePa002() {
  Part p = IssuedPa002();
  p.last[0] = k21Jul91;
  p.flag[0] = 0;
  return p;
}
Part DonePa004() {
  Part p = FirstPa004();
  p.last[0] = p.last[1] = p.last[2] = k15Jul91;
  return p;
}

// Added on 22JUL91 in the slot PA002 left, inspected that day.
Part Pa005() {
  return {"PA005", "V-BELT", "EQ002", "CHECK WEAR", "", "",
          {k22Jul91, k22Jul91, k22Jul91}, {60, 0, 0}, {0, 0, 0}, "ELEC"};
}

// The history as zolwot appends it, and as the first history report sorts it.
const std::string kHistoryAppended =
    HistoryBytes("EQ001", "PA001", k10Jul91, 'I', 0.5f) +
    HistoryBytes("EQ001", "PA001", k20Jul91, 'L', 2.5f) +
    HistoryBytes("EQ001", "PA002", k21Jul91, 'I', 0.75f) +
    HistoryBytes("EQ002", "PA004", k15Jul91, 'R', 3.0f) +
    HistoryBytes("EQ001", "PA001", k22Jul91, 'I', 1.25f);
const std::string kHistorySorted =
    HistoryBytes("EQ001", "PA001", k10Jul91, 'I', 0.5f) +
    HistoryBytes("EQ002", "PA004", k15Jul91, 'R', 3.0f) +
    HistoryBytes("EQ001", "PA001", k20Jul91, 'L', 2.5f) +
    HistoryBytes("EQ001", "PA002", k21Jul91, 'I', 0.75f) +
    HistoryBytes("EQ001", "PA001", k22Jul91, 'I', 1.25f);

const std::string kIndexAfterFirstDay =
    std::string("PA001EQ001     ") + "PA002EQ002     " + "PA003EQ003     " + "PA004          ";
// clang-format on

// ---------------------------------------------------------------------------

class DailyRoundTest : public ::testing::Test {
 protected:
  DailyRoundTest() {
    std::filesystem::create_directory(dir_ / "C");
    std::filesystem::create_directory(dir_ / "B");
  }

  std::string DataFile(const std::string& name) const {
    return ReadFileBytes(dir_ / ("C/" + name));
  }
  std::string Printed(const std::string& printer) const { return ReadFileBytes(dir_ / printer); }

  // One run of the system from the operating system: the welcome Enter,
  // the date, drive C, then the answers. The printer is a file of its own.
  RunResult Run(const std::string& date, const Answers& answers, const std::string& printer) {
    std::string input = "\n" + date + "\nC\n";
    for (const std::string& answer : answers) input += answer + "\n";
    return RunProgram("zolmnu", input, dir_.path(),
                      {{"ZOL_PRINTER", dir_ / printer},
                       {"ZOL_DRIVE_C", dir_ / "C"},
                       {"ZOL_DRIVE_B", dir_ / "B"}});
  }

  // A run that must end normally and leave consistent data behind.
  RunResult RunStep(const std::string& date, const Answers& answers, const std::string& printer) {
    RunResult run = Run(date, answers, printer);
    EXPECT_EQ(run.status, 0) << run.err << "\n"
                             << run.out.substr(run.out.size() > 3000 ? run.out.size() - 3000 : 0);
    EXPECT_EQ(CheckStatus(), 0) << "zolcheck after the run that printed to " << printer;
    return run;
  }

  // The exit status of `zolcheck C` run in the folder.
  int CheckStatus() const {
    testing::Command check({ProgramPath("zolcheck"), "C"});
    check.workdir = dir_.path();
    check.env = {{"ZOL_DRIVE_C", dir_ / "C"}};
    return testing::RunCommand(check).status;
  }

  // Step 1, 22JUN91: two pieces of equipment in two departments through the
  // EQUIPMENT MENU, four parts through the PARTS MENU, the third one with a
  // new parent created from inside its add; then Q and no back-up.
  RunResult FirstDay() {
    Answers a = {"e", "a"};
    Append(&a, EquipmentAdd("eq001", "CONVEYOR LINE 1", "assy", "BELT DRIVEN", "15JAN90"));
    Append(&a, EquipmentAdd("eq002", "PAINT BOOTH", "paint", "", ""));
    Append(&a, {"", ""});  // out of the add, out of the equipment menu
    Append(&a, {"p", "a"});
    Append(&a, {"pa001", "GEAR BOX", "", "eq001"});
    Append(&a, PartDetails("CHECK OIL LEVEL", "GREASE BEARINGS", "NEW GEAR SET",
                           {"22MAY91", "01MAY91", "01JAN91"}, {"30", "60", "365"}, "mech"));
    Append(&a, {"pa002", "DRIVE BELT", "", "eq001"});
    Append(&a,
           PartDetails("CHECK TENSION", "", "", {"20JUN91", "", ""}, {"30", "0", "90"}, "elec"));
    Append(&a, {"pa003", "SPRAY NOZZLE", "yes"});
    Append(&a, EquipmentAdd("eq003", "SPRAY PUMP", "paint", "", "01MAR91"));
    Append(&a, PartDetails("CLEAN TIP", "", "", {"", "", ""}, {"15", "45", "0"}, "paint"));
    Append(&a, {"pa004", "ROLLER", "", "eq002"});
    Append(&a, PartDetails("INSPECT SURFACE", "", "", {"10JUN91", "", ""}, {"60", "90", "180"},
                           "MECH"));
    Append(&a, {"", "q", "no"});  // out of the add, quit from the parts menu
    return RunStep("22JUN91", a, "first_day.prn");
  }

  // Step 2, 22JUL91: report 11 NEW, then Q at the reports menu.
  RunResult IssueWorkOrders() {
    return RunStep("22JUL91", {"r", "11", "new", "q"}, "report11_new.prn");
  }

  // Step 3, 22JUL91: the completed tickets in zolwot, one refused as blocked out.
  RunResult EnterTickets() {
    Answers a = {"w"};
    Append(&a, {"pa001", "I", "10JUL91", "0:30"});
    Append(&a, {"pa001", "l", "20JUL91", "2:30"});
    Append(&a, {"pa002", "I", "21JUL91", ":45"});
    Append(&a, {"pa003", "R", ""});  // replacements blocked out: nothing written
    Append(&a, {"pa004", "R", "15JUL91", "3:00"});
    Append(&a, {"pa001", "I", "22JUL91", "1:15"});
    Append(&a, {"", "q", "no"});
    return RunStep("22JUL91", a, "tickets.prn");
  }

  // One report from the reports menu, then Q.
  RunResult Report(const Answers& answers, const std::string& printer) {
    Answers a = {"r"};
    Append(&a, answers);
    a.push_back("q");
    return RunStep("22JUL91", a, printer);
  }

  // Report 23 with the trade rate table filled first: two trades added.
  RunResult TradesAndReport23() {
    return Report({"23", "1", "mech", "12.50", "7", "elec", "20", "", "pa001"}, "report23.prn");
  }

  // One session: report 11 OLD, back to the main menu with the same date,
  // PA004 moved from EQ002 to EQ001, PA002 deleted, PA005 added on EQ002,
  // the view of EQ001, and the shutdown with the back-up to drive B.
  RunResult LastSession() {
    Answers a = {"r", "11", "old", ""};
    Append(&a, {"p", "g", "pa004", "2", "eq001", "", "d", "pa002", "yes", ""});
    Append(&a, {"a", "pa005", "V-BELT", "", "eq002"});
    Append(&a, PartDetails("CHECK WEAR", "", "", {"22JUL91", "", ""}, {"60", "0", "0"}, "elec"));
    Append(&a, {"", "", "e", "v", "eq001", "", "", "q", "", "b"});
    return Run("22JUL91", a, "last_run.prn");
  }

  void UpToTickets() {
    FirstDay();
    IssueWorkOrders();
    EnterTickets();
  }

  TempDir dir_;
};

// ---------------------------------------------------------------------------

TEST_F(DailyRoundTest, FirstDayEquipmentAndPartsTypedIn) {
  RunResult run = FirstDay();
  // The part add that created its parent says so before it goes on.
  EXPECT_TRUE(run.Shows("NOTE: ********** NEW EQUIPMENT RECORD CREATED SUCCESSFULLY\n"));
  EXPECT_TRUE(run.Shows("PM PREVENTIVE MAINTENANCE SYSTEM ENDED SUCCESSFULLY\n"));

  EXPECT_EQ(DataFile("PM$EQUIP.DAT"),
            EquipmentBytes(Eq001(2)) + EquipmentBytes(Eq002(1)) + EquipmentBytes(Eq003(1)));
  EXPECT_EQ(DataFile("PM$PARTS.DAT"), PartBytes(FirstPa001()) + PartBytes(FirstPa002()) +
                                          PartBytes(FirstPa003()) + PartBytes(FirstPa004()));
  EXPECT_EQ(DataFile("PM$INDEX.DAT"), kIndexAfterFirstDay);
  std::string control = DataFile("PM$CNTRL.DAT");
  ASSERT_EQ(control.size(), 33u);
  EXPECT_EQ(control.substr(26, 4), Int16Bytes(1000) + Int16Bytes(1));
  EXPECT_EQ(control.substr(32, 1), "T");
  EXPECT_FALSE(FileExists(dir_ / "C/PM$HISTY.DAT"));
  EXPECT_EQ(Printed("first_day.prn"), "");
}

// The printed pages of report 11, on the day whose header date is given.
std::string SummaryHeading(const std::string& date) {
  return "\f" +
         Cols({{1, "PAGE #" + List(1)},
               {20, "PM SCHEDULED MAINTENANCE REPORT #11"},
               {60, "DATE:" + date}}) +
         kEmptyLine +
         Line("PART:  DEPT  TRADE  EQUIPMNT DESCRIPTION  PART     DESCRIPTION   TYPE    SEQ#") +
         Cols({{1, Rule(5)},
               {7, Rule(6)},
               {14, Rule(6)},
               {21, Rule(20)},
               {43, Rule(20)},
               {65, Rule(7)},
               {74, Rule(4)}}) +
         kEmptyLine;
}

std::string SummaryLine(const Part& p, const Equipment& e, const std::string& type, int sequence) {
  return Cols({{1, p.id},
               {7, TextBytes(e.department, 6)},
               {14, TextBytes(p.trade, 6)},
               {21, TextBytes(e.description, 20)},
               {43, TextBytes(p.description, 20)},
               {65, type},
               {73, List(sequence)}});
}

const std::string kInspectBanner =
    "INSPECT    INSPECT   INSPECT   INSPECT   INSPECT   INSPECT   INSPECT    INSPECT";
const std::string kLubricateBanner =
    "LUBRICATE  LUBRICATE   LUBRICATE   LUBRICATE   LUBRICATE   LUBRICATE  LUBRICATE";
const std::string kCutLine = Line(std::string(80, '_'));

std::string Ticket(const std::string& date, int sequence, const std::string& banner,
                   const Equipment& e, const Part& p, const std::string& work_comment) {
  std::string blank40(40, ' ');
  return Cols({{1, "SEQ#" + List(sequence)},
               {22, "SCHEDULED PM MAINTENANCE WORKORDER"},
               {61, "DATE:" + date}}) +
         kEmptyLine + Line(banner) + kEmptyLine +
         Cols({{1, "EQMT:  " + e.id},
               {18, "EQUIPMENT DESCRIPTION: " + TextBytes(e.description, 20)}}) +
         Cols({{21, TextBytes(e.comment, 40)}}) +
         Cols({{1, "DEPT:  " + TextBytes(e.department, 6)}, {21, blank40}, {68, "___________"}}) +
         Cols({{1, "TRADE: " + TextBytes(p.trade, 6)}, {21, blank40}, {68, "  DATE"}}) +
         Cols({{21, blank40}, {68, "MAINTAINED"}}) + kEmptyLine +
         Cols({{1, "PART:  " + p.id}, {18, "PART DESCRIPTION: " + TextBytes(p.description, 20)}}) +
         Cols({{21, TextBytes(work_comment, 40)}}) +
         Cols({{1, "______________"}, {21, blank40}, {68, "___________"}}) +
         Cols({{1, "  MAN  HOURS  "}, {21, blank40}, {68, "  PM TYPE"}}) +
         Cols({{1, "SPENT as HH:MM"}, {21, blank40}, {68, "I or L or R"}}) + kEmptyLine +
         kEmptyLine;
}

// The scheduled maintenance report of 22JUL91: summary and tickets; three
// tickets share the page ("T" layout), the first two followed by the cut line.
std::string Report11Printout() {
  return SummaryHeading(kToday) + SummaryLine(IssuedPa001(), Eq001(2), " LUBE  ", 1001) +
         SummaryLine(IssuedPa002(), Eq001(2), "INSPECT", 1002) +
         SummaryLine(IssuedPa003(), Eq003(1), "INSPECT", 1003) + kFormFeedLine +
         Ticket(kToday, 1001, kLubricateBanner, Eq001(2), IssuedPa001(), "GREASE BEARINGS") +
         kCutLine + Ticket(kToday, 1002, kInspectBanner, Eq001(2), IssuedPa002(), "CHECK TENSION") +
         kCutLine + Ticket(kToday, 1003, kInspectBanner, Eq003(1), IssuedPa003(), "CLEAN TIP");
}

TEST_F(DailyRoundTest, Report11IssuesTheDueWorkOrders) {
  FirstDay();
  RunResult run = IssueWorkOrders();
  EXPECT_TRUE(run.Shows("PLEASE STANDBY: PARTS TO BE MAINTAINED ARE BEING SELECTED NOW:\n"));

  EXPECT_EQ(DataFile("PM$PARTS.DAT"), PartBytes(IssuedPa001()) + PartBytes(IssuedPa002()) +
                                          PartBytes(IssuedPa003()) + PartBytes(FirstPa004()));
  EXPECT_EQ(DataFile("PM$REPRT.DAT"),
            WorkOrderBytes(IssuedPa001(), "GREASE BEARINGS", 0, 1001, 0, 1001) +
                WorkOrderBytes(IssuedPa002(), "CHECK TENSION", 1002, 0, 0, 1002) +
                WorkOrderBytes(IssuedPa003(), "CLEAN TIP", 1003, 0, 0, 1003));
  std::string control = DataFile("PM$CNTRL.DAT");
  ASSERT_EQ(control.size(), 33u);
  EXPECT_EQ(control.substr(26, 4), Int16Bytes(1003) + Int16Bytes(1));
  EXPECT_EQ(control.substr(32, 1), "T");
  // Nothing else changed.
  EXPECT_EQ(DataFile("PM$EQUIP.DAT"),
            EquipmentBytes(Eq001(2)) + EquipmentBytes(Eq002(1)) + EquipmentBytes(Eq003(1)));
  EXPECT_EQ(DataFile("PM$INDEX.DAT"), kIndexAfterFirstDay);

  // Q at the reports menu sends the closing form feed line.
  ExpectPrinted(Printed("report11_new.prn"), Report11Printout() + kFormFeedLine);
}

TEST_F(DailyRoundTest, CompletedTicketsUpdateThePartsAndTheHistory) {
  FirstDay();
  IssueWorkOrders();
  std::string work_orders = DataFile("PM$REPRT.DAT");
  RunResult run = EnterTickets();
  EXPECT_TRUE(run.Shows("REPLACEMENT PM WAS BLOCKED OUT FOR THIS PART WHEN ADDED TO THE SYSTEM\n"));

  EXPECT_EQ(DataFile("PM$PARTS.DAT"), PartBytes(DonePa001()) + PartBytes(DonePa002()) +
                                          PartBytes(IssuedPa003()) + PartBytes(DonePa004()));
  EXPECT_EQ(DataFile("PM$HISTY.DAT"), kHistoryAppended);
  EXPECT_EQ(DataFile("PM$REPRT.DAT"), work_orders);
  EXPECT_EQ(DataFile("PM$CNTRL.DAT").substr(26, 4), Int16Bytes(1003) + Int16Bytes(1));
  EXPECT_EQ(Printed("tickets.prn"), "");
}

TEST_F(DailyRoundTest, TradeRatesAndTheHistoryReports) {
  UpToTickets();

  // Report 22 sorts the history by date, in the file.
  std::string heading22 =
      "PART: PART DESCRIPTION     EQMT: EQUIPMNT DESCRIPTION LAST PM DATE T MAN HOURS";
  Report({"22", "pa001"}, "report22.prn");
  EXPECT_EQ(DataFile("PM$HISTY.DAT"), kHistorySorted);
  auto line22 = [](int month, int day, const std::string& type, int hours, int minutes) {
    return Cols({{1, "PA001"},
                 {7, "GEAR BOX            "},
                 {28, "EQ001"},
                 {34, "CONVEYOR LINE 1     "},
                 {54, List(month)},
                 {58, "/" + List(day)},
                 {63, "/" + List(91)},
                 {68, type},
                 {70, List(hours)},
                 {75, ":" + List(minutes)}});
  };
  ExpectPrinted(Printed("report22.prn"),
                kFormFeedLine + HeaderLine("PARTS HISTORY ANALYSIS REPORT #22", 22, "DATE", 61) +
                    kEmptyLine + Line(heading22) +
                    Cols({{1, Rule(5)},
                          {7, Rule(20)},
                          {28, Rule(5)},
                          {34, Rule(20)},
                          {55, Rule(12)},
                          {68, Rule(1)},
                          {70, Rule(9)}}) +
                    kEmptyLine + line22(7, 10, "I", 0, 30) + line22(7, 20, "L", 2, 30) +
                    line22(7, 22, "I", 1, 15) + kEmptyLine + Cols({{70, DoubleRule(9)}}) +
                    Cols({{48, "*** TOTAL MAN HOURS:"}, {69, List(4)}, {75, ":" + List(15)}}) +
                    kFormFeedLine);

  // Report 23: two trades typed into the rate table (7 beyond the end adds
  // the second), then the costs of PA001 at MECH's 12.50 an hour:
  // 0.5 h 6.25, 2.5 h 31.25, 1.25 h 15.625 printed as 15.62; total 53.125 as 53.12.
  RunResult run23 = TradesAndReport23();
  EXPECT_EQ(DataFile("PM$TRADE.DAT"),
            "MECH  " + SingleBytes(12.5f) + "ELEC  " + SingleBytes(20.0f));
  std::string table_row = Cols({{39, List(1)},
                                {43, "MECH  "},
                                {50, " 12.50"},
                                {62, List(2)},
                                {66, "ELEC  "},
                                {73, " 20.00"}});
  table_row.resize(table_row.size() - 2);  // the screen shows no trailing blanks
  while (table_row.back() == ' ') table_row.pop_back();
  EXPECT_TRUE(run23.Shows("\n" + table_row + "\n")) << table_row;
  auto cost23 = [](int month, int day, const std::string& kind, int hours, int minutes,
                   const std::string& expense) {
    return Cols({{1, "PA001"},
                 {7, "GEAR BOX            "},
                 {27, List(month)},
                 {31, "/" + List(day)},
                 {36, "/" + List(91)},
                 {42, List(hours)},
                 {47, ":" + List(minutes)},
                 {52, expense},
                 {61, "    0.00"},
                 {70, expense}}) +
           Cols({{1, "EQ001"}, {7, "CONVEYOR LINE 1     "}, {32, kind}, {42, "   12.50"}}) +
           Cols({{31, "MECH  "}}) + kEmptyLine;
  };
  ExpectPrinted(
      Printed("report23.prn"),
      kFormFeedLine + HeaderLine("PARTS FINANCIAL ANALYSIS REPORT #23", 21, "DATE", 62) +
          kEmptyLine +
          Line("PART: PART DESCRIPTION     LAST PM DATE  MAN HOURS   TRADE   INVENTY   TOTAL ") +
          Line("EQMT: EQUIPMNT DESCRIPTION     TYPE          RATE   EXPENSE  EXPENSE  EXPENSE") +
          Line("                            TRADE/CRAFT") +
          Cols({{1, Rule(5)},
                {7, Rule(20)},
                {28, Rule(12)},
                {42, Rule(9)},
                {53, Rule(7)},
                {62, Rule(7)},
                {71, Rule(7)}}) +
          kEmptyLine + cost23(7, 10, "INSP", 0, 30, "    6.25") +
          cost23(7, 20, "LUBE", 2, 30, "   31.25") + cost23(7, 22, "INSP", 1, 15, "   15.62") +
          Cols({{53, DoubleRule(7)}, {62, DoubleRule(7)}, {71, DoubleRule(7)}}) +
          Cols({{36, "*** TOTAL COST:"}, {51, "    53.12"}, {60, "     0.00"}, {69, "    53.12"}}) +
          kFormFeedLine);

  // Report 33 for EQ001 costs PA002's inspection at ELEC's 20.00 an hour:
  // 0.75 h 15.00; the total 68.125 prints as 68.12.
  Report({"33", "", "eq001"}, "report33.prn");
  auto cost33 = [](const Part& p, int day, const std::string& kind, int hours, int minutes,
                   const std::string& rate, const std::string& expense) {
    return Cols({{1, "EQ001"},
                 {7, "CONVEYOR LINE 1     "},
                 {27, List(7)},
                 {31, "/" + List(day)},
                 {36, "/" + List(91)},
                 {42, List(hours)},
                 {47, ":" + List(minutes)},
                 {52, expense},
                 {61, "    0.00"},
                 {70, expense}}) +
           Cols({{1, p.id}, {7, TextBytes(p.description, 20)}, {32, kind}, {42, rate}}) +
           Cols({{31, TextBytes(p.trade, 6)}}) + kEmptyLine;
  };
  ExpectPrinted(
      Printed("report33.prn"),
      kFormFeedLine + HeaderLine("EQUIPMENT FINANCIAL ANALYSIS REPORT #33", 19, "DATE", 62) +
          kEmptyLine +
          Line("EQMT: EQUIPMNT DESCRIPTION LAST PM DATE  MAN HOURS   TRADE   INVENTY   TOTAL ") +
          Line("PART: PART DESCRIPTION         TYPE          RATE   EXPENSE  EXPENSE  EXPENSE") +
          Line("                            TRADE/CRAFT") +
          Cols({{1, Rule(5)},
                {7, Rule(20)},
                {28, Rule(12)},
                {42, Rule(9)},
                {53, Rule(7)},
                {62, Rule(7)},
                {71, Rule(7)}}) +
          kEmptyLine + cost33(DonePa001(), 10, "INSP", 0, 30, "   12.50", "    6.25") +
          cost33(DonePa001(), 20, "LUBE", 2, 30, "   12.50", "   31.25") +
          cost33(DonePa002(), 21, "INSP", 0, 45, "   20.00", "   15.00") +
          cost33(DonePa001(), 22, "INSP", 1, 15, "   12.50", "   15.62") +
          Cols({{53, DoubleRule(7)}, {62, DoubleRule(7)}, {71, DoubleRule(7)}}) +
          Cols({{36, "*** TOTAL COST:"}, {51, "    68.12"}, {60, "     0.00"}, {69, "    68.12"}}) +
          kFormFeedLine);

  // Report 24: PA001's inspection of 10JUL91 and lubrication of 20JUL91
  // share a row, the inspection of 22JUL91 starts the next; inspections are
  // 12 days apart, the single lubrication and no replacement average 0.
  Report({"24", "pa001"}, "report24.prn");
  ExpectPrinted(
      Printed("report24.prn"),
      kFormFeedLine + HeaderLine("PARTS AVERAGE ACTIVITY REPORT #24", 23, "DATE", 62) + kEmptyLine +
          Cols({{1, "PART:PA001"},
                {13, "GEAR BOX            "},
                {35, "INSPECTIONS     LUBRICATIONS    REPLACEMENTS"}}) +
          Cols({{1, "EQMT:EQ001"}, {13, "CONVEYOR LINE 1     "}}) +
          Cols({{6, Rule(5)}, {13, Rule(20)}, {35, Rule(12)}, {51, Rule(12)}, {67, Rule(12)}}) +
          kEmptyLine +
          Cols({{34, List(7)},
                {38, "/" + List(10)},
                {43, "/" + List(91)},
                {50, List(7)},
                {54, "/" + List(20)},
                {59, "/" + List(91)}}) +
          Cols({{34, List(7)}, {38, "/" + List(22)}, {43, "/" + List(91)}}) + kEmptyLine +
          Cols({{1, "AVERAGE DAYS BETWEEN ACTIVITIY:"},
                {38, List(12)},
                {54, List(0)},
                {70, List(0)}}) +
          kFormFeedLine);

  // Report 53, all activity: 0:30 + 3:00 + 2:30 + 0:45 + 1:15 = 6 h 120 min = 8:00.
  Report({"53", ""}, "report53.prn");
  auto line53 = [](const std::string& equipment, const std::string& part, int day,
                   const std::string& type, int hours, int minutes) {
    return Cols({{12, equipment},
                 {22, part},
                 {29, List(7)},
                 {33, "/" + List(day)},
                 {38, "/" + List(91)},
                 {47, type},
                 {56, List(0) + "%"},
                 {64, List(hours)},
                 {69, ":" + List(minutes)}});
  };
  ExpectPrinted(
      Printed("report53.prn"),
      kFormFeedLine + HeaderLine("DETAILED HISTORY FILE ACTIVITY REPORT #53", 16, "DATE", 62) +
          kEmptyLine +
          Cols({{10, "EQUIPMENT   PART      PM  DATE     PM  TYPE   %WEAR   MAN HOURS"}}) +
          Cols({{10, Rule(9)},
                {22, Rule(5)},
                {30, Rule(12)},
                {45, Rule(8)},
                {56, Rule(5)},
                {64, Rule(9)}}) +
          kEmptyLine + line53("EQ001", "PA001", 10, "INSP", 0, 30) +
          line53("EQ002", "PA004", 15, "REPL", 3, 0) + line53("EQ001", "PA001", 20, "LUBE", 2, 30) +
          line53("EQ001", "PA002", 21, "INSP", 0, 45) +
          line53("EQ001", "PA001", 22, "INSP", 1, 15) + kEmptyLine + Cols({{64, DoubleRule(9)}}) +
          Cols({{56, "TOTAL"}, {63, List(8)}, {69, ":" + List(0)}}) + kFormFeedLine);
  EXPECT_EQ(DataFile("PM$HISTY.DAT"), kHistorySorted);
}

TEST_F(DailyRoundTest, MasterFileAndListingReports) {
  UpToTickets();

  // Report 21, every part: last dates as month x 10000 + day x 100 + year.
  Report({"21", ""}, "report21.prn");
  auto part21 = [](const Part& p, const Equipment& e, int inspection, int lubrication,
                   int replacement) {
    return Cols({{1, p.id},
                 {7, TextBytes(p.description, 20)},
                 {30, TextBytes(e.department, 6)},
                 {37, "DAYS "},
                 {43, "INSP" + List(inspection)},
                 {55, List(static_cast<int>(p.cycle[0]))},
                 {61, List(0)},
                 {72, List(0)}}) +
           Cols({{1, e.id},
                 {7, TextBytes(e.description, 20)},
                 {30, TextBytes(p.trade, 6)},
                 {43, "LUBE" + List(lubrication)},
                 {55, List(static_cast<int>(p.cycle[1]))}}) +
           Cols({{43, "REPL" + List(replacement)}, {55, List(static_cast<int>(p.cycle[2]))}}) +
           kEmptyLine;
  };
  ExpectPrinted(
      Printed("report21.prn"),
      kFormFeedLine + HeaderLine("PARTS MASTERFILE REPORT #21", 27, "DATE", 62) + kEmptyLine +
          Line("PART: PART DESCRIPTION       DEPT    PM    PM   LAST  CYCLE  %%  UNIT   UNITS ") +
          Line("EQMT: EQUIPMNT DESCRIPTION   TRADE  BASIS TYPE   PM   AMOUNT WR  BASE  TO-DATE") +
          Line("                                                DATE                          ") +
          Cols({{1, Rule(5)},
                {7, Rule(20)},
                {30, Rule(6)},
                {37, Rule(5)},
                {43, Rule(4)},
                {48, Rule(6)},
                {55, Rule(6)},
                {62, Rule(2)},
                {66, Rule(4)},
                {72, Rule(7)}}) +
          kEmptyLine + part21(DonePa001(), Eq001(2), 72291, 72091, 10191) +
          part21(DonePa002(), Eq001(2), 72191, 62291, 62291) +
          part21(IssuedPa003(), Eq003(1), 72291, 62291, 62291) +
          part21(DonePa004(), Eq002(1), 71591, 71591, 71591) + kFormFeedLine);

  // Report 31 and report 35 (department PAINT) share their column layout.
  const std::string kEquipmentHeadings =
      Line("                                       UNITS      PURCHASE      --WARRANTY--") +
      Line("EQMT:  EQUIPMNT DESCRIPTION    DEPT   CONSUMED      DATE        DAYS   UNITS") +
      Cols({{1, Rule(5)},
            {8, Rule(20)},
            {31, Rule(6)},
            {39, Rule(8)},
            {49, Rule(12)},
            {65, Rule(4)},
            {72, Rule(5)}}) +
      kEmptyLine;
  auto equipment_line = [](const Equipment& e, int month, int day, int year) {
    return Cols({{1, e.id},
                 {8, TextBytes(e.description, 20)},
                 {31, TextBytes(e.department, 6)},
                 {39, List(0)},
                 {48, List(month)},
                 {52, "/" + List(day)},
                 {57, "/" + List(year)},
                 {64, List(0)},
                 {71, List(0)}});
  };
  Report({"31"}, "report31.prn");
  ExpectPrinted(Printed("report31.prn"),
                kFormFeedLine + HeaderLine("EQUIPMENT MASTER FILE REPORT #31", 23, "DATE:", 62) +
                    kEmptyLine + kEquipmentHeadings + equipment_line(Eq001(2), 1, 15, 90) +
                    equipment_line(Eq002(1), 0, 0, 0) + equipment_line(Eq003(1), 3, 1, 91) +
                    kFormFeedLine);
  Report({"35", "paint"}, "report35.prn");
  ExpectPrinted(Printed("report35.prn"),
                kFormFeedLine + HeaderLine("EQUIPMENT DEPARTMENTAL REPORT #35", 24, "DATE:", 62) +
                    kEmptyLine + kEquipmentHeadings + equipment_line(Eq002(1), 0, 0, 0) +
                    equipment_line(Eq003(1), 3, 1, 91) + kFormFeedLine);

  // Report 52: the index slot by slot; PA004's slot has no equipment.
  Report({"52"}, "report52.prn");
  auto slot = [](int number, const std::string& part, const std::string& equipment) {
    return Cols({{17, List(number)},
                 {33, TextBytes(part, 5)},
                 {47, TextBytes(equipment, 5)},
                 {62, "     "}});
  };
  ExpectPrinted(
      Printed("report52.prn"),
      kFormFeedLine + HeaderLine("CURRENT IDENTIFIERS ON FILE REPORT #52", 20, "DATE", 63) +
          kEmptyLine + Line("              SEQUENTIAL        PART       EQUIPMENT      INVENTORY") +
          Line("              RECORD NO.     IDENTIFIER    IDENTIFIER     IDENTIFIER") +
          Cols({{15, Rule(10)}, {30, Rule(10)}, {44, Rule(10)}, {59, Rule(10)}}) + kEmptyLine +
          slot(1, "PA001", "EQ001") + slot(2, "PA002", "EQ002") + slot(3, "PA003", "EQ003") +
          slot(4, "PA004", "") + kFormFeedLine);

  // Report 13, 0 days or more: only PA003's inspection order is still open.
  Report({"13", "0"}, "report13.prn");
  ExpectPrinted(
      Printed("report13.prn"),
      kFormFeedLine + HeaderLine("PAST DUE WORK ORDERS REPORT #13", 24, "DATE", 62) +
          Cols({{26, "OUTSTANDING" + List(0) + "OR MORE DAYS"}}) + kEmptyLine +
          Line("PART:   PART DESCRIPTION      DEPT    PM     REQUESTED    SEQ      REQUESTED ") +
          Line("EQMT: EQUIPMNT DESCRIPTION   TRADE   BASIS   PM   TYPE   NUMBER   PM      DATE") +
          Cols({{1, Rule(5)},
                {7, Rule(20)},
                {30, Rule(5)},
                {38, Rule(5)},
                {46, Rule(9)},
                {58, Rule(6)},
                {67, Rule(12)}}) +
          kEmptyLine +
          Cols({{1, "PA003"},
                {7, "SPRAY NOZZLE        "},
                {30, "PAINT "},
                {38, "DAYS "},
                {46, " INSPECT "},
                {58, List(1003)},
                {66, List(7)},
                {70, "/" + List(22)},
                {75, "/" + List(91)}}) +
          Cols({{1, "EQ003"}, {7, "SPRAY PUMP          "}, {30, "PAINT "}}) + kEmptyLine +
          kFormFeedLine);
}

TEST_F(DailyRoundTest, LabelsTwoAcross) {
  UpToTickets();
  Report({"54", ""}, "report54.prn");
  // Four parts, two rows of two labels after one form feed line.
  auto row = [](const Part& left, const Equipment& left_equipment, const Part& right,
                const Equipment& right_equipment) {
    return kEmptyLine +
           Cols({{3, "PART:  " + left.id},
                 {18, TextBytes(left.description, 20)},
                 {44, "PART:  " + right.id},
                 {59, TextBytes(right.description, 20)}}) +
           kEmptyLine +
           Cols({{3, "EQUIP: " + left_equipment.id},
                 {18, TextBytes(left_equipment.description, 20)},
                 {44, "EQUIP: " + right_equipment.id},
                 {59, TextBytes(right_equipment.description, 20)}}) +
           kEmptyLine + Cols({{3, "INVNT:"}, {44, "INVNT:"}}) + kEmptyLine +
           Cols({{3, "DEPT:  " + TextBytes(left_equipment.department, 6)},
                 {18, "TRADE: " + TextBytes(left.trade, 6)},
                 {44, "DEPT:  " + TextBytes(right_equipment.department, 6)},
                 {59, "TRADE:  " + TextBytes(right.trade, 6)}});
  };
  std::vector<std::string> got = PrintedLines(Printed("report54.prn"));
  std::vector<std::string> want =
      PrintedLines(kFormFeedLine + row(DonePa001(), Eq001(2), DonePa002(), Eq001(2)) +
                   row(IssuedPa003(), Eq003(1), DonePa004(), Eq002(1)) + kFormFeedLine);
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < want.size(); ++i) {
    // The inventory identifier and description are always empty; how many
    // blanks end their line is of no account.
    if (want[i].rfind("  INVNT:", 0) == 0) {
      while (got[i].size() > 2 && got[i][got[i].size() - 3] == ' ')
        got[i].erase(got[i].size() - 3, 1);
      while (want[i].size() > 2 && want[i][want[i].size() - 3] == ' ')
        want[i].erase(want[i].size() - 3, 1);
    }
    EXPECT_EQ(got[i], want[i]) << "printed line " << i + 1;
  }
}

TEST_F(DailyRoundTest, OldWorkOrdersMovedPartDeletedPartAndTheBackUp) {
  UpToTickets();
  std::string work_orders = DataFile("PM$REPRT.DAT");
  std::string control = DataFile("PM$CNTRL.DAT");

  RunResult run = LastSession();
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(run.Shows("\nNUMBER OF PARTS RECORDS ATTACHED TO THIS EQUIPMENT RECORD:  2\n"));
  EXPECT_TRUE(run.Shows("PM PREVENTIVE MAINTENANCE SYSTEM ENDED SUCCESSFULLY\n"));
  size_t date_prompts = 0;
  for (size_t at = run.out.find("ENTER TODAY'S DATE"); at != std::string::npos;
       at = run.out.find("ENTER TODAY'S DATE", at + 1)) {
    ++date_prompts;
  }
  EXPECT_EQ(date_prompts, 1u);

  // OLD prints the same orders with the same numbers and today's date; the
  // empty answer at the reports menu sends the form feed line. Nothing
  // else is printed in the session.
  ExpectPrinted(Printed("last_run.prn"), Report11Printout() + kFormFeedLine);
  EXPECT_EQ(DataFile("PM$REPRT.DAT"), work_orders);
  EXPECT_EQ(DataFile("PM$CNTRL.DAT"), control);

  Part moved = DonePa004();
  moved.equipment = "EQ001";
  // PA005 takes the slot PA002 left, and its record replaces PA002's whole.
  EXPECT_EQ(DataFile("PM$PARTS.DAT"), PartBytes(DonePa001()) + PartBytes(Pa005()) +
                                          PartBytes(IssuedPa003()) + PartBytes(moved));
  // EQ001: 2 + 1 (PA004) - 1 (PA002); EQ002: 1 - 1 (PA004) + 1 (PA005).
  EXPECT_EQ(DataFile("PM$EQUIP.DAT"),
            EquipmentBytes(Eq001(2)) + EquipmentBytes(Eq002(1)) + EquipmentBytes(Eq003(1)));
  EXPECT_EQ(DataFile("PM$INDEX.DAT"), std::string("PA001EQ001     ") + "PA005EQ002     " +
                                          "PA003EQ003     " + "PA004          ");
  EXPECT_EQ(CheckStatus(), 0);

  // Drive B holds a copy of every data file of drive C, byte for byte.
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir_ / "C")) {
    std::string name = entry.path().filename().string();
    if (name.size() > 4 && name.substr(name.size() - 4) == ".DAT") names.push_back(name);
  }
  EXPECT_EQ(names.size(), 7u);
  for (const std::string& name : names) {
    EXPECT_TRUE(FileExists(dir_ / ("B/" + name))) << name;
    EXPECT_EQ(ReadFileBytes(dir_ / ("B/" + name)), DataFile(name)) << name;
  }
  // ... and its manifest, naming each of them with its size and SHA-256.
  size_t on_b = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir_ / "B")) {
    (void)entry;
    ++on_b;
  }
  EXPECT_EQ(on_b, names.size() + 1);
  SetManifest manifest;
  std::string why;
  ASSERT_TRUE(DecodeManifest(ReadFileBytes(dir_ / "B/MANIFEST.TXT"), &manifest, &why)) << why;
  SetFiles copied;
  for (const std::string& name : names) copied[name] = DataFile(name);
  EXPECT_EQ(manifest.files.size(), names.size());
  EXPECT_TRUE(CompareWithManifest(manifest, copied).empty());
}

// A month later, 22AUG91 (91000 + 212 + 22): PA001's inspection is 31 days
// old (cycle 30): 1004. PA003's lubrication is 61 days old (cycle 45): its
// order 1005 takes the place of the open inspection order 1003. PA005 (31
// of 60) and PA004 (38 days since its replacement) are not due. The file of
// orders holds the two new ones only; both tickets are followed by the cut
// line.
TEST_F(DailyRoundTest, NextMonthReport11StartsANewListOfOrders) {
  UpToTickets();
  ASSERT_EQ(LastSession().status, 0);
  constexpr float k22Aug91 = 91234;
  RunStep("22AUG91", {"r", "11", "NEW", "q"}, "next_month.prn");

  Part pa001 = DonePa001();
  pa001.last[0] = k22Aug91;
  pa001.flag[0] = 1004;
  Part pa003 = IssuedPa003();
  pa003.flag[0] = 0;
  pa003.last[1] = k22Aug91;
  pa003.flag[1] = 1005;
  Part pa004 = DonePa004();
  pa004.equipment = "EQ001";
  EXPECT_EQ(DataFile("PM$PARTS.DAT"),
            PartBytes(pa001) + PartBytes(Pa005()) + PartBytes(pa003) + PartBytes(pa004));
  EXPECT_EQ(DataFile("PM$REPRT.DAT"), WorkOrderBytes(pa001, "CHECK OIL LEVEL", 1004, 0, 0, 1004) +
                                          WorkOrderBytes(pa003, "", 0, 1005, 0, 1005));
  EXPECT_EQ(DataFile("PM$CNTRL.DAT").substr(26, 4), Int16Bytes(1005) + Int16Bytes(1));

  const std::string date = List(8) + "/" + List(22) + "/" + List(91);
  ExpectPrinted(Printed("next_month.prn"),
                SummaryHeading(date) + SummaryLine(pa001, Eq001(2), "INSPECT", 1004) +
                    SummaryLine(pa003, Eq003(1), " LUBE  ", 1005) + kFormFeedLine +
                    Ticket(date, 1004, kInspectBanner, Eq001(2), pa001, "CHECK OIL LEVEL") +
                    kCutLine + Ticket(date, 1005, kLubricateBanner, Eq003(1), pa003, "") +
                    kCutLine + kFormFeedLine);
}

}  // namespace
}  // namespace testing
}  // namespace zol
