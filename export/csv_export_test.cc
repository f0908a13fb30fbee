#include "export/csv_export.h"

#include <gtest/gtest.h>

#include <cmath>

#include "plant/plant_data.h"
#include "tests/testing.h"

namespace zol {
namespace {

EquipmentRecord Equipment(const char* id, const char* description) {
  EquipmentRecord e;
  e.record_marker = "PM$";
  e.equipment_id = id;
  e.equipment_description = description;
  e.department = "MAINT";
  // Day numbers are the year times 1000 plus the day of the year: 91173 is day 173 of 1991, 22
  // June.
  e.purchase_date = 91173;
  e.parts_attached = 1;
  // The two empty lines in the middle must stay as empty columns, so that LAST lands in comment_4.
  e.equipment_comments = {"FIRST LINE", "", "", "LAST"};
  return e;
}

PartRecord Part(const char* id) {
  PartRecord p;
  p.record_marker = "PM$";
  p.part_id = id;
  p.part_description = "BEARING";
  p.equipment_id = "EQ001";
  p.pm_basis = "D";
  p.trade_craft = "MECH";
  p.inspection_cycle = 30;
  p.last_inspection_date = 91143;  // 23MAY91
  // With the last date below, 173 + 90.5 = 263.5, which falls due on day 264.
  p.lubrication_cycle = 90.5f;
  p.last_lubrication_date = 91173;
  p.replacement_cycle = 0;  // blocked out
  p.last_replacement_date = 91173;
  p.inspection_flag = 1001;
  return p;
}

PlantData Plant() {
  PlantData data;
  // The deleted record stands first, so the pump's row must carry record number 2 and not 1.
  EquipmentRecord deleted = Equipment("GONE1", "OLD");
  deleted.record_marker = "   ";
  deleted.deleted_flag = 1;
  // A quote, a box-drawing rule of code page 437, trailing zero bytes.
  EquipmentRecord pump = Equipment("EQ001", std::string("12\" PUMP \xC4\0\0", 12).c_str());
  // Set again, because the c_str() above ends at the first zero byte and the trailing ones would
  // be lost.
  pump.equipment_description = std::string("12\" PUMP \xC4\0\0", 12);
  data.equipment = {{1, deleted}, {2, pump}};
  PartRecord odd = Part("PA002");
  odd.last_lubrication_date = 99999;  // a day number of no year
  odd.units_to_date = NAN;
  odd.last_inspection_date = 0;  // no inspection yet: no due day
  odd.inspection_flag = 1;
  data.parts = {{1, Part("PA001")}, {2, odd}};
  HistoryRecord h;
  h.equipment_id = "EQ001";
  h.part_id = "PA001";
  h.pm_date = 91172;
  h.pm_type = "I";
  h.man_hours = 2.5f;
  HistoryRecord quarter = h;
  quarter.man_hours = 0.75f;
  HistoryRecord broken = h;
  // Feeds both man_hours and hours_minutes, yet must be named only once.
  broken.man_hours = NAN;
  data.history = {{1, h}, {2, quarter}, {3, broken}};
  TradeRecord t;
  t.trade_craft = "ELEC";
  t.hourly_rate = 12.5f;
  data.trades = {{1, t}};
  return data;
}

template <typename Record>
std::string Bytes(const std::vector<Numbered<Record>>& records) {
  std::string bytes;
  // The number held beside the value is not encoded; place alone numbers a record in the export,
  // so the lists must run 1, 2, 3 without gaps.
  for (const auto& each : records) bytes += each.value.Encode();
  return bytes;
}

// The data files holding the records, in their order.
std::map<std::string, std::string> Files(const PlantData& data) {
  return {{kEquipmentFile, Bytes(data.equipment)},
          {kPartsFile, Bytes(data.parts)},
          {kHistoryFile, Bytes(data.history)},
          {kTradeFile, Bytes(data.trades)},
          {kWorkOrderFile, Bytes(data.work_orders)}};
}

// An export into memory: each file's bytes by its name.
struct Exported {
  CsvExport out;
  // A map keeps references to its elements valid while others are added, so the sinks already
  // handed out stay good.
  std::map<std::string, StringSink> sinks;
  const std::vector<std::string>& problems() const { return out.problems; }
};

Exported Export(const PlantData& data, bool guard_formulas = true) {
  Exported e;
  e.out = ExportCsv(
      Files(data), [&e](const std::string& name) -> CsvSink& { return e.sinks[name]; },
      guard_formulas);
  return e;
}

struct CsvText {
  std::string name;
  std::string bytes;
};

CsvText File(const Exported& e, const std::string& name) {
  // Looked up with find, so that a file that was not opened throws here instead of reading as
  // empty.
  auto found = e.sinks.find(name);
  if (found == e.sinks.end()) throw std::runtime_error("no " + name);
  return {name, found->second.bytes};
}

std::vector<std::string> Rows(const CsvText& file) {
  std::vector<std::string> rows;
  size_t at = 0;
  // `at` moves past each CR LF; when the text ends with one, it finishes at the text's size, which
  // the check below tests.
  for (size_t end; (end = file.bytes.find("\r\n", at)) != std::string::npos; at = end + 2) {
    rows.push_back(file.bytes.substr(at, end - at));
  }
  EXPECT_EQ(at, file.bytes.size()) << file.name << " ends with CR LF";
  return rows;
}

TEST(ExportCsvTest, EquipmentActiveOnlyTextsInUtf8) {
  Exported out = Export(Plant());
  std::vector<std::string> rows = Rows(File(out, "equipment.csv"));
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0],
            "record,equipment_id,description,department,purchase_date,warranty_days,"
            "warranty_units,units_consumed,parts_attached,comment_1,comment_2,comment_3,comment_4");
  // The quote is doubled inside a quoted field, byte C4 becomes the three UTF-8 bytes of U+2500,
  // and the trailing zero bytes are gone.
  EXPECT_EQ(rows[1],
            "2,EQ001,\"12\"\" PUMP \xE2\x94\x80\",MAINT,1991-06-22,0,0,0,1,FIRST LINE,,,LAST");
}

TEST(ExportCsvTest, PartsWithDueDaysAndTheValuesThatAreNoDateNamed) {
  Exported out = Export(Plant());
  std::vector<std::string> rows = Rows(File(out, "parts.csv"));
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0].substr(0, 72),
            "record,part_id,description,equipment_id,trade,pm_basis,inspection_cycle,");
  // 23MAY91 + 30 days: 22JUN91; 22JUN91 + 90.5: the 91st day, day 264: 21SEP91;
  // replacement blocked out: no due day.
  EXPECT_EQ(rows[1],
            "1,PA001,BEARING,EQ001,MECH,D,30,1991-05-23,1001,1991-06-22,90.5,1991-06-22,0,"
            "1991-09-21,0,1991-06-22,0,,0,0,,,,,,,,,,,,");
  // A last inspection of 0 gives an empty date and no problem line; 99999 is written raw but gives
  // no due day.
  EXPECT_EQ(rows[2],
            "2,PA002,BEARING,EQ001,MECH,D,30,,1,,90.5,99999,0,,0,1991-06-22,0,,0,,,,,,,,,,,,,");
  std::vector<std::string> expected = {
      "parts.csv record 2: lubrication_last 99999 is no date",
      "parts.csv record 2: units_to_date NaN is no number",
      "history.csv record 3: man_hours NaN is no number",
  };
  EXPECT_EQ(out.problems(), expected);
}

TEST(ExportCsvTest, HistoryManHoursStoredAndAsTheReportsPrintThem) {
  Exported out = Export(Plant());
  std::vector<std::string> rows = Rows(File(out, "history.csv"));
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(rows[0],
            "record,equipment_id,part_id,pm_date,pm_type,man_hours,hours_minutes,percent_wear");
  EXPECT_EQ(rows[1], "1,EQ001,PA001,1991-06-21,I,2.5,2:30,0");
  EXPECT_EQ(rows[2], "2,EQ001,PA001,1991-06-21,I,0.75,0:45,0");
  EXPECT_EQ(rows[3], "3,EQ001,PA001,1991-06-21,I,,,0");
}

TEST(ExportCsvTest, TradesAndAnAbsentWorkOrderFile) {
  Exported out = Export(Plant());
  EXPECT_EQ(File(out, "trades.csv").bytes, "trade,hourly_rate\r\nELEC,12.5\r\n");
  // Plant has no work orders: with no bytes to cut into records, the header row is all that is
  // written.
  EXPECT_EQ(File(out, "work_orders.csv").bytes,
            "sequence_number,part_id,equipment_id,description,pm_basis,inspection_flag,"
            "lubrication_flag,replacement_flag,trade,comment_1,comment_2,comment_3,comment_4\r\n");
}

TEST(ExportCsvTest, WorkOrdersEveryRecord) {
  PlantData data = Plant();
  WorkOrderRecord w;
  w.sequence_number = 1001;
  w.part_id = "PA001";
  w.equipment_id = "EQ001";
  w.part_description = "BEARING";
  w.pm_basis = "D";
  w.inspection_flag = 1001;
  w.trade_craft = "MECH";
  w.work_comments = {"CHECK PLAY", "", "", ""};
  data.work_orders = {{1, w}};
  Exported out = Export(data);
  // Row 0 is the header. The order's row starts with its sequence number, 1001, not with record
  // number 1.
  EXPECT_EQ(Rows(File(out, "work_orders.csv"))[1],
            "1001,PA001,EQ001,BEARING,D,1001,0,0,MECH,CHECK PLAY,,,");
}

// The returns log: every whole record with its state in words; a record
// cut short at the end (a recording that stopped) is left out.
TEST(ExportCsvTest, ReturnsEveryWholeRecordWithItsState) {
  ReturnRecord r;
  r.record_marker = "RET";
  r.order_flag = -1005;
  r.part_id = "PA001";
  r.pm_type = "I";
  r.date_done = 127001;
  r.man_hours = 2.5f;
  r.note = "belt \"worn\", replaced";
  r.person = "ann";
  r.address = "10.1.2.7";
  r.recorded_at = "2027-01-02T09:00:00Z";
  r.state = "N";
  ReturnRecord entered = r;
  entered.order_flag = 1006;
  entered.note = "";
  entered.state = "E";
  entered.entered_at = "2027-01-02T09:00:05Z";
  std::map<std::string, std::string> files = Files(Plant());
  files[kReturnsFile] = r.Encode() + entered.Encode() + "RET";
  Exported e;
  e.out = ExportCsv(files, [&e](const std::string& name) -> CsvSink& { return e.sinks[name]; });
  EXPECT_EQ(
      File(e, "returns.csv").bytes,
      "order,part,kind,date_done,man_hours,note,person,recorded_at,state,entered_at\r\n"
      "1005,PA001,I,2027-01-01,2.5,\"belt \"\"worn\"\", replaced\",ann,2027-01-02T09:00:00Z,"
      "not entered: order 1005 is no longer open,\r\n"
      "1006,PA001,I,2027-01-01,2.5,,ann,2027-01-02T09:00:00Z,entered,2027-01-02T09:00:05Z\r\n");
}

// A spreadsheet runs a cell that begins with =, +, -, @, a tab or a CR; the
// quote that guards it is itself guarded. Numbers (a negative cycle) and
// dates are written as they are, and --raw writes the texts as stored.
TEST(ExportCsvTest, TextsASpreadsheetWouldRunGetOneQuoteNumbersNever) {
  PlantData data;
  EquipmentRecord e = Equipment("=EQ01", "=HYPERLINK(\"X\")");
  e.department = "@DEPT";
  e.equipment_comments = {"+1 SPARE", "'QUOTED", "A-1", "-"};
  data.equipment = {{1, e}};
  PartRecord p = Part("PA001");
  p.part_description = "-5 BOLT";
  p.inspection_cycle = -5;  // blocked out, so no due day
  data.parts = {{1, p}};
  Exported guarded = Export(data);
  EXPECT_EQ(Rows(File(guarded, "equipment.csv"))[1],
            "1,'=EQ01,\"'=HYPERLINK(\"\"X\"\")\",'@DEPT,1991-06-22,0,0,0,1,'+1 SPARE,''QUOTED,"
            "A-1,'-");
  EXPECT_EQ(Rows(File(guarded, "parts.csv"))[1],
            "1,PA001,'-5 BOLT,EQ001,MECH,D,-5,1991-05-23,1001,,90.5,1991-06-22,0,"
            "1991-09-21,0,1991-06-22,0,,0,0,,,,,,,,,,,,");
  Exported raw = Export(data, false);
  EXPECT_EQ(Rows(File(raw, "equipment.csv"))[1],
            "1,=EQ01,\"=HYPERLINK(\"\"X\"\")\",@DEPT,1991-06-22,0,0,0,1,+1 SPARE,'QUOTED,A-1,-");
  EXPECT_EQ(Rows(File(raw, "parts.csv"))[1].substr(0, 24), "1,PA001,-5 BOLT,EQ001,ME");
}

}  // namespace
}  // namespace zol
