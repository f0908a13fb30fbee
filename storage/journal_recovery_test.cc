// A journal left by a run that stopped, written to its files at the next
// open of the drive.
#include "storage/journal_recovery.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <string>

#include "base/records.h"
#include "storage/data_files.h"
#include "tests/scratch_drive.h"
#include "tests/testing.h"

namespace zol {
namespace {

using testing::FileExists;
using testing::ReadFileBytes;
using testing::TempDir;
using testing::WriteFileBytes;

JournalEntry Write(const std::string& file, long record, char fill) {
  return {file, record, std::string(RecordLengthOf(file), fill), false};
}

using RecoveryTest = testing::ScratchDriveTest;

TEST_F(RecoveryTest, TheNextOpenWritesTheCompleteGroupsOfAStoppedRunAndIgnoresATornOne) {
  WriteFileBytes(File(kPartsFile), std::string(564, 'p'));
  WriteFileBytes(File(kIndexFile), std::string(15, 'i'));
  // Record 2 of the index and of the parts file lies just past the single record each has on disk,
  // so the replay has to lengthen both files.
  std::string complete = EncodeJournalGroup(
      {Write(kIndexFile, 2, 'J'), Write(kPartsFile, 2, 'Q'), Write(kEquipmentFile, 1, 'E')});
  std::string torn = EncodeJournalGroup({Write(kHistoryFile, 1, 'H')});
  // Losing 3 bytes leaves the torn group's entries and CRC intact and cuts only the end mark, to
  // "COMPL". That alone must keep the history record off its file.
  WriteFileBytes(File(kJournalFile), complete + torn.substr(0, torn.size() - 3));
  auto files = OpenDrive();
  EXPECT_FALSE(JournalExists());
  EXPECT_EQ(ReadFileBytes(File(kIndexFile)), std::string(15, 'i') + std::string(15, 'J'));
  EXPECT_EQ(ReadFileBytes(File(kPartsFile)), std::string(564, 'p') + std::string(564, 'Q'));
  EXPECT_EQ(ReadFileBytes(File(kEquipmentFile)), std::string(214, 'E'))
      << "a file this program does not open is written too";
  EXPECT_EQ(ReadFileBytes(File(kHistoryFile)), "");
  // One slot was on disk and the second came from the journal, so an index read before the replay
  // would count 1.
  EXPECT_EQ(files->index().slot_count(), 2) << "the index is loaded after the journal";
}

TEST_F(RecoveryTest, AJournalOfNothingUsableIsRemoved) {
  // The start mark is right, but the next four bytes, " gar", read as a count of 1918986016, far
  // above the limit of 1048576 entries.
  WriteFileBytes(File(kJournalFile), "ZOLGROUP garbage");
  WriteFileBytes(File(kPartsFile), std::string(564, 'p'));
  EXPECT_EQ(RecoverJournal(dir_.path()), 0);
  EXPECT_FALSE(JournalExists());
  EXPECT_EQ(ReadFileBytes(File(kPartsFile)), std::string(564, 'p'));
}

TEST(WriteGroupsOverTest, FilesInMemoryBecomeWhatTheNextOpenMakesOfThem) {
  std::map<std::string, std::string> files = {{kHistoryFile, std::string(21, 'a')},
                                              {kWorkOrderFile, std::string(2 * 211, 'w')}};
  // Parts is missing from the map and gets record 2 first, so bytes 0 to 563 are filled with
  // zeros. The second group empties the work orders before writing record 1, which leaves 211
  // bytes of the former 422.
  WriteGroupsOver({{Write(kHistoryFile, 2, 'b'), Write(kPartsFile, 2, 'p')},
                   {{kWorkOrderFile, 0, "", true}, Write(kWorkOrderFile, 1, 'n')}},
                  &files);
  EXPECT_EQ(files, (std::map<std::string, std::string>{
                       {kHistoryFile, std::string(21, 'a') + std::string(21, 'b')},
                       {kPartsFile, std::string(564, '\0') + std::string(564, 'p')},
                       {kWorkOrderFile, std::string(211, 'n')},
                   }));
}

}  // namespace
}  // namespace zol
