/*
 * Checks an index of 15-byte records, each with a part, an equipment and an inventory column five
 * bytes wide, against the exact bytes of its file. Each test writes a starting file, loads an
 * index from it, calls look-up, registration or release, and then compares the returned record
 * number, the file's bytes or both. Record numbers start at 1, and 0 means not found or refused.
 * The table tests and single scenarios pin down one rule at a time; the last test runs random work
 * on the index and on a plain byte-scan model side by side. File and index share state, so the
 * bytes must be in place before the index is loaded.
 */
#include "storage/index.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "storage/file_system.h"
#include "tests/testing.h"

namespace zol {
namespace {

using testing::ReadFileBytes;
using testing::TempDir;
using testing::WriteFileBytes;

const std::string kBlank5(5, ' ');
// Built by count, because a literal of zero bytes would end at its first one. Blank and zero
// fields both count as free but are different bytes, so the tests keep them apart.
const std::string kZero5(5, '\0');

// One index record as its 15 bytes; each column must be given at its full
// width of five bytes, so that the test states the stored bytes exactly.
std::string Rec(const std::string& part, const std::string& equipment,
                const std::string& inventory) {
  // A column of the wrong width would shift every byte after it. The check does not stop the test,
  // so the record is still built and the failure is reported beside any that follow from it.
  EXPECT_EQ(part.size(), 5u);
  EXPECT_EQ(equipment.size(), 5u);
  EXPECT_EQ(inventory.size(), 5u);
  return part + equipment + inventory;
}

// Puts the records end to end without padding, so a last element shorter than 15 bytes gives a
// file whose last record is cut short.
std::string Join(const std::vector<std::string>& records) {
  std::string bytes;
  for (const std::string& r : records) bytes += r;
  return bytes;
}

// PM$INDEX.DAT in a scratch folder, written byte by byte, and the index
// loaded from it.
class IndexOnFile {
 public:
  // The order matters: the bytes are written first, then the record file is opened on them, then
  // the index is built from that file.
  explicit IndexOnFile(const std::string& bytes) : path_(dir_ / "PM$INDEX.DAT") {
    WriteFileBytes(path_, bytes);
    file_ = std::make_unique<RecordFile>(OpenPosixFile(path_), IndexRecord::kLength);
    index_ = std::make_unique<IdentifierIndex>(*file_);
  }
  IdentifierIndex& index() { return *index_; }
  // Reads the file afresh by its path rather than asking the index, so a test sees what was really
  // written, not what the index holds in memory.
  std::string bytes() const { return ReadFileBytes(path_); }

 private:
  // Members are built in this order and destroyed in reverse: path_ needs dir_, and the index goes
  // before the record file it was built on, which goes before the folder.
  TempDir dir_;
  std::string path_;
  std::unique_ptr<RecordFile> file_;
  std::unique_ptr<IdentifierIndex> index_;
};

// One look-up: the file's records, the three arguments as typed, and the record number expected.
// An empty argument is an absent one.
struct FindCase {
  const char* what;
  std::vector<std::string> records;
  std::string part, equipment, inventory;
  int expected;
};

TEST(IdentifierIndexTest, FindRecordNumberCases) {
  const std::vector<FindCase> cases = {
      {"a lower-case identifier finds the upper-case one",
       {Rec("AB1  ", kBlank5, kBlank5)},
       "ab1",
       "",
       "",
       1},
      {"only the first five characters are compared",
       {Rec("ABCDE", kBlank5, kBlank5)},
       "abcdef",
       "",
       "",
       1},
      {"a shorter identifier is padded, not matched as a prefix",
       {Rec("AB1  ", kBlank5, kBlank5)},
       "AB",
       "",
       "",
       0},
      {"a leading blank makes the identifier absent",
       {Rec("AB1  ", kBlank5, kBlank5)},
       " AB1",
       "",
       "",
       0},
      {"a leading minus makes the identifier absent, even when stored",
       {Rec("-AB1 ", kBlank5, kBlank5)},
       "-AB1",
       "",
       "",
       0},
      {"a leading dollar makes the identifier absent",
       {Rec("$AB1 ", kBlank5, kBlank5)},
       "$AB1",
       "",
       "",
       0},
      {"no argument present gives 0", {Rec("AB1  ", "AB1  ", "AB1  ")}, "", "", "", 0},
      {"the first of two matching slots wins",
       {Rec("XX1  ", kBlank5, kBlank5), Rec("AB1  ", kBlank5, kBlank5),
        Rec(kBlank5, kBlank5, kBlank5), Rec("AB1  ", kBlank5, kBlank5)},
       "AB1",
       "",
       "",
       2},
      {"the equipment column never matches a part identifier",
       {Rec("XY1  ", kBlank5, kBlank5), Rec(kBlank5, "XY1  ", kBlank5)},
       "",
       "xy1",
       "",
       2},
      {"the part column never matches an equipment identifier",
       {Rec(kBlank5, "XY1  ", kBlank5), Rec("XY1  ", kBlank5, kBlank5)},
       "XY1",
       "",
       "",
       2},
      {"an equipment identifier stored only as a part is not found",
       {Rec("EQ1  ", kBlank5, kBlank5)},
       "",
       "EQ1",
       "",
       0},
      {"a present part argument decides the column",
       {Rec(kBlank5, "AB1  ", kBlank5), Rec("AB1  ", kBlank5, kBlank5)},
       "AB1",
       "AB1",
       "",
       2},
      {"an absent part argument passes the search to the equipment column",
       {Rec("-X   ", kBlank5, kBlank5), Rec(kBlank5, "EQ7  ", kBlank5)},
       "-X",
       "EQ7",
       "",
       2},
      {"the inventory column is searched when it alone is present",
       {Rec("INV01", kBlank5, kBlank5), Rec(kBlank5, "INV01", kBlank5),
        Rec(kBlank5, kBlank5, "INV01")},
       "",
       "",
       "inv01",
       3},
      {"a stored lower-case identifier is compared as stored",
       {Rec("ab1  ", kBlank5, kBlank5)},
       "ab1",
       "",
       "",
       0},
      {"zero bytes after a stored identifier are not blanks",
       {Rec(std::string("AB1\0\0", 5), kBlank5, kBlank5)},
       "AB1",
       "",
       "",
       0},
      {"an empty file finds nothing", {}, "AB1", "", "", 0},
      {"a last record cut short reads as if padded with zero bytes",
       {Rec(kBlank5, kBlank5, kBlank5), "CD1  EQ"},
       "",
       "EQ",
       "",
       0},
      {"a last record cut short still holds its whole part column",
       {Rec(kBlank5, kBlank5, kBlank5), "CD1  EQ"},
       "CD1",
       "",
       "",
       2},
  };
  // Each case gets its own file and index, so no case depends on what an earlier one left.
  for (const FindCase& c : cases) {
    SCOPED_TRACE(c.what);
    std::string file_bytes = Join(c.records);
    IndexOnFile on_file(file_bytes);
    // The look-up upper-cases its arguments in place, so it needs strings it may change; the case
    // itself is const.
    std::string part = c.part, equipment = c.equipment, inventory = c.inventory;
    EXPECT_EQ(on_file.index().FindRecordNumber(part, equipment, inventory), c.expected);
    EXPECT_EQ(on_file.bytes(), file_bytes);  // a look-up writes nothing
  }
}

// All three texts are changed, although the part alone decides the search here. Only letters
// change: "eq-x" becomes "EQ-X", and the digit in "z9z" stays.
TEST(IdentifierIndexTest, FindRecordNumberUpperCasesTheCallersTexts) {
  IndexOnFile on_file(Rec("AB1  ", kBlank5, kBlank5));
  std::string part = "ab1", equipment = "eq-x", inventory = "z9z";
  EXPECT_EQ(on_file.index().FindRecordNumber(part, equipment, inventory), 1);
  EXPECT_EQ(part, "AB1");
  EXPECT_EQ(equipment, "EQ-X");
  EXPECT_EQ(inventory, "Z9Z");
}

// One registration: expected is the slot taken, or 0 when refused, and records_after is the whole
// file afterwards, equal to records when nothing may be written.
struct RegisterCase {
  const char* what;
  std::vector<std::string> records;
  std::string part, equipment;
  int expected;
  std::vector<std::string> records_after;
};

TEST(IdentifierIndexTest, RegisterIdentifierCases) {
  // Used in both columns, so a search for a free equipment field must pass it. Four of these put
  // the first free equipment field in record 5.
  const std::string in_use = Rec("P1   ", "E1   ", kBlank5);
  const std::vector<RegisterCase> cases = {
      {"the first registration in an empty file appends record 1",
       {},
       "new",
       "",
       1,
       {Rec("NEW  ", kBlank5, kBlank5)}},
      {"slots 1 and 2 in use: slot 3 beyond the end is taken",
       {Rec("P1   ", kBlank5, kBlank5), Rec("P2   ", kBlank5, kBlank5)},
       "p3",
       "",
       3,
       {Rec("P1   ", kBlank5, kBlank5), Rec("P2   ", kBlank5, kBlank5),
        Rec("P3   ", kBlank5, kBlank5)}},
      {"a released part slot is taken again and keeps the equipment identifier",
       {Rec(kBlank5, "EQ1  ", kBlank5), Rec("P2   ", kBlank5, kBlank5)},
       "p9",
       "",
       1,
       {Rec("P9   ", "EQ1  ", kBlank5), Rec("P2   ", kBlank5, kBlank5)}},
      {"equipment registered in record 5 leaves its part identifier in place",
       {in_use, in_use, in_use, in_use, Rec("P5   ", kBlank5, kBlank5)},
       "",
       "e5",
       5,
       {in_use, in_use, in_use, in_use, Rec("P5   ", "E5   ", kBlank5)}},
      {"a zero-byte field is free; the other columns keep their bytes",
       {Rec(kZero5, "EQ1  ", kZero5)},
       "ab",
       "",
       1,
       {Rec("AB   ", "EQ1  ", kZero5)}},
      {"a field that starts with a character below 0 is free",
       {Rec("-OLD ", "EQ1  ", kBlank5)},
       "ab",
       "",
       1,
       {Rec("AB   ", "EQ1  ", kBlank5)}},
      {"a field that starts with the digit 0 is in use",
       {Rec("0    ", kBlank5, kBlank5)},
       "ab",
       "",
       2,
       {Rec("0    ", kBlank5, kBlank5), Rec("AB   ", kBlank5, kBlank5)}},
      {"an identifier met before the first free slot is refused",
       {Rec("P1   ", kBlank5, kBlank5), Rec("AB1  ", kBlank5, kBlank5),
        Rec(kBlank5, kBlank5, kBlank5)},
       "ab1",
       "",
       0,
       {Rec("P1   ", kBlank5, kBlank5), Rec("AB1  ", kBlank5, kBlank5),
        Rec(kBlank5, kBlank5, kBlank5)}},
      {"an identifier standing beyond the first free slot is not seen",
       {Rec(kBlank5, kBlank5, kBlank5), Rec("AB1  ", kBlank5, kBlank5)},
       "AB1",
       "",
       1,
       {Rec("AB1  ", kBlank5, kBlank5), Rec("AB1  ", kBlank5, kBlank5)}},
      {"the same letters in the part column do not block an equipment registration",
       {Rec("XY1  ", kBlank5, kBlank5)},
       "",
       "XY1",
       1,
       {Rec("XY1  ", "XY1  ", kBlank5)}},
      {"six characters are cut to five before the compare",
       {Rec("ABCDE", kBlank5, kBlank5)},
       "abcdeX",
       "",
       0,
       {Rec("ABCDE", kBlank5, kBlank5)}},
      {"six characters are cut to five when stored",
       {},
       "abcdef",
       "",
       1,
       {Rec("ABCDE", kBlank5, kBlank5)}},
      {"a leading blank is no identifier: nothing written",
       {Rec("P1   ", kBlank5, kBlank5)},
       " AB",
       "",
       0,
       {Rec("P1   ", kBlank5, kBlank5)}},
      {"a leading minus is no identifier: nothing written", {}, "", "-AB", 0, {}},
      {"no argument at all: nothing written", {}, "", "", 0, {}},
  };
  for (const RegisterCase& c : cases) {
    SCOPED_TRACE(c.what);
    IndexOnFile on_file(Join(c.records));
    std::string part = c.part, equipment = c.equipment, inventory;
    EXPECT_EQ(on_file.index().RegisterIdentifier(part, equipment, inventory), c.expected);
    // Comparing the whole file also shows that the other columns and records kept their bytes, and
    // that a refused registration wrote nothing.
    EXPECT_EQ(on_file.bytes(), Join(c.records_after));
  }
}

// Splits a registration into its two halves: choosing a slot must leave both file and look-ups as
// they were, and only the assignment makes the identifier findable.
TEST(IdentifierIndexTest, ChooseSlotWritesNothingAndAssignTakesThatSlot) {
  const std::string before = Join({Rec("P1   ", kBlank5, kBlank5), Rec(kBlank5, kBlank5, kBlank5)});
  IndexOnFile on_file(before);
  std::string part, equipment = "eq1", inventory;
  // Record 1 has a part but a blank equipment field. Only the equipment column is searched, so
  // slot 1 is free for "eq1".
  int slot = on_file.index().ChooseSlot(part, equipment, inventory);
  EXPECT_EQ(slot, 1);
  EXPECT_EQ(equipment, "EQ1");
  EXPECT_EQ(on_file.bytes(), before);
  // The index in memory must not know the identifier yet either, not just the file.
  EXPECT_EQ(on_file.index().FindRecordNumber(part, equipment, inventory), 0);

  // Empty texts leave their columns alone: "P1   " stays in the record when the equipment is
  // stored beside it.
  on_file.index().Assign(slot, "", equipment, "");
  EXPECT_EQ(on_file.bytes(),
            Join({Rec("P1   ", "EQ1  ", kBlank5), Rec(kBlank5, kBlank5, kBlank5)}));
  EXPECT_EQ(on_file.index().FindRecordNumber(part, equipment, inventory), 1);
  // The next registration of the same column takes the slot after it.
  std::string other = "EQ2";
  EXPECT_EQ(on_file.index().ChooseSlot(part, other, inventory), 2);
}

// The inventory field "I" followed by four zero bytes shows that the other columns are kept byte
// for byte: rewriting them padded with blanks would be noticed.
TEST(IdentifierIndexTest, ReleaseBlanksOneColumnAndKeepsTheOthersBytes) {
  IndexOnFile on_file(
      Join({Rec("P1   ", "E1   ", kBlank5), Rec("P2   ", "E2   ", std::string("I\0\0\0\0", 5))}));
  on_file.index().Release(2, IndexColumn::kPart);
  EXPECT_EQ(on_file.bytes(), Join({Rec("P1   ", "E1   ", kBlank5),
                                   Rec(kBlank5, "E2   ", std::string("I\0\0\0\0", 5))}));
  std::string part = "P2", equipment, inventory;
  // The released part is no longer found, while the equipment in the same record still is, so the
  // index in memory follows the release column by column.
  EXPECT_EQ(on_file.index().FindRecordNumber(part, equipment, inventory), 0);
  std::string none, e2 = "E2";
  EXPECT_EQ(on_file.index().FindRecordNumber(none, e2, inventory), 2);
  // The freed slot is the first free one of the part column again.
  std::string p9 = "P9";
  EXPECT_EQ(on_file.index().RegisterIdentifier(p9, equipment, inventory), 2);
  // Everything after record 1 is compared, so this also shows that no record was appended.
  EXPECT_EQ(on_file.bytes().substr(15), Rec("P9   ", "E2   ", std::string("I\0\0\0\0", 5)));
}

TEST(IdentifierIndexTest, SlotsSkippedByAWriteBeyondTheEndHoldZeroBytes) {
  IndexOnFile on_file(Rec("P1   ", "E1   ", kBlank5));
  // The file holds one record, so writing record 3 at offset 30 makes it 45 bytes long. The
  // skipped record 2 is all zero bytes, while the columns of record 3 that were given no text hold
  // blanks.
  on_file.index().Assign(3, "", "EQ3", "");
  EXPECT_EQ(on_file.bytes(), Join({Rec("P1   ", "E1   ", kBlank5), Rec(kZero5, kZero5, kZero5),
                                   Rec(kBlank5, "EQ3  ", kBlank5)}));
  // Slot 2 is free in every column and keeps its zero bytes in the others.
  std::string part, equipment = "EQ2", inventory;
  // Record 1 has "E1   " in use; the equipment field of record 2 starts with a zero byte, which is
  // below the digit 0, so slot 2 is the first free one.
  EXPECT_EQ(on_file.index().RegisterIdentifier(part, equipment, inventory), 2);
  EXPECT_EQ(on_file.bytes().substr(15, 15), Rec(kZero5, "EQ2  ", kZero5));
}

// 32000 slots whose part column is in use.
std::string FullPartColumn(int slots) {
  std::string bytes;
  // Only the part column is filled; equipment and inventory stay blank, so the same file is full
  // for one column and empty for the others.
  for (int k = 0; k < slots; ++k) bytes += Rec("ZZZZZ", kBlank5, kBlank5);
  return bytes;
}

TEST(IdentifierIndexTest, CapacityEndThrowsAndWritesNothing) {
  const std::string full = FullPartColumn(kIndexCapacity);
  IndexOnFile on_file(full);
  std::string part = "NEW", equipment, inventory;
  EXPECT_THROW(on_file.index().ChooseSlot(part, equipment, inventory), IndexFull);
  // Registration must fail as the choice of a slot does, before any byte is written; the
  // comparison below covers both calls.
  EXPECT_THROW(on_file.index().RegisterIdentifier(part, equipment, inventory), IndexFull);
  EXPECT_EQ(on_file.bytes(), full);
  // An identifier already there is refused before the end is reached.
  std::string there = "zzzzz";
  // Upper-cased, "zzzzz" equals the field in slot 1, so the scan answers 0 there and never comes
  // to the capacity end.
  EXPECT_EQ(on_file.index().RegisterIdentifier(there, equipment, inventory), 0);
  // The equipment column is still empty: its first slot is free.
  std::string none, eq = "EQ1";
  EXPECT_EQ(on_file.index().ChooseSlot(none, eq, inventory), 1);
  EXPECT_EQ(on_file.bytes(), full);
}

// Tests the limit from just below: with one slot left, the registration appends the last allowed
// record and returns its number, and the next one throws.
TEST(IdentifierIndexTest, TheLastSlotBeforeTheCapacityEndIsTaken) {
  IndexOnFile on_file(FullPartColumn(kIndexCapacity - 1));
  std::string part = "LAST", equipment, inventory;
  EXPECT_EQ(on_file.index().RegisterIdentifier(part, equipment, inventory), kIndexCapacity);
  EXPECT_EQ(on_file.bytes().size(), 15u * kIndexCapacity);
  std::string next = "NEXT";
  EXPECT_THROW(on_file.index().RegisterIdentifier(next, equipment, inventory), IndexFull);
}

TEST(IdentifierIndexTest, AnIdentifierBeyondTheCapacityEndIsNotSeen) {
  // A file longer than the index may be: the scan stops at slot 32000.
  std::string bytes = FullPartColumn(kIndexCapacity) + Rec("AB1  ", kBlank5, kBlank5);
  IndexOnFile on_file(bytes);
  std::string part = "AB1", equipment, inventory;
  // Had the scan gone on to the record after the last slot, it would have met "AB1  " and returned
  // 0 as for a duplicate; the exception shows that it stopped before.
  EXPECT_THROW(on_file.index().RegisterIdentifier(part, equipment, inventory), IndexFull);
  EXPECT_EQ(on_file.bytes(), bytes);
}

// ---------------------------------------------------------------------------
// The reference: the index as a scan of the file's bytes from record 1,
// step by step as the algorithm reads, written without the in-memory index.

void RefUpper(std::string& text) {
  for (char& c : text) {
    // Only the plain letters a to z change, whatever the locale: 'a' is 97 and 97 - 32 is 65, 'A'.
    // Other bytes stay as they are.
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  }
}

bool RefBelowZero(const std::string& text) {
  // Serves for arguments, where true means absent, and for stored fields, where true means free.
  // Blank, '$', '-' and the zero byte are below '0' (48). The unsigned compare keeps bytes above
  // 127 from counting as negative, and so as free, where char is signed.
  return text.empty() || static_cast<unsigned char>(text[0]) < static_cast<unsigned char>('0');
}

std::string RefPad(const std::string& text) {
  // Cuts and pads to the stored width: "abcdef" gives "abcde", and "AB" gives "AB" with three
  // blanks, which is why a prefix does not match a longer identifier.
  std::string five = text.substr(0, 5);
  while (five.size() < 5) five += ' ';
  return five;
}

struct RefIndex {
  // The whole file image and the model's only state; each answer is worked out from it again, so
  // nothing kept beside it can fall out of step.
  std::string bytes;

  // Rounds up, so a record cut short counts: 22 bytes give 36 / 15 = 2, 30 bytes give 44 / 15 = 2,
  // and an empty file gives 0.
  long Count() const { return static_cast<long>((bytes.size() + 14) / 15); }
  // Record k as the file reads it; false past the end.
  bool Read(long k, std::string* record) const {
    size_t offset = static_cast<size_t>(k - 1) * 15;
    // False only when not one byte of record k exists. k must be at least 1; record 1 starts at
    // offset 0.
    if (offset >= bytes.size()) return false;
    *record = bytes.substr(offset, 15);
    // A record cut short is filled with zero bytes, not blanks, so "EQ" at the very end of the
    // file does not equal "EQ" padded with blanks.
    record->resize(15, '\0');
    return true;
  }
  void Write(long k, const std::string& record) {
    size_t offset = static_cast<size_t>(k - 1) * 15;
    // Growing with zero bytes fills skipped records too, as the file does when a write lands
    // beyond its end.
    if (bytes.size() < offset + 15) bytes.resize(offset + 15, '\0');
    // The record must be exactly 15 bytes; any other length would shift all records after it.
    bytes.replace(offset, 15, record);
  }
  // Picks the column to search: the first present argument in the order part, equipment,
  // inventory, or -1 when none is present. With "-X" and "EQ7" the part counts as absent, so the
  // answer is 1.
  static int Column(const std::string& p, const std::string& e, const std::string& i) {
    if (!RefBelowZero(p)) return 0;
    if (!RefBelowZero(e)) return 1;
    if (!RefBelowZero(i)) return 2;
    return -1;
  }

  int Find(std::string p, std::string e, std::string i) const {
    // The arguments are copies, so unlike the index under test the model leaves the caller's texts
    // as typed.
    RefUpper(p);
    RefUpper(e);
    RefUpper(i);
    int column = Column(p, e, i);
    if (column < 0) return 0;
    const std::string& argument = column == 0 ? p : column == 1 ? e : i;
    std::string record;
    // Runs to the end of the file and does not stop at free fields, so it finds identifiers that
    // stand beyond a gap, which Register does not see.
    for (long k = 1; Read(k, &record); ++k) {
      // The stored field is compared as it is, without upper-casing, so a stored "ab1  " is never
      // equal to an upper-cased argument.
      if (record.substr(5 * column, 5) == RefPad(argument)) return static_cast<int>(k);
    }
    return 0;
  }

  // -1 for the capacity end.
  int Register(std::string p, std::string e, std::string i) {
    RefUpper(p);
    RefUpper(e);
    RefUpper(i);
    int column = Column(p, e, i);
    if (column < 0) return 0;
    const std::string& argument = column == 0 ? p : column == 1 ? e : i;
    std::string record;
    long k = 0;
    for (;;) {
      ++k;
      // Tested before the read, so a record beyond slot 32000 is not looked at even if the file
      // has one.
      if (k > 32000) return -1;
      if (!Read(k, &record)) {
        // Past the end the slot is new and starts as all blanks, so the columns without an
        // argument are stored blank, not as zero bytes.
        record = std::string(15, ' ');
        break;
      }
      std::string field = record.substr(5 * column, 5);
      // The first free field ends the scan, so the same identifier further on goes unnoticed and
      // can be stored twice. A free field cannot equal the argument, whose first character is not
      // below '0', so the two tests do not compete.
      if (RefBelowZero(field)) break;
      if (field == RefPad(argument)) return 0;
    }
    // Every argument that is not empty is stored, not just the one that chose the slot. With part
    // "-X1" and equipment "A1" the equipment column is searched, yet "-X1  " goes into the part
    // field as well, where it still counts as free.
    if (!p.empty()) record.replace(0, 5, RefPad(p));
    if (!e.empty()) record.replace(5, 5, RefPad(e));
    if (!i.empty()) record.replace(10, 5, RefPad(i));
    Write(k, record);
    return static_cast<int>(k);
  }

  void Release(long k, int column) {
    std::string record;
    if (!Read(k, &record)) record = std::string(15, ' ');
    record.replace(5 * column, 5, "     ");
    // The whole record is written back, so releasing a column of a record cut short also brings it
    // to its full 15 bytes.
    Write(k, record);
  }
};

TEST(IdentifierIndexTest, AgreesWithAScanOfTheFileAfterRandomWork) {
  // Answers as typed, and fields as stored (some never typed: lower case,
  // zero bytes, a leading minus, a first character "0").
  const std::vector<std::string> answers = {"a1",    "A1",  "b2",  "c3", "d4", "e5x", "ABCDEF",
                                            "abcde", "-x1", " y2", "$z", "0",  "00",  ""};
  // Four of the twelve entries count as free (blank twice, zero bytes, a leading minus), so about
  // a third of the starting fields can be taken at once.
  const std::vector<std::string> stored = {"A1   ", "B2   ", "C3   ", "ABCDE", "a1   ", kBlank5,
                                           kBlank5, kZero5,  "-X1  ", "0    ", "00   ", "E5X  "};
  for (unsigned seed = 1; seed <= 20; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    // Each seed drives its own generator, so a failing run can be repeated from the seed shown in
    // the trace.
    std::mt19937 random(seed);
    auto pick = [&random](const std::vector<std::string>& from) {
      return from[std::uniform_int_distribution<size_t>(0, from.size() - 1)(random)];
    };
    RefIndex ref;
    int initial = std::uniform_int_distribution<int>(0, 12)(random);
    // From 0 to 12 whole records; 0 starts from an empty file. The index is then loaded from the
    // very bytes the model holds.
    for (int k = 0; k < initial; ++k) ref.bytes += pick(stored) + pick(stored) + pick(stored);
    IndexOnFile on_file(ref.bytes);
    IdentifierIndex& index = on_file.index();

    for (int step = 0; step < 300; ++step) {
      int column = std::uniform_int_distribution<int>(0, 2)(random);
      std::string args[3];
      args[column] = pick(answers);
      if (std::uniform_int_distribution<int>(0, 3)(random) == 0) {
        // The remainder wraps round, so a second argument for the inventory column lands in the
        // part column. It shows which argument decides and that both are stored.
        args[(column + 1) % 3] = pick(answers);  // now and then a second argument
      }
      int action = std::uniform_int_distribution<int>(0, 9)(random);
      // Of ten draws, 0 to 4 register, 5 to 7 release, and 8 and 9 change nothing. A release drawn
      // while the file is empty is also skipped, since there is no record to choose.
      if (action < 5) {
        int expected = ref.Register(args[0], args[1], args[2]);
        // Copies, because the registration upper-cases its arguments; args keeps the text as typed
        // for the failure message.
        std::string p = args[0], e = args[1], i = args[2];
        if (expected < 0) {
          EXPECT_THROW(index.RegisterIdentifier(p, e, i), IndexFull);
        } else {
          EXPECT_EQ(index.RegisterIdentifier(p, e, i), expected) << "register " << args[column];
        }
      } else if (action < 8 && ref.Count() > 0) {
        long k = std::uniform_int_distribution<long>(1, ref.Count())(random);
        ref.Release(k, column);
        // The model numbers the columns 0, 1 and 2 in the order part, equipment, inventory; the
        // cast needs IndexColumn to number them the same way.
        index.Release(static_cast<int>(k), static_cast<IndexColumn>(column));
      }
      // Stops the test at the first difference: each step builds on the bytes left by the last, so
      // later comparisons would only repeat the same fault.
      ASSERT_EQ(on_file.bytes(), ref.bytes) << "step " << step;
      for (const std::string& answer : answers) {
        // All 14 answers are looked up in each of the 3 columns after every step, 42 look-ups in
        // all, so an index in memory that no longer matches its file shows up at the step that
        // caused it.
        for (int c = 0; c < 3; ++c) {
          std::string a[3];
          a[c] = answer;
          // The model is asked first, with the text as typed, because the look-up below changes
          // the strings it is given.
          int expected = ref.Find(a[0], a[1], a[2]);
          EXPECT_EQ(index.FindRecordNumber(a[0], a[1], a[2]), expected)
              << "find " << answer << " in column " << c << " at step " << step;
        }
      }
    }
  }
}

}  // namespace
}  // namespace zol
