// A test fixture whose drive C is a scratch folder, with the data files of
// the journal tests open on it.
#ifndef ZOL_TESTS_SCRATCH_DRIVE_H_
#define ZOL_TESTS_SCRATCH_DRIVE_H_

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "storage/data_files.h"
#include "storage/journal_format.h"
#include "tests/testing.h"

namespace zol {
namespace testing {

class ScratchDriveTest : public ::testing::Test {
 protected:
  ScratchDriveTest() { ::setenv("ZOL_DRIVE_C", dir_.path().c_str(), 1); }
  ~ScratchDriveTest() override { ::unsetenv("ZOL_DRIVE_C"); }
  std::string File(const std::string& name) const { return dir_ / name; }
  bool JournalExists() const { return FileExists(File(kJournalFile)); }
  std::unique_ptr<DataFiles> OpenDrive() {
    auto files = std::make_unique<DataFiles>('C');
    files->Open({DataFile::kParts, DataFile::kEquipment, DataFile::kIndex, DataFile::kHistory,
                 DataFile::kWorkOrders});
    return files;
  }
  TempDir dir_;
};

}  // namespace testing
}  // namespace zol

#endif  // ZOL_TESTS_SCRATCH_DRIVE_H_
