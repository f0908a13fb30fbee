// For the tests: a small plant typed in through the programs' own dialogues
// in line mode. 22JUN91: EQ001 CONVEYOR LINE 1 (ASSY, bought 15JAN90),
// EQ002 PAINT BOOTH (PAINT), EQ003 SPRAY PUMP (PAINT, bought 01MAR91);
// parts
//   PA001 GEAR BOX on EQ001, MECH: cycles 30, 60, 365; last 22MAY91, 01MAY91, 01JAN91
//   PA002 DRIVE BELT on EQ001, ELEC: cycles 30, 0, 90; last 20JUN91, -, 22JUN91
//   PA003 SPRAY NOZZLE on EQ003, PAINT: cycles 15, 45, 0; no last inspection
//   PA004 ROLLER on EQ002, MECH: cycles 60, 90, 180; last 10JUN91, 22JUN91, 22JUN91
// 22JUL91: report 11 NEW issues 1001 (PA001 lubrication), 1002 (PA002
// inspection), 1003 (PA003 inspection); the tickets of PA001 I 10JUL91 0:30,
// L 20JUL91 2:30, I 22JUL91 1:15, PA002 I 21JUL91 0:45, PA004 R 15JUL91
// 3:00 are entered (1003 stays open); the trade table gets MECH 12.50 and
// ELEC 20.00 (through report 23, which sorts the history by date).
#ifndef ZOL_WEB_TYPED_PLANT_H_
#define ZOL_WEB_TYPED_PLANT_H_

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/testing.h"

namespace zol {
namespace web {
namespace testing {

using Answers = std::vector<std::string>;

// One run of the system on drive C of `root`: welcome, date, C, answers.
inline zol::testing::RunResult RunSystem(const std::string& root, const std::string& date,
                                         const Answers& answers) {
  std::string input = "\n" + date + "\nC\n";
  for (const std::string& answer : answers) input += answer + "\n";
  return zol::testing::RunProgram(
      "zolmnu", input, root,
      {{"ZOL_PRINTER", root + "/printer.out"}, {"ZOL_DRIVE_C", root + "/C"}});
}

inline void Append(Answers* answers, const Answers& more) {
  answers->insert(answers->end(), more.begin(), more.end());
}

inline Answers PartDetails(const std::string& inspection_comment,
                           const std::string& lubrication_comment, const Answers& dates,
                           const Answers& cycles, const std::string& trade) {
  Answers a = {inspection_comment, "", "", "", lubrication_comment, "", "", "", "", "", "", ""};
  Append(&a, dates);
  Append(&a, cycles);
  a.push_back(trade);
  return a;
}

// Types the plant into `root`/C; false when a run did not end normally.
inline bool TypePlant(const std::string& root) {
  std::filesystem::create_directories(root + "/C");
  std::filesystem::create_directories(root + "/B");
  Answers day1 = {"e",     "a",
                  "eq001", "CONVEYOR LINE 1",
                  "assy",  "BELT DRIVEN",
                  "",      "",
                  "",      "15JAN90",
                  "eq002", "PAINT BOOTH",
                  "paint", "",
                  "",      "",
                  "",      "",
                  "",      "",
                  "p",     "a"};
  Append(&day1, {"pa001", "GEAR BOX", "", "eq001"});
  Append(&day1, PartDetails("CHECK OIL LEVEL", "GREASE BEARINGS", {"22MAY91", "01MAY91", "01JAN91"},
                            {"30", "60", "365"}, "mech"));
  Append(&day1, {"pa002", "DRIVE BELT", "", "eq001"});
  Append(&day1, PartDetails("CHECK TENSION", "", {"20JUN91", "", ""}, {"30", "0", "90"}, "elec"));
  Append(&day1, {"pa003", "SPRAY NOZZLE", "yes", "eq003", "SPRAY PUMP", "paint", "", "", "", "",
                 "01MAR91"});
  Append(&day1, PartDetails("CLEAN TIP", "", {"", "", ""}, {"15", "45", "0"}, "paint"));
  Append(&day1, {"pa004", "ROLLER", "", "eq002"});
  Append(&day1,
         PartDetails("INSPECT SURFACE", "", {"10JUN91", "", ""}, {"60", "90", "180"}, "MECH"));
  Append(&day1, {"", "q", "no"});
  Answers tickets = {"w",    "pa001", "I", "10JUL91", "0:30", "pa001", "l", "20JUL91",
                     "2:30", "pa002", "I", "21JUL91", ":45",  "pa004", "R", "15JUL91",
                     "3:00", "pa001", "I", "22JUL91", "1:15", "",      "q", "no"};
  Answers trades = {"r", "23", "1", "mech", "12.50", "7", "elec", "20", "", "pa001", "q"};
  for (const auto& step : {std::make_pair(std::string("22JUN91"), day1),
                           std::make_pair(std::string("22JUL91"), Answers{"r", "11", "new", "q"}),
                           std::make_pair(std::string("22JUL91"), tickets),
                           std::make_pair(std::string("22JUL91"), trades)}) {
    zol::testing::RunResult run = RunSystem(root, step.first, step.second);
    if (run.status != 0) {
      ADD_FAILURE() << "a run typing the plant ended with " << run.status << "\n" << run.err;
      return false;
    }
  }
  return true;
}

}  // namespace testing
}  // namespace web
}  // namespace zol

#endif  // ZOL_WEB_TYPED_PLANT_H_
