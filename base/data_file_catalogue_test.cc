/*
 * Holds the catalogue to a separately written list of names and record lengths, and checks that
 * the lookups by name and by enum value agree.
 */
#include "base/data_file_catalogue.h"

#include <gtest/gtest.h>

#include <set>

namespace zol {
namespace {

// The names and lengths the stored files of years have.
TEST(DataFileCatalogue, EachFileHasItsNameAndRecordLength) {
  const std::pair<const char*, size_t> expected[] = {
      {"PM$PARTS.DAT", 564}, {"PM$EQUIP.DAT", 214}, {"PM$CNTRL.DAT", 33}, {"PM$INDEX.DAT", 15},
      {"PM$HISTY.DAT", 21},  {"PM$REPRT.DAT", 211}, {"PM$TRADE.DAT", 10}, {"PM$RETRN.DAT", 337},
  };
  // An entry added to the table fails here until it is listed above too.
  ASSERT_EQ(std::size(kDataFiles), std::size(expected));
  std::set<DataFile> files;
  for (const auto& [name, length] : expected) {
    SCOPED_TRACE(name);
    const DataFileEntry* entry = FindDataFile(name);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->record_length, length);
    EXPECT_EQ(RecordLengthOf(name), length);
    // Compares addresses: both lookups must lead to the same element, not to equal copies.
    EXPECT_EQ(&EntryOf(entry->file), entry);
    files.insert(entry->file);
  }
  EXPECT_EQ(files.size(), std::size(expected)) << "one entry a file";
}

TEST(DataFileCatalogue, OtherNamesAreNoDataFile) {
  // A match takes the whole name in its exact case, so neither lower case nor a longer name
  // passes.
  for (const char* name : {"", "pm$parts.dat", "PM$PARTS.DAT.NEW", "PM$REDO.DAT", "BACKUP.LOG"}) {
    EXPECT_EQ(FindDataFile(name), nullptr) << name;
    EXPECT_EQ(RecordLengthOf(name), 0u) << name;
  }
}

}  // namespace
}  // namespace zol
