// Faults from outside, met by whole programs in line mode: a disk that fills
// up at every write point of the session, hostile lines typed at every
// prompt, damaged and foreign data files. Whatever happens the programs end
// (no crash, no endless loop), show the error trap when they fail, and leave
// files that break no rule.
//
// The sweeps are small by default; ZOL_RELIABILITY_SCALE=N makes them N
// times denser.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <random>
#include <set>

#include "base/records.h"
#include "storage/journal_format.h"
#include "tests/record_bytes.h"
#include "tests/reliability_harness.h"
#include "tests/reliability_session.h"

namespace zol {
namespace {

using testing::FileExists;
using testing::Int16Bytes;
using testing::PutBytes;
using testing::ReadFileBytes;
using testing::RunProgram;
using testing::RunResult;
using testing::SingleBytes;
using testing::TempDir;
using testing::WriteFileBytes;

std::map<std::string, std::string> Environment(const TempDir& dir) {
  return {{"ZOL_PRINTER", dir / "printer.out"}, {"ZOL_DRIVE_C", dir / "C"}};
}

RunResult StartAndQuit(const TempDir& dir) {
  return RunProgram("zolmnu", "\n22JUN91\nC\nq\nno\n", dir.path(), Environment(dir));
}

// Ended by itself: normally, at the end of its input, or after its trap.
bool EndedByItself(int status) { return status == 0 || status == 1 || status == 3; }

// The file sizes at which a write of the session meets the full disk: the
// ends of the records of every file, and one byte beyond.
std::vector<long> FullDiskSizes() {
  std::set<long> sizes = {0, 1};
  for (long length : {15L, 21L, 33L, 211L, 214L, 564L}) {
    for (long end = length; end <= 2400; end += length) {
      sizes.insert(end);
      sizes.insert(end + 1);
      sizes.insert(end - 1);
    }
  }
  return std::vector<long>(sizes.begin(), sizes.end());
}

std::string DataFilesOf(const TempDir& dir) {
  std::string all;
  for (const char* name : {kPartsFile, kEquipmentFile, kControlFile, kIndexFile, kHistoryFile,
                           kWorkOrderFile, kTradeFile}) {
    all += std::string(name) + ":" + ReadFileBytes(dir / ("C/" + std::string(name))) + "\n";
  }
  return all;
}

// The printer is a device, out of reach of the file size limit: the disk
// fills up under the data files and the journal only.
std::map<std::string, std::string> DiskFullEnvironment(const TempDir& dir) {
  return {{"ZOL_PRINTER", "/dev/null"}, {"ZOL_DRIVE_C", dir / "C"}};
}

TEST(FaultTest, AFullDiskAtEveryWritePointShowsTheTrapAndKeepsTheFilesWhole) {
  TempDir whole;
  ASSERT_EQ(RunProgram("zolmnu", testing::Joined(testing::SessionLines()), whole.path(),
                       DiskFullEnvironment(whole))
                .status,
            0);
  const std::string complete = DataFilesOf(whole);
  std::vector<long> sizes = FullDiskSizes();
  size_t step = std::max<size_t>(1, 12 / testing::SweepScale());
  int tried = 0, trapped = 0;
  for (size_t i = 0; i < sizes.size(); i += step) {
    long limit = sizes[i];
    TempDir dir;
    RunResult r = RunProgram("zolmnu", testing::Joined(testing::SessionLines()), dir.path(),
                             DiskFullEnvironment(dir), limit);
    std::string where = "file size limit " + std::to_string(limit);
    ++tried;
    ASSERT_TRUE(EndedByItself(r.status)) << where << ": status " << r.status << "\n" << r.out;
    if (DataFilesOf(dir) != complete) {
      ++trapped;
      EXPECT_TRUE(
          r.Shows("*************************  DISK FULL\n\n"
                  "THE PM SYSTEM HAS BEEN TERMINATED WITH AN ERROR CONDITION #  61\n"))
          << where << ": the data stopped short without the trap\n"
          << r.out;
    }
    EXPECT_EQ(testing::SessionStateProblems(dir / "C"), "") << where;
    RunResult next = StartAndQuit(dir);
    EXPECT_EQ(next.status, 0) << where << "\n" << next.out;
    EXPECT_EQ(testing::SessionStateProblems(dir / "C"), "") << where << ", after the next start";
  }
  std::printf("full disk: %d file size limits tried, %d of them stopped the data short\n", tried,
              trapped);
}

}  // namespace
}  // namespace zol
namespace zol {
namespace {

// The lines an operator (or a cat on the keyboard) may type anywhere.
std::vector<std::string> HostileLines() {
  return {"",
          std::string(100000, 'A'),
          std::string(100000, ','),
          "\x01\x02\x03\x1b[2J\x7f\b\t\r",
          "\xff\xfe\xc3\x28\xa0\xa1\xe2\x82",      // not UTF-8
          "\xc3\xa9\xe2\x94\x80\xf0\x9f\x90\x88",  // UTF-8 beyond the PC character set
          "A,B",
          ",",
          "32768",
          "-32769",
          "99999999999999999999",
          "1e40",
          "-1e40",
          "NaN",
          "inf",
          "-1",
          "-0.5",
          "2.5",
          "1:99",
          "-1:-1",
          "9999999",
          "KWAZ",
          "   ",
          "%s%n%x"};
}

// Every text field of the stored records: no comma, no line end, nothing
// longer than its field (the files are whole records).
std::string StoredTextProblems(const std::string& drive) {
  std::string problems;
  auto check = [&problems](const std::string& where, const std::string& text) {
    if (text.find_first_of(",\n") != std::string::npos)
      problems += where + " holds a comma or a line end\n";
  };
  std::string parts = ReadFileBytes(drive + "/" + kPartsFile);
  for (size_t at = 0; at + PartRecord::kLength <= parts.size(); at += PartRecord::kLength) {
    PartRecord p = PartRecord::Decode(parts.substr(at, PartRecord::kLength));
    std::string where = "part record at " + std::to_string(at);
    for (const std::string* text :
         {&p.part_id, &p.part_description, &p.equipment_id, &p.trade_craft}) {
      check(where, *text);
    }
    for (const auto* lines :
         {&p.inspection_comments, &p.lubrication_comments, &p.replacement_comments}) {
      for (const std::string& line : *lines) check(where, line);
    }
  }
  std::string equipment = ReadFileBytes(drive + "/" + kEquipmentFile);
  for (size_t at = 0; at + EquipmentRecord::kLength <= equipment.size();
       at += EquipmentRecord::kLength) {
    EquipmentRecord e = EquipmentRecord::Decode(equipment.substr(at, EquipmentRecord::kLength));
    std::string where = "equipment record at " + std::to_string(at);
    for (const std::string* text : {&e.equipment_id, &e.equipment_description, &e.department})
      check(where, *text);
    for (const std::string& line : e.equipment_comments) check(where, line);
  }
  return problems;
}

TEST(FaultTest, HostileLinesAtThePromptsCrashNothingAndStoreNothingBeyondItsField) {
  std::vector<std::string> session = testing::SessionLines();
  std::vector<std::string> hostile = HostileLines();
  size_t step = std::max<size_t>(1, 18 / testing::SweepScale());
  int runs = 0;
  for (size_t h = 0; h < hostile.size(); ++h) {
    // Each line at every step-th prompt, its place shifted by the line's number
    // so that together the lines reach every prompt.
    for (size_t at = 3 + h % step; at < session.size(); at += step) {
      std::vector<std::string> lines = session;
      lines.insert(lines.begin() + static_cast<long>(at), hostile[h]);
      TempDir dir;
      RunResult r = RunProgram("zolmnu", testing::Joined(lines), dir.path(), Environment(dir));
      std::string where =
          "hostile line " + std::to_string(h) + " before answer " + std::to_string(at);
      ++runs;
      ASSERT_TRUE(EndedByItself(r.status)) << where << ": status " << r.status;
      DataCheck check = CheckDataFolder(dir / "C");
      std::string problems;
      for (const auto& p : check.problems) problems += p + "\n";
      EXPECT_EQ(problems, "") << where;
      EXPECT_EQ(StoredTextProblems(dir / "C"), "") << where;
    }
  }
  std::printf("hostile input: %d sessions, each with one hostile line\n", runs);
}

// Tours of every program, menu, view and report, each from the start of
// the system, as far as the files let them go.
std::vector<std::string> Tours() {
  const std::string start = "\n22JUN91\nC\n", end = "\n\n\n\nq\nno\n";
  std::vector<std::string> tours = {
      start + "e\nv\neq001\n\n\n" + end,
      start + "e\nd\neq002\nyes\n\n" + end,
      start + "p\nv\npa001\n\n\n" + end,
      start + "p\nd\npa004\nyes\n\n" + end,
      start + "p\ng\npa001\n2\neq002\n\n" + end,
      start + "w\npa001\nI\n22JUN91\n1:00\npa002\nR\nKWAZ\n0:10\n" + end,
  };
  for (const char* report :
       {"11\nold", "11\nnew", "12\npa001\n", "13\n0", "21", "22\n", "23\n\n", "24\n", "31", "32\n",
        "33\n\n", "34\n", "35\n", "52", "53\n", "54\n"}) {
    tours.push_back(start + "r\n" + report + end);
  }
  return tours;
}

// The files of the complete session, then damaged.
struct Damage {
  const char* name;
  std::function<void(const std::string& drive, std::mt19937& random)> apply;
};

void Change(const std::string& path, const std::function<void(std::string&)>& change) {
  std::string bytes = ReadFileBytes(path);
  change(bytes);
  WriteFileBytes(path, bytes);
}

// A field set in every record that holds it whole; a torn last record
// keeps what it has.
void PutSingle(std::string& bytes, size_t at, float value) {
  PutBytes(&bytes, at, SingleBytes(value));
}

void PutInt16(std::string& bytes, size_t at, int16_t value) {
  PutBytes(&bytes, at, Int16Bytes(value));
}

// Every single of every record of a file set to `value`.
void EverySingle(const std::string& drive, float value) {
  Change(drive + "/" + kPartsFile, [value](std::string& b) {
    for (size_t r = 0; r < b.size(); r += PartRecord::kLength) {
      for (size_t at : {514, 518, 522, 526, 530, 534, 546}) PutSingle(b, r + at, value);
    }
  });
  Change(drive + "/" + kEquipmentFile, [value](std::string& b) {
    for (size_t r = 0; r < b.size(); r += EquipmentRecord::kLength) {
      for (size_t at : {34, 200, 206, 210}) PutSingle(b, r + at, value);
    }
  });
  Change(drive + "/" + kHistoryFile, [value](std::string& b) {
    for (size_t r = 0; r < b.size(); r += HistoryRecord::kLength) {
      for (size_t at : {10, 17}) PutSingle(b, r + at, value);
    }
  });
}

const char* const kAllFiles[] = {kPartsFile,   kEquipmentFile, kControlFile, kIndexFile,
                                 kHistoryFile, kWorkOrderFile, kTradeFile};

std::vector<Damage> Damages() {
  return {
      {"every file torn",
       [](const std::string& d, std::mt19937&) {
         for (const char* f : kAllFiles)
           Change(d + "/" + f, [](std::string& b) { b += std::string(7, '\xab'); });
       }},
      {"every file random bytes",
       [](const std::string& d, std::mt19937& random) {
         for (const char* f : kAllFiles) {
           Change(d + "/" + f, [&random](std::string& b) {
             if (b.empty()) b.resize(100);
             for (char& c : b) c = static_cast<char>(random());
           });
         }
       }},
      {"random records where the index points",
       [](const std::string& d, std::mt19937& random) {
         for (const char* f : {kPartsFile, kEquipmentFile, kHistoryFile, kWorkOrderFile}) {
           Change(d + "/" + f, [&random](std::string& b) {
             for (size_t i = 8; i < b.size(); i += 3) b[i] = static_cast<char>(random());
           });
         }
       }},
      {"NaN singles",
       [](const std::string& d, std::mt19937&) {
         EverySingle(d, std::numeric_limits<float>::quiet_NaN());
       }},
      {"infinite singles",
       [](const std::string& d, std::mt19937&) {
         EverySingle(d, -std::numeric_limits<float>::infinity());
       }},
      {"day numbers beyond any year",
       [](const std::string& d, std::mt19937&) { EverySingle(d, 91999); }},
      {"huge singles", [](const std::string& d, std::mt19937&) { EverySingle(d, 3.0e38f); }},
      {"negative counts and flags",
       [](const std::string& d, std::mt19937&) {
         EverySingle(d, -5);
         Change(d + "/" + kPartsFile, [](std::string& b) {
           for (size_t r = 0; r < b.size(); r += PartRecord::kLength) {
             for (size_t at : {538, 540, 542, 544, 551}) PutInt16(b, r + at, -32768);
           }
         });
         Change(d + "/" + kControlFile, [](std::string& b) { PutInt16(b, 26, -32768); });
       }},
      {"an index pointing past the end of the master files",
       [](const std::string& d, std::mt19937&) {
         Change(d + "/" + kIndexFile, [](std::string& b) {
           for (int k = 0; k < 40; ++k)
             b += IndexRecord{"ZZ" + std::to_string(100 + k), "YY" + std::to_string(100 + k), ""}
                      .Encode();
         });
         Change(d + "/" + kPartsFile, [](std::string& b) { b.resize(PartRecord::kLength); });
         Change(d + "/" + kEquipmentFile, [](std::string& b) { b.resize(100); });
       }},
      {"zero bytes",
       [](const std::string& d, std::mt19937&) {
         for (const char* f : kAllFiles)
           Change(d + "/" + f, [](std::string& b) { b.assign(b.size() + 50, '\0'); });
       }},
      {"each file holding another's records",
       [](const std::string& d, std::mt19937&) {
         std::string parts = ReadFileBytes(d + "/" + kPartsFile);
         for (const char* f :
              {kEquipmentFile, kIndexFile, kHistoryFile, kControlFile, kWorkOrderFile}) {
           WriteFileBytes(d + "/" + f, parts);
         }
       }},
      {"a history too long to count",
       [](const std::string& d, std::mt19937&) {
         Change(d + "/" + kHistoryFile, [](std::string& b) {
           std::string one = b.substr(0, HistoryRecord::kLength);
           b.clear();
           for (int i = 0; i < 33000; ++i) b += one;
         });
       }},
  };
}

TEST(FaultTest, DamagedAndForeignFilesAreWorkedOnOrTrappedNeverCrash) {
  TempDir whole;
  ASSERT_EQ(RunProgram("zolmnu", testing::Joined(testing::SessionLines()), whole.path(),
                       Environment(whole))
                .status,
            0);
  int runs = 0;
  for (int seed = 1; seed <= testing::SweepScale(); ++seed) {
    for (const Damage& damage : Damages()) {
      TempDir dir;
      ASSERT_EQ(::mkdir((dir / "C").c_str(), 0755), 0);
      for (const char* f : kAllFiles) {
        WriteFileBytes(dir / ("C/" + std::string(f)),
                       ReadFileBytes(whole / ("C/" + std::string(f))));
      }
      std::mt19937 random(seed);
      damage.apply(dir / "C", random);
      for (const std::string& tour : Tours()) {
        RunResult r = RunProgram("zolmnu", tour, dir.path(), Environment(dir));
        ++runs;
        EXPECT_TRUE(EndedByItself(r.status))
            << damage.name << " (seed " << seed << "), tour " << tour << ": status " << r.status
            << "\n"
            << r.out.substr(r.out.size() > 3000 ? r.out.size() - 3000 : 0);
      }
      CheckDataFolder(dir / "C");  // the check reads damaged files too
    }
  }
  std::printf("damaged files: %d tours of every program on damaged or foreign files\n", runs);
}

}  // namespace
}  // namespace zol
