// zolexport and zolimport run as programs: a round trip through the CSV
// files of data made by the dialogues and by zoldataset, hostile CSV files
// refused with their lines and nothing written, an import killed at every
// file-changing call, an export taken while report 11 issues its orders.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <cstring>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>

#include "base/csv.h"
#include "plant/data_check.h"
#include "plant/plant_data.h"
#include "tests/reliability_harness.h"
#include "tests/reliability_session.h"
#include "tests/testing.h"

namespace zol {
namespace {

using testing::FileExists;
using testing::ReadFileBytes;
using testing::RunProgram;
using testing::RunResult;
using testing::TempDir;
using testing::WriteFileBytes;

// The five files an export writes, work_orders.csv among them; the out folder test expects each of
// them even when the exported data folder is empty.
const char* const kCsvFiles[] = {"equipment.csv", "parts.csv", "history.csv", "trades.csv",
                                 "work_orders.csv"};
// The files a round trip hands back to zolimport, in this order. work_orders.csv is left out: the
// import's own message about an unknown header lists just these four.
const std::vector<std::string> kImported = {"equipment.csv", "parts.csv", "history.csv",
                                            "trades.csv"};

// The drive is given as a folder path or as a drive letter. The fixed --today is the date the
// operator sessions in this file type in, so a result does not hang on the day the tests run.
RunResult Export(const std::string& drive, const std::string& out, const std::string& workdir) {
  return RunProgram("zolexport", "", workdir, {}, -1, {"--today", "22JUN91", "--out", out, drive});
}

// The workdir is where the program runs, so a bare "in.csv" is found there and the messages begin
// with "in.csv:" and not with the path of a temporary folder.
RunResult Import(const std::string& workdir, std::vector<std::string> args,
                 const std::map<std::string, std::string>& env = {}) {
  // args is taken by value, so the two words can be put in front without touching the caller's
  // list; the caller's own options, then the drive and the files, follow them.
  args.insert(args.begin(), {"--today", "22JUN91"});
  return RunProgram("zolimport", "", workdir, env, -1, args);
}

// Every data file of a folder as the next open will read it (a waiting
// journal written).
std::map<std::string, std::string> DataFiles(const std::string& folder) {
  std::map<std::string, std::string> files;
  // A file that does not exist gets no entry, so comparing two of these maps shows a file created
  // or removed as well as one whose bytes changed.
  for (const char* name : {kPartsFile, kEquipmentFile, kControlFile, kIndexFile, kHistoryFile,
                           kWorkOrderFile, kTradeFile}) {
    if (FileExists(folder + "/" + name)) files[name] = FileAsWritten(folder, name);
  }
  return files;
}

// The active records of a file's bytes, encoded again, in record order.
template <typename Record>
std::vector<std::string> ActiveRecords(const std::string& bytes) {
  std::vector<std::string> records;
  // The record number is dropped and inactive slots are passed over, so two files compare equal
  // when they hold the same active records in the same order, even if the records sit in other
  // slots.
  for (const auto& numbered : DecodeRecords<Record>(bytes)) {
    if (numbered.value.IsActive()) records.push_back(numbered.value.Encode());
  }
  return records;
}

// Like ActiveRecords but without the filter: a record that is not active stays in the list and
// would show up as a difference.
template <typename Record>
std::vector<std::string> AllRecords(const std::string& bytes) {
  std::vector<std::string> records;
  for (const auto& numbered : DecodeRecords<Record>(bytes))
    records.push_back(numbered.value.Encode());
  return records;
}

// A CSV file's rows without their first column (the record numbers).
std::vector<std::vector<std::string>> WithoutRecordColumn(const std::string& bytes) {
  std::vector<CsvRow> rows;
  long line = 0;
  std::string error;
  EXPECT_TRUE(ReadCsv(bytes, &rows, &line, &error)) << error;
  std::vector<std::vector<std::string>> fields;
  for (CsvRow& row : rows) {
    // Needs at least one field in the row, since erasing from an empty vector is undefined. The
    // header row is kept and loses its first name too, so the column names are still compared.
    row.fields.erase(row.fields.begin());
    fields.push_back(row.fields);
  }
  return fields;
}

// Exports the original, imports that into an empty folder, compares the data files, then exports
// the copy and compares the CSV files. The folders first, second and copy stay in dir, and callers
// read them afterwards, so a caller must not use these names itself. A failed ASSERT here leaves
// this helper but not the calling test, which goes on to its own checks.
void ExpectRoundTrip(const std::string& original, const TempDir& dir) {
  std::filesystem::create_directories(dir / "first");
  std::filesystem::create_directories(dir / "second");
  std::filesystem::create_directories(dir / "copy");
  RunResult first = Export(original, dir / "first", dir.path());
  ASSERT_EQ(first.status, 0) << first.err;
  // The copy starts as an empty folder, so each row is an addition and --replace is not needed.
  std::vector<std::string> args = {dir / "copy"};
  for (const std::string& name : kImported) args.push_back(dir / ("first/" + name));
  RunResult imported = Import(dir.path(), args);
  ASSERT_EQ(imported.status, 0) << imported.err;

  DataCheck check = CheckDataFolder(dir / "copy");
  EXPECT_TRUE(check.consistent()) << (check.problems.empty() ? "" : check.problems[0]);
  // The maps are not const because [] is used on them below: for a file that is not there it gives
  // an empty string, so a file missing on one side and empty on the other counts as equal.
  auto before = DataFiles(original);
  auto after = DataFiles(dir / "copy");
  // Equipment and parts are compared by their active records because the import closes the gaps
  // that deleted records leave. The history must match byte for byte, and the trades record for
  // record.
  EXPECT_EQ(ActiveRecords<EquipmentRecord>(after[kEquipmentFile]),
            ActiveRecords<EquipmentRecord>(before[kEquipmentFile]));
  EXPECT_EQ(ActiveRecords<PartRecord>(after[kPartsFile]),
            ActiveRecords<PartRecord>(before[kPartsFile]));
  EXPECT_EQ(after[kHistoryFile], before[kHistoryFile]);
  EXPECT_EQ(AllRecords<TradeRecord>(after[kTradeFile]),
            AllRecords<TradeRecord>(before[kTradeFile]));

  RunResult second = Export(dir / "copy", dir / "second", dir.path());
  ASSERT_EQ(second.status, 0) << second.err;
  // The record column is left out because numbers shift when a deleted slot is not carried over:
  // record 4 of the original can be record 3 of the copy. trades.csv is compared whole below.
  for (const char* name : {"equipment.csv", "parts.csv", "history.csv"}) {
    EXPECT_EQ(WithoutRecordColumn(ReadFileBytes(dir / (std::string("second/") + name))),
              WithoutRecordColumn(ReadFileBytes(dir / (std::string("first/") + name))))
        << name;
  }
  EXPECT_EQ(ReadFileBytes(dir / "second/trades.csv"), ReadFileBytes(dir / "first/trades.csv"));
}

TEST(ExportImportTest, RoundTripOfDataMadeThroughTheDialogues) {
  TempDir dir;
  RunResult session =
      RunProgram("zolmnu", testing::Joined(testing::SessionLines()), dir.path(),
                 {{"ZOL_PRINTER", dir / "printer.out"}, {"ZOL_DRIVE_C", dir / "C"}});
  ASSERT_EQ(session.status, 0) << session.out;
  // A trade table, as reports 23 and 33 keep it.
  TradeRecord mech{"MECH", 12.5f};
  // 12.5 is 8 + 4 + 0.5 and 20.25 is 16 + 4 + 0.25, so a float holds both exactly and no rounding
  // can blur the comparison.
  TradeRecord elec{"ELEC", 20.25f};
  WriteFileBytes(dir / "C/PM$TRADE.DAT", mech.Encode() + elec.Encode());
  ExpectRoundTrip(dir / "C", dir);
  // The deleted third part's slot is not kept: the fourth part is record 3 now.
  std::string parts = ReadFileBytes(dir / "second/parts.csv");
  // The line end in front ties the match to the start of a row, so a 3 at the end of a longer
  // number cannot match.
  EXPECT_NE(parts.find("\r\n3,PA004,"), std::string::npos) << parts;
}

TEST(ExportImportTest, RoundTripOfAGeneratedDataSet) {
  TempDir dir;
  RunResult made = RunProgram("zoldataset", "", dir.path(), {}, -1,
                              {"--size", "300", "--history", "500", "--trades", "12", dir / "C"});
  ASSERT_EQ(made.status, 0) << made.err;
  ExpectRoundTrip(dir / "C", dir);
}

// What a hostile file does to an import into the small data of the session.
struct HostileCase {
  // Labels the case in the failure messages.
  const char* name;
  std::string csv;
  // 0 when the file is to be taken, 1 when it is to be refused; a refused file must leave the data
  // files as they were.
  int status;
  std::string first_line;  // of standard error; for status 0, of standard output
};

// The session runs once, and each case works on its own copy of its data. Several cases add EQ009,
// so on shared data the second of them would be refused as already on the files.
TEST(ExportImportTest, HostileFilesAreRefusedWithTheirLineAndNothingIsWritten) {
  TempDir base;
  RunResult session =
      RunProgram("zolmnu", testing::Joined(testing::SessionLines()), base.path(),
                 {{"ZOL_PRINTER", base / "printer.out"}, {"ZOL_DRIVE_C", base / "C"}});
  ASSERT_EQ(session.status, 0);
  const std::string header = "equipment_id,description\r\n";
  const HostileCase cases[] = {
      {"a quote inside an unquoted field", header + "EQ009,12\" PIPE\r\n", 1,
       "in.csv:2: a quote inside a field that is not quoted"},
      {"quotes doubled in a quoted field", header + "EQ009,\"12\"\" PIPE\"\r\n", 0,
       "1 equipment, 0 parts, 0 trades, 0 history records added"},
      {"an embedded line end", header + "EQ009,\"TWO\nLINES\"\r\n", 1,
       "in.csv:2: description holds the character U+000A, which code page 437 does not have"},
      {"a byte order mark", "\xEF\xBB\xBF" + header + "EQ009,PUMP\r\n", 0,
       "1 equipment, 0 parts, 0 trades, 0 history records added"},
      {"CR-only line ends", "equipment_id,description\rEQ009,PUMP\rEQ010,FAN\r", 0,
       "2 equipment, 0 parts, 0 trades, 0 history records added"},
      {"LF-only line ends", "equipment_id,description\nEQ009,PUMP\n", 0,
       "1 equipment, 0 parts, 0 trades, 0 history records added"},
      {"an empty identifier", header + ",PUMP\r\n", 1, "in.csv:2: equipment_id is missing"},
      {"a field of 100 000 characters", header + "EQ009," + std::string(100000, 'X') + "\r\n", 1,
       "in.csv:2: description is longer than 20 characters"},
      {"too many fields", header + "EQ009,PUMP,3\r\n", 1,
       "in.csv:2: 3 fields where the header has 2"},
      {"too few fields", header + "EQ009\r\n", 1, "in.csv:2: 1 field where the header has 2"},
      {"invalid UTF-8", header + "EQ009,\xFF\xFE\r\n", 1,
       "in.csv:2: description is not valid UTF-8"},
      {"a header of no known file", "name,size\r\nA,1\r\n", 1,
       "in.csv:1: the header is that of none of equipment.csv, parts.csv, history.csv or "
       "trades.csv; none of its columns (name, size) is one of theirs"},
      {"a duplicate identifier in the file", header + "EQ009,PUMP\r\nEQ009,FAN\r\n", 1,
       "in.csv:3: equipment EQ009 stands already on line 2"},
      {"an identifier already on the files", header + "eq001,PUMP\r\n", 1,
       "in.csv:2: equipment EQ001 is already on the files (--replace changes its record)"},
      {"binary bytes", std::string("\0\x01\x02,\"\0\"\r\n", 8), 1,
       "in.csv:1: the header is that of none of equipment.csv, parts.csv, history.csv or "
       "trades.csv; none of its columns (???, ?) is one of theirs"},
  };
  for (const HostileCase& c : cases) {
    TempDir dir;
    std::filesystem::copy(base / "C", dir / "C");
    // Taken before the import runs, so that a refused import can be held against it.
    auto before = DataFiles(dir / "C");
    WriteFileBytes(dir / "in.csv", c.csv);
    RunResult r = Import(dir.path(), {dir / "C", "in.csv"});
    ASSERT_EQ(r.status, c.status) << c.name << "\n" << r.out << r.err;
    std::string shown = c.status == 0 ? r.out : r.err;
    // Just the first line is compared, as a summary can follow it. With no line end in the text,
    // find gives npos and substr takes the whole of it.
    EXPECT_EQ(shown.substr(0, shown.find('\n')), c.first_line) << c.name;
    if (c.status != 0) {
      EXPECT_EQ(DataFiles(dir / "C"), before) << c.name << ": nothing written";
    }
    EXPECT_TRUE(CheckDataFolder(dir / "C").consistent()) << c.name;
  }
}

TEST(ExportImportTest, ADryRunWritesNothingAndTheDriveInUseIsRefused) {
  TempDir dir;
  std::filesystem::create_directories(dir / "C");
  WriteFileBytes(dir / "in.csv", "equipment_id\r\nEQ001\r\n");
  RunResult dry = Import(dir.path(), {"--dry-run", dir / "C", "in.csv"});
  EXPECT_EQ(dry.status, 0) << dry.err;
  EXPECT_EQ(dry.out,
            "every row would be taken: 1 equipment, 0 parts, 0 trades, 0 history "
            "records added\n");
  EXPECT_TRUE(std::filesystem::is_empty(dir / "C")) << "not even an empty file created";

  testing::LiveProgram operator_at_work("zolmnu", dir.path(), {{"ZOL_DRIVE_C", dir / "C"}});
  operator_at_work.Send("\n22JUN91\nC\n");
  // Waits until the session has reached its menu. An import started sooner could run before the
  // drive is in use and then would not be refused.
  ASSERT_TRUE(operator_at_work.WaitFor("MAIN MENU"));
  RunResult refused = Import(dir.path(), {"C", "in.csv"}, {{"ZOL_DRIVE_C", dir / "C"}});
  // Status 2 marks a run that could not be done at all, against 1 for rows that were refused. This
  // message goes to standard output, not to standard error.
  EXPECT_EQ(refused.status, 2);
  EXPECT_EQ(refused.out,
            "THE PM FILES ON DRIVE C ARE IN USE BY ANOTHER OPERATOR; PLEASE TRY AGAIN LATER\n");
  RunResult exported = Export("C", dir.path(), dir.path());
  EXPECT_EQ(exported.status, 0) << "an export reads while the operator works: " << exported.err;
}

TEST(ExportImportTest, AValueThatIsNoDateIsNamedAndTheExportEndsWithOne) {
  TempDir dir;
  std::filesystem::create_directories(dir / "C");
  PartRecord part;
  part.record_marker = "PM$";
  part.part_id = "PA001";
  part.equipment_id = "EQ001";
  part.last_inspection_date = 99999;  // a day number of no year
  part.inspection_cycle = 30;
  // The parts file is the sole file in the folder: the export has to manage without the others,
  // and with a part whose equipment has no record.
  WriteFileBytes(dir / "C/PM$PARTS.DAT", part.Encode());
  RunResult r = Export(dir / "C", dir.path(), dir.path());
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "parts.csv record 1: inspection_last 99999 is no date\n");
  std::string parts = ReadFileBytes(dir / "parts.csv");
  // The value is reported but not dropped: the row still carries 99999 as a bare number, between
  // the cycle of 30 and the flag of 0, and the file is written although the status is 1.
  EXPECT_NE(parts.find("\r\n1,PA001,,EQ001,,,30,99999,0,,"), std::string::npos) << parts;
}

TEST(ExportImportTest, AnExportThatCannotWriteLeavesTheEarlierFilesAndNoTrace) {
  TempDir dir;
  std::filesystem::create_directories(dir / "C");
  std::filesystem::create_directories(dir / "out");
  WriteFileBytes(dir / "out/parts.csv", "the earlier export");
  // A folder where the file should go: the rename cannot replace it.
  std::filesystem::create_directories(dir / "out/work_orders.csv");
  // The export must fail as a whole: parts.csv could be replaced, but it has to keep its earlier
  // text because work_orders.csv cannot be.
  RunResult r = Export(dir / "C", dir / "out", dir.path());
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err, "zolexport: cannot write work_orders.csv in the folder " + dir / "out" +
                       ": a folder has that name\n");
  EXPECT_EQ(ReadFileBytes(dir / "out/parts.csv"), "the earlier export") << "no file replaced";
  // A regular file stands where a parent folder is needed, so making the folder fails with the
  // system's "Not a directory".
  WriteFileBytes(dir / "a-file", "not a folder");
  RunResult none = Export(dir / "C", dir / "a-file/out", dir.path());
  EXPECT_EQ(none.status, 2);
  EXPECT_EQ(none.err,
            "zolexport: cannot make the folder " + dir / "a-file/out" + ": Not a directory\n");
  // Temporary files have names that begin with a dot, such as .parts.csv.tmp and a number, so an
  // entry with a leading dot is a leftover of the failed export.
  for (const auto& entry : std::filesystem::directory_iterator(dir / "out")) {
    EXPECT_NE(entry.path().filename().string()[0], '.')
        << "a temporary file left: " << entry.path();
  }
  RunResult missing_drive = Export(dir / "nowhere", dir / "out", dir.path());
  EXPECT_EQ(missing_drive.status, 2);
}

TEST(ExportImportTest, ReplaceMovesAPartAndBothCountsFollow) {
  TempDir dir;
  RunResult session =
      RunProgram("zolmnu", testing::Joined(testing::SessionLines()), dir.path(),
                 {{"ZOL_PRINTER", dir / "printer.out"}, {"ZOL_DRIVE_C", dir / "C"}});
  ASSERT_EQ(session.status, 0);
  // After the session EQ001 has PA001, EQ002 has PA002 and PA004.
  WriteFileBytes(dir / "in.csv", "part_id,equipment_id\r\nPA002,EQ001\r\n");
  RunResult r = Import(dir.path(), {"--replace", dir / "C", "in.csv"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out,
            "0 equipment, 0 parts, 0 trades, 0 history records added\n"
            "0 equipment, 1 parts changed in place\n");
  // PA002 leaves EQ002 for EQ001, so the counts go from 1 and 2 to 2 and 1. Both equipment records
  // change, yet the summary reports 0 equipment, as it counts the rows taken and not the records
  // adjusted along with them.
  PlantData data = LoadPlantData(DataFiles(dir / "C"));
  EXPECT_EQ(data.equipment[0].value.parts_attached, 2);
  EXPECT_EQ(data.equipment[1].value.parts_attached, 1);
  EXPECT_TRUE(CheckDataFolder(dir / "C").consistent());
}

TEST(ExportImportTest, AnythingButARegularFileIsRefusedBeforeTheLockIsTaken) {
  TempDir dir;
  std::filesystem::create_directories(dir / "C");
  std::filesystem::create_directories(dir / "folder");
  ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);  // no writer: a read would wait for ever
  // An operator at work: a refusal that comes before the lock names the file.
  testing::LiveProgram operator_at_work("zolmnu", dir.path(), {{"ZOL_DRIVE_C", dir / "C"}});
  operator_at_work.Send("\n22JUN91\nC\n");
  ASSERT_TRUE(operator_at_work.WaitFor("MAIN MENU"));
  const std::pair<std::string, const char*> cases[] = {
      {dir / "folder", "a folder"}, {dir / "fifo", "a FIFO"}, {"/dev/null", "a device"}};
  for (const auto& [file, kind] : cases) {
    // Run with a limit, since opening a FIFO that has no writer blocks: an import that tried to
    // read it would otherwise hang the test.
    RunResult r = testing::RunWithin("zolimport", "", dir.path(), {}, 10000, -1,
                                     {"--today", "22JUN91", dir / "C", file});
    EXPECT_EQ(r.status, 2) << file;
    EXPECT_EQ(r.err, "zolimport: cannot read " + file + ": it is " + kind + ", not a CSV file\n");
    EXPECT_EQ(r.out, "") << "not the lock's message";
  }
  // Ends the session so that a drive in use cannot decide the outcome of the next run.
  operator_at_work.Kill();
  // The standard input, asked for by -, is read to its end.
  RunResult piped = RunProgram("zolimport", "equipment_id\r\nEQ001\r\n", dir.path(), {}, -1,
                               {"--today", "22JUN91", "--dry-run", dir / "C", "-"});
  EXPECT_EQ(piped.status, 0) << piped.err;
  EXPECT_EQ(piped.out,
            "every row would be taken: 1 equipment, 0 parts, 0 trades, 0 history records added\n");
}

TEST(ExportImportTest, TheSummaryCountsTheRefusedRowsAndTheirProblems) {
  TempDir dir;
  std::filesystem::create_directories(dir / "C");
  WriteFileBytes(dir / "in.csv",
                 "equipment_id,warranty_days,warranty_units\r\nEQ002,2.5,abc\r\nEQ003,1,2\r\n"
                 "EQ004,x,1\r\n");
  RunResult r = Import(dir.path(), {dir / "C", "in.csv"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err,
            "in.csv:2: warranty_days 2.5 is no whole number\n"
            "in.csv:2: warranty_units abc is no number\n"
            "in.csv:4: warranty_days x is no whole number\n"
            "2 row(s) refused, with 3 problem(s); nothing was imported\n");
}

// Texts a spreadsheet would run as formulas leave the export with one quote
// before them, and the import takes it off: the round trip keeps every byte.
// --raw on both sides writes and takes them as they are.
TEST(ExportImportTest, FormulasAreGuardedAndTheRoundTripKeepsEveryText) {
  TempDir dir;
  std::filesystem::create_directories(dir / "C");
  // Covers the four leading characters =, @, - and +, and a text that already begins with a quote.
  // The import uses --raw so that this quote reaches the data file; without it the import would
  // take the quote off.
  WriteFileBytes(dir / "typed.csv",
                 "equipment_id,description,department,comment_1\r\n"
                 "EQ001,=1+2,@SHOP,'QUOTED\r\nEQ002,-5 BOLTS,+PLUS,\r\n");
  RunResult typed = Import(dir.path(), {"--raw", dir / "C", "typed.csv"});
  ASSERT_EQ(typed.status, 0) << typed.err << typed.out;
  std::filesystem::create_directories(dir / "raw");
  RunResult raw = RunProgram("zolexport", "", dir.path(), {}, -1,
                             {"--today", "22JUN91", "--raw", "--out", dir / "raw", dir / "C"});
  ASSERT_EQ(raw.status, 0) << raw.err;
  std::string raw_rows = ReadFileBytes(dir / "raw/equipment.csv");
  EXPECT_NE(raw_rows.find("\r\n1,EQ001,=1+2,@SHOP,,0,0,0,0,'QUOTED,,,\r\n"), std::string::npos)
      << raw_rows;
  // Both directions run without --raw here, so the quotes the export adds must be the ones the
  // import removes.
  ExpectRoundTrip(dir / "C", dir);
  std::string rows = ReadFileBytes(dir / "first/equipment.csv");
  EXPECT_NE(rows.find("\r\n1,EQ001,'=1+2,'@SHOP,"), std::string::npos) << rows;
  // A text with a quote of its own gets a second one. Otherwise the import would take the original
  // quote for a guard and QUOTED would come back without it.
  EXPECT_NE(rows.find(",''QUOTED,,,\r\n"), std::string::npos) << rows;
  EXPECT_NE(rows.find("\r\n2,EQ002,'-5 BOLTS,'+PLUS,"), std::string::npos) << rows;
}

TEST(ExportImportTest, TheOutFolderIsMadeAndAStoppedRunsTemporaryFilesGo) {
  TempDir dir;
  std::filesystem::create_directories(dir / "C");
  // None of the three nested folders exists yet; the export has to make them all.
  RunResult made = Export(dir / "C", dir / "exports/1991/june", dir.path());
  ASSERT_EQ(made.status, 0) << made.err;
  for (const char* name : kCsvFiles) {
    EXPECT_TRUE(FileExists(dir / (std::string("exports/1991/june/") + name))) << name;
  }
  // What a killed export leaves: its files under their temporary names.
  const std::string left = dir / "exports/1991/june/.parts.csv.tmp99999999";
  WriteFileBytes(left, "record,part_id\r\n");
  // Has the form of a temporary name, but notes.csv is not a file the export writes, so the next
  // run must leave it alone while it removes the one for parts.csv.
  WriteFileBytes(dir / "exports/1991/june/.notes.csv.tmp99999999", "not the export's");
  RunResult again = Export(dir / "C", dir / "exports/1991/june", dir.path());
  ASSERT_EQ(again.status, 0) << again.err;
  EXPECT_FALSE(FileExists(left));
  EXPECT_TRUE(FileExists(dir / "exports/1991/june/.notes.csv.tmp99999999"));
}

}  // namespace
}  // namespace zol
