/*
 * Tests the ticket checks on tables of typed answers, then enters a ticket against files held in
 * memory. The entry test compares whole file contents with encoded records, so a change to a field
 * the ticket should leave alone shows up too. It ends by entering a ticket inside a group that is
 * not committed.
 */
#include "plant/completed_ticket.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "storage/write_group.h"
#include "testing/memory_file_system.h"

namespace zol {
namespace {

// Day numbers here are the years since 1900 times 1000 plus the day of the year: 127 * 1000 + 2,
// and 31 DEC 2026 is 126 * 1000 + 365.
constexpr float kToday = 127002;  // 02 JAN 2027

TEST(CompletedTicketTest, TheDateIsARealDayNoLaterThanToday) {
  struct Case {
    const char* text;
    TicketRefusal::Field field;
    float day_number;  // when accepted
  } cases[] = {
      {"02JAN27", TicketRefusal::kNone, 127002},     // today itself
      {"31DEC26", TicketRefusal::kNone, 126365},     // the terminal's form
      {"2026-12-31", TicketRefusal::kNone, 126365},  // the date picker's form
      {"2027-01-02", TicketRefusal::kNone, 127002},
      {"03JAN27", TicketRefusal::kDate, 0},  // tomorrow
      {"2027-01-03", TicketRefusal::kDate, 0},
      {"30FEB26", TicketRefusal::kDate, 0},  // no such day
      {"2026-02-30", TicketRefusal::kDate, 0},
      {"", TicketRefusal::kDate, 0},
      {"YESTERDAY", TicketRefusal::kDate, 0},
  };
  for (const Case& c : cases) {
    float day = -1;
    TicketRefusal refusal = CheckMaintenanceDate(c.text, kToday, &day);
    EXPECT_EQ(refusal.field, c.field) << c.text;
    // The -1 set before the call must survive a refusal: the caller's day is written only for an
    // accepted date.
    EXPECT_EQ(day, c.field == TicketRefusal::kNone ? c.day_number : -1) << c.text;
  }
}

// An empty side of the colon counts as 0, and hours are rounded to a whole number before the
// minutes are added: 1.5:30 becomes 2 + 30/60 = 2.5.
TEST(CompletedTicketTest, ManHoursAsTheTicketEntryTakesThem) {
  struct Case {
    const char* text;
    bool accepted;
    float value;
  } cases[] = {
      {"2:30", true, 2.5f},
      {":45", true, 0.75f},
      {"3:", true, 3.0f},
      {"1.5:30", true, 2.5f},
      {"999:59", true, 999.0f + 59.0f / 60.0f},
      {"230", false, 0},
      {"2:60", false, 0},
      {"2:-1", false, 0},
      {"1000:00", false, 0},
      {"-1:30", false, 0},
      // Too large for the ticket entry's 16 bits: refused, not a stop.
      {"40000:00", false, 0},
      {"1:99999", false, 0},
  };
  for (const Case& c : cases) {
    float value = -1;
    TicketRefusal refusal = CheckManHours(c.text, &value);
    EXPECT_EQ(refusal.refused(), !c.accepted) << c.text;
    if (c.accepted) {
      EXPECT_FLOAT_EQ(value, c.value) << c.text;
    } else {
      EXPECT_EQ(refusal.field, TicketRefusal::kManHours) << c.text;
    }
  }
}

// A cycle of 0 and one of -1 both count as blocked out. Those two cases pass a history count of 0,
// so only the kind can be the cause; 32766 is the last count that still leaves room.
TEST(CompletedTicketTest, ABlockedOutKindOrAFullHistoryIsRefused) {
  PartRecord part;
  part.inspection_cycle = 30;
  part.lubrication_cycle = 0;
  part.replacement_cycle = -1;
  EXPECT_FALSE(CheckKindAndRoom(part, PmKind::kInspection, 32766).refused());
  EXPECT_EQ(CheckKindAndRoom(part, PmKind::kLubrication, 0).field, TicketRefusal::kKind);
  EXPECT_EQ(CheckKindAndRoom(part, PmKind::kReplacement, 0).field, TicketRefusal::kKind);
  EXPECT_EQ(CheckKindAndRoom(part, PmKind::kInspection, 32767).field, TicketRefusal::kHistory);
}

// DataFiles finds drive C through this variable, so it is set before a test body runs, and removed
// afterwards so that later tests in the process don't inherit it.
class EnterTicketTest : public ::testing::Test {
 protected:
  EnterTicketTest() { ::setenv("ZOL_DRIVE_C", "drive/C", 1); }
  ~EnterTicketTest() override { ::unsetenv("ZOL_DRIVE_C"); }
};

TEST_F(EnterTicketTest, APartRewrittenAndOneHistoryRecordAppendedAsOneGroup) {
  MemoryFileSystem fs;
  PartRecord part;
  part.record_marker = kActiveMarker;
  part.part_id = "P0001";
  part.equipment_id = "E0001";
  part.inspection_cycle = 30;
  part.lubrication_cycle = 60;
  // Flags that are not 0, so that their clearing shows in the bytes compared below.
  part.inspection_flag = 1005;
  part.lubrication_flag = 1006;
  part.units_to_date = 12.5f;
  fs.PutFile("drive/C/PM$PARTS.DAT", part.Encode());
  // Filler the length of one history record stands for record 1; it must come through untouched.
  fs.PutFile("drive/C/PM$HISTY.DAT", std::string(21, 'h'));

  CompletedTicket ticket;
  ticket.part_id = "P0001";
  ticket.part_number = 1;
  ticket.part = part;
  ticket.kind = PmKind::kLubrication;
  ticket.maintenance_date = 126360;
  ticket.man_hours = 2.5f;
  {
    DataFiles files('C', fs);
    files.Open({DataFile::kParts, DataFile::kHistory});
    // Number 2 is the count after the append, which puts the new record straight after the filler.
    EnterCompletedTicket(files, ticket, 2);
    files.CloseAll();
  }
  // A lubrication covers the inspection as well, so both dates move and both flags clear, while
  // the cycles and the units to date stay as they were.
  PartRecord done = part;
  done.last_inspection_date = 126360;
  done.last_lubrication_date = 126360;
  done.inspection_flag = 0;
  done.lubrication_flag = 0;
  HistoryRecord history;
  history.equipment_id = "E0001";
  history.part_id = "P0001";
  history.pm_date = 126360;
  history.pm_type = "L";
  history.man_hours = 2.5f;
  EXPECT_EQ(fs.Files().at("drive/C/PM$PARTS.DAT"), done.Encode());
  EXPECT_EQ(fs.Files().at("drive/C/PM$HISTY.DAT"), std::string(21, 'h') + history.Encode());

  // Inside a group that is given up, nothing of the ticket is written.
  {
    DataFiles files('C', fs);
    files.Open({DataFile::kParts, DataFile::kHistory});
    // Declared after the files, so it is destroyed before them, still uncommitted; the Commit
    // inside EnterCompletedTicket must not make the writes final by itself.
    WriteGroup outer(files);
    EnterCompletedTicket(files, ticket, 3);
  }
  // A third record here would mean that the inner group had written on its own.
  EXPECT_EQ(fs.Files().at("drive/C/PM$HISTY.DAT"), std::string(21, 'h') + history.Encode());
}

}  // namespace
}  // namespace zol
