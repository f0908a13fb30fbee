// Test support for the reports: a reports run on a scratch drive C with a
// printer file, scripted operator lines, and data records laid out byte by
// byte at their stored offsets (not through the record encoders, so that a
// fault in either shows).
#ifndef ZOL_REPORTS_REPORT_TEST_FIXTURE_H_
#define ZOL_REPORTS_REPORT_TEST_FIXTURE_H_

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "reports/reports_menu.h"
#include "run/program_run.h"
#include "storage/data_files.h"
#include "tests/record_bytes.h"
#include "tests/testing.h"

namespace zol {
namespace report_test {

// 22JUN91: day 173 of 1991.
inline constexpr float kToday = 91173;

using testing::Int16Bytes;
using testing::SingleBytes;
// A record's bytes with fields put at their offsets.
using Bytes = testing::RecordBytes;

// Part record offsets.
inline constexpr size_t kInspectionDate = 514, kLubricationDate = 518, kReplacementDate = 522;
inline constexpr size_t kInspectionCycle = 526, kLubricationCycle = 530, kReplacementCycle = 534;
inline constexpr size_t kInspectionFlag = 538, kLubricationFlag = 540, kReplacementFlag = 542;

// An active part of equipment EQ001 with every PM blocked out (cycles 0,
// flags 0); the comment lines read "I1".."I4", "L1".., "R1"...
inline Bytes PartBytes(const std::string& part_id, const std::string& description) {
  Bytes part(564);
  part.Text(0, 3, "PM$").Text(3, 5, part_id).Text(8, 20, description).Text(28, 5, "EQ001");
  for (int line = 0; line < 4; ++line) {
    std::string n = std::to_string(line + 1);
    part.Text(33 + 40 * line, 40, "I" + n);
    part.Text(193 + 40 * line, 40, "L" + n);
    part.Text(353 + 40 * line, 40, "R" + n);
  }
  part.Text(513, 1, "D").Text(550, 1, " ").Int16(551, 0).Text(558, 6, "MECH");
  return part;
}

inline std::string EquipmentBytes(const std::string& equipment_id, const std::string& description,
                                  const std::string& department) {
  Bytes equipment(214);
  equipment.Text(0, 3, "PM$").Text(3, 5, equipment_id).Text(8, 20, description);
  equipment.Text(28, 6, department).Int16(38, 0);
  for (int line = 0; line < 4; ++line) {
    equipment.Text(40 + 40 * line, 40, "E" + std::to_string(line + 1));
  }
  return equipment.str();
}

inline std::string ControlBytes(int16_t last_work_order_number, const std::string& layout) {
  Bytes control(33);
  control.Text(4, 20, "PM CONTROL").Int16(26, last_work_order_number).Int16(28, 1);
  control.Text(32, 1, layout);
  return control.str();
}

inline std::string IndexBytes(const std::string& part_id, const std::string& equipment_id) {
  return Bytes(15).Text(0, 5, part_id).Text(5, 5, equipment_id).Text(10, 5, "").str();
}

// The page header date " 6 / 22 / 91 ".
inline const std::string kDate = " 6 / 22 / 91 ";

inline std::string Fit(const std::string& text, size_t width) {
  std::string out = text.substr(0, width);
  out.resize(width, ' ');
  return out;
}
inline std::string Blanks(size_t n) { return std::string(n, ' '); }
inline std::string Rule(size_t n) { return std::string(n, '\xC4'); }
inline const std::string kCutLine = std::string(80, '_') + "\r\n";

// Lines 5 to 17 of a ticket for a part of EQ001 (PRESS NUMBER ONE, PLANT1,
// comments "E1".."E4") with trade MECH and the comments "<c>1".."<c>4".
inline std::string TicketBody(const std::string& part_id, const std::string& description,
                              char comments) {
  auto comment = [comments](int n) {
    return Fit(std::string(1, comments) + std::to_string(n), 40);
  };
  return "EQMT:  EQ001" + Blanks(5) + "EQUIPMENT DESCRIPTION: PRESS NUMBER ONE    \r\n" +
         Blanks(20) + Fit("E1", 40) + "\r\n" + "DEPT:  PLANT1" + Blanks(7) + Fit("E2", 40) +
         Blanks(7) + "___________\r\n" + "TRADE: MECH  " + Blanks(7) + Fit("E3", 40) + Blanks(7) +
         "  DATE\r\n" + Blanks(20) + Fit("E4", 40) + Blanks(7) + "MAINTAINED\r\n" + "\r\n" +
         "PART:  " + part_id + Blanks(5) + "PART DESCRIPTION: " + Fit(description, 20) + "\r\n" +
         Blanks(20) + comment(1) + "\r\n" + "______________" + Blanks(6) + comment(2) + Blanks(7) +
         "___________\r\n" + "  MAN  HOURS  " + Blanks(6) + comment(3) + Blanks(7) +
         "  PM TYPE\r\n" + "SPENT as HH:MM" + Blanks(6) + comment(4) + Blanks(7) +
         "I or L or R\r\n" + "\r\n\r\n";
}

class ReportTest : public ::testing::Test {
 protected:
  ReportTest() {
    ::setenv("ZOL_DRIVE_C", drive_.c_str(), 1);
    ::setenv("ZOL_PRINTER", printer_path_.c_str(), 1);
    ::unsetenv("ZOL_PRINTER_CHARSET");
    std::filesystem::create_directory(drive_);
  }
  ~ReportTest() override {
    context_.reset();
    run_.reset();  // files and printer closed before the folder goes
    ::unsetenv("ZOL_DRIVE_C");
    ::unsetenv("ZOL_PRINTER");
  }

  std::string Path(const std::string& file) const { return drive_ + "/" + file; }
  void WriteFile(const std::string& file, const std::string& bytes) {
    testing::WriteFileBytes(Path(file), bytes);
  }
  std::string FileBytes(const std::string& file) const {
    return testing::ReadFileBytes(Path(file));
  }

  // The usual small plant: equipment EQ001 in slot 1 and the parts given,
  // part k in slot k; the control record with the last number and layout.
  void SetUpPlant(const std::vector<std::string>& parts, int16_t last_number = 1000,
                  const std::string& layout = "T") {
    std::string index, part_file;
    for (size_t k = 0; k < parts.size(); ++k) {
      index += IndexBytes(parts[k].substr(3, 5), k == 0 ? "EQ001" : "");
      part_file += parts[k];
    }
    if (parts.empty()) index = IndexBytes("", "EQ001");
    WriteFile("PM$INDEX.DAT", index);
    WriteFile("PM$PARTS.DAT", part_file);
    WriteFile("PM$EQUIP.DAT", EquipmentBytes("EQ001", "PRESS NUMBER ONE", "PLANT1"));
    WriteFile("PM$CNTRL.DAT", ControlBytes(last_number, layout));
  }

  // Opens the seven files as the reports program does and scripts the
  // operator's lines.
  ReportsContext& Start(std::vector<std::string> lines) {
    context_.reset();
    run_.reset();
    lines_ = std::move(lines);
    next_ = 0;
    screen_.clear();
    run_ = std::make_unique<ProgramRun>(ProgramKind::kReports,
                                        MakeLineFrontend(
                                            [this](std::string* line) {
                                              if (next_ >= lines_.size()) return false;
                                              *line = lines_[next_++];
                                              return true;
                                            },
                                            [this](const std::string& text) { screen_ += text; }));
    run_->state.today = kToday;
    run_->state.today_month = 6;
    run_->state.today_day = 22;
    run_->state.today_year = 91;
    run_->state.drive_letter = 'C';
    run_->OpenFiles({DataFile::kParts, DataFile::kWorkOrders, DataFile::kEquipment,
                     DataFile::kControl, DataFile::kHistory, DataFile::kIndex, DataFile::kTrades});
    context_ =
        std::make_unique<ReportsContext>(ReportsContext{*run_, run_->files->control().Read(1)});
    return *context_;
  }

  // Everything printed so far (the printer is closed).
  std::string Printed() {
    run_->printer.Close();
    return testing::ReadFileBytes(printer_path_);
  }
  // Each line of the screen in line mode.
  std::vector<std::string> ScreenLines() const { return testing::SplitLines(screen_); }
  bool ScreenShows(const std::string& text) const {
    return screen_.find(text) != std::string::npos;
  }
  size_t LinesRead() const { return next_; }

  testing::TempDir dir_;
  std::string drive_ = dir_ / "C";
  std::string printer_path_ = dir_ / "printer.out";
  std::vector<std::string> lines_;
  size_t next_ = 0;
  std::string screen_;
  std::unique_ptr<ProgramRun> run_;
  std::unique_ptr<ReportsContext> context_;
};

}  // namespace report_test
}  // namespace zol

#endif  // ZOL_REPORTS_REPORT_TEST_FIXTURE_H_
