// What every FileSystem promises, checked on the real one and on the one in
// memory alike, so that a test on the memory one tells about the real one.
#include "storage/file_system.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/condition.h"
#include "testing/memory_file_system.h"
#include "tests/testing.h"

namespace zol {
namespace {

// A folder to work in on one of the two, and the means to put there what
// the system itself never creates (a link, a pipe).
struct Disk {
  virtual ~Disk() = default;
  virtual FileSystem& fs() = 0;
  virtual std::string root() const = 0;
  virtual void Link(const std::string& path, const std::string& target) = 0;
  virtual void Pipe(const std::string& path) = 0;
  std::string At(const std::string& name) const { return root() + "/" + name; }
};

// A failed ASSERT here leaves just Link or Pipe, not the test that called it; the test goes on and
// is marked as failed.
struct RealDisk : Disk {
  FileSystem& fs() override { return PosixFileSystem(); }
  std::string root() const override { return dir.path(); }
  void Link(const std::string& path, const std::string& target) override {
    ASSERT_EQ(::symlink(target.c_str(), path.c_str()), 0);
  }
  void Pipe(const std::string& path) override { ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0); }
  testing::TempDir dir;
};

// The root must exist before a test opens files in it, since opening a file in a missing folder
// throws; hence the PutFolder in the constructor.
struct MemoryDisk : Disk {
  MemoryDisk() { memory.PutFolder("/drive"); }
  FileSystem& fs() override { return memory; }
  std::string root() const override { return "/drive"; }
  void Link(const std::string& path, const std::string& target) override {
    memory.PutLink(path, target);
  }
  void Pipe(const std::string& path) override { memory.PutOther(path); }
  MemoryFileSystem memory;
};

// The parameter picks the disk: true the one in memory, false the real one. GoogleTest builds a
// new fixture for each test, so no test sees the disk object of another.
class FileSystemContract : public ::testing::TestWithParam<bool> {
 protected:
  FileSystemContract() {
    if (GetParam()) {
      disk_ = std::make_unique<MemoryDisk>();
    } else {
      disk_ = std::make_unique<RealDisk>();
    }
  }
  FileSystem& fs() { return disk_->fs(); }
  std::string At(const std::string& name) const { return disk_->At(name); }
  std::string Whole(const std::string& path) {
    std::string bytes;
    EXPECT_TRUE(fs().ReadWhole(path, &bytes)) << path;
    return bytes;
  }
  std::unique_ptr<Disk> disk_;
};

// Bool() gives false and true, so each TEST_P runs twice; the lambda turns the value into the end
// of the test's name, which must differ between the two.
INSTANTIATE_TEST_SUITE_P(RealAndInMemory, FileSystemContract, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& param) {
                           return param.param ? "InMemory" : "Real";
                         });

TEST_P(FileSystemContract, AFileOpenedIsCreatedEmptyAndKeepsWhatIsWritten) {
  std::string path = At("PM$HISTY.DAT");
  EXPECT_EQ(fs().KindOf(path), PathKind::kMissing);
  std::string bytes;
  EXPECT_FALSE(fs().ReadWhole(path, &bytes));
  EXPECT_EQ(fs().OpenForReading(path), nullptr);
  {
    // The inner scope closes the file before it is read back by path, so the checks after it see
    // what was kept, not an open handle.
    std::unique_ptr<RawFile> file = fs().OpenFile(path);
    EXPECT_EQ(file->Size(), 0u);
    file->WriteAt(3, "abc");  // past the end: the gap reads as zero bytes
    file->WriteAt(0, "xy");
    // The bytes are now x, y, zero, a, b, c. Ten are asked for from offset 1 but five are left, so
    // the read comes back short instead of failing; at offset 6, the end, it gives nothing. The
    // length 5 is spelled out because the literal holds a zero byte.
    EXPECT_EQ(file->ReadAt(1, 10), std::string("y\0abc", 5));
    EXPECT_EQ(file->ReadAt(6, 4), "");
    file->Truncate(4);
    file->Sync();
    EXPECT_EQ(file->Size(), 4u);
  }
  EXPECT_EQ(fs().KindOf(path), PathKind::kFile);
  EXPECT_EQ(Whole(path), std::string("xy\0a", 4));
  std::unique_ptr<RawFile> reading = fs().OpenForReading(path);
  ASSERT_NE(reading, nullptr);
  EXPECT_EQ(reading->ReadAt(0, 2), "xy");
  EXPECT_THROW(reading->WriteAt(0, "no"), Condition) << "opened for reading only";
}

TEST_P(FileSystemContract, NoDataFileIsOpenedThroughALinkOrWhenItIsNoRegularFile) {
  fs().OpenFile(At("REAL.DAT"))->WriteAt(0, "kept");
  disk_->Link(At("LINK.DAT"), At("REAL.DAT"));
  disk_->Link(At("DANGLING.DAT"), At("NOWHERE.DAT"));
  disk_->Pipe(At("PIPE.DAT"));
  ASSERT_TRUE(fs().MakeFolder(At("FOLDER.DAT")));
  struct Case {
    const char* name;
    PathKind kind;
  };
  const Case cases[] = {
      {"LINK.DAT", PathKind::kSymlink},
      {"DANGLING.DAT", PathKind::kSymlink},
      {"PIPE.DAT", PathKind::kOther},  // opening a pipe must not wait for a writer
      {"FOLDER.DAT", PathKind::kFolder},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string path = At(c.name);
    EXPECT_EQ(fs().KindOf(path), c.kind);
    std::string bytes;
    using Open = std::function<void()>;
    const Open opens[] = {
        [&] { fs().OpenFile(path); },
        [&] { fs().OpenForReading(path); },
        [&] { fs().ReadWhole(path, &bytes); },
    };
    // Each way of opening must refuse with the same code and note. A call that returns reaches
    // ADD_FAILURE, so a silent success is reported too.
    for (const Open& open : opens) {
      try {
        open();
        ADD_FAILURE() << "opened";
      } catch (const Condition& refused) {
        EXPECT_EQ(refused.code(), kPermissionDenied);
        EXPECT_EQ(refused.notes(), std::vector<std::string>{"NOT A DATA FILE: " + path});
      }
    }
    EXPECT_THROW(fs().CreateNew(path), Condition);
  }
  EXPECT_EQ(fs().KindOf(At("NOWHERE.DAT")), PathKind::kMissing) << "nothing created by a link";
  EXPECT_EQ(Whole(At("REAL.DAT")), "kept");
  // KindOf told of the link itself; TargetKindOf follows it, so a link to a file gives kFile and a
  // link to nothing gives kMissing.
  EXPECT_EQ(fs().TargetKindOf(At("LINK.DAT")), PathKind::kFile);
  EXPECT_EQ(fs().TargetKindOf(At("DANGLING.DAT")), PathKind::kMissing);
}

TEST_P(FileSystemContract, ANewFileIsCreatedOnlyWhereNothingIs) {
  std::unique_ptr<RawFile> created = fs().CreateNew(At("NEW.DAT"));
  created->WriteAt(0, "new");
  created.reset();
  EXPECT_EQ(Whole(At("NEW.DAT")), "new");
  EXPECT_THROW(fs().CreateNew(At("NEW.DAT")), Condition);
  // The refused second call must not have emptied the file either.
  EXPECT_EQ(Whole(At("NEW.DAT")), "new");
  EXPECT_THROW(fs().CreateNew(At("NO FOLDER/NEW.DAT")), Condition);
}

TEST_P(FileSystemContract, RenameReplacesRemoveForgetsAndTheFolderListsWhatIsLeft) {
  fs().OpenFile(At("B.DAT"))->WriteAt(0, "old");
  fs().OpenFile(At("B.DAT.tmp"))->WriteAt(0, "new");
  fs().OpenFile(At("A.DAT"));
  ASSERT_TRUE(fs().MakeFolder(At("sub")));
  EXPECT_FALSE(fs().MakeFolder(At("sub"))) << "there already";
  // Names come without their folder, folders among the files, in byte order: capitals before small
  // letters, and B.DAT before the longer B.DAT.tmp.
  EXPECT_EQ(fs().ListFolder(disk_->root()),
            (std::vector<std::string>{"A.DAT", "B.DAT", "B.DAT.tmp", "sub"}));

  // Opened before the rename, so this handle belongs to the file that is about to lose its name.
  std::unique_ptr<RawFile> old_file = fs().OpenForReading(At("B.DAT"));
  fs().Rename(At("B.DAT.tmp"), At("B.DAT"));
  fs().SyncFolder(disk_->root());
  EXPECT_EQ(Whole(At("B.DAT")), "new");
  EXPECT_EQ(old_file->ReadAt(0, 3), "old") << "a file open keeps its bytes";
  EXPECT_THROW(fs().Rename(At("GONE.DAT"), At("B.DAT")), Condition);

  EXPECT_TRUE(fs().Remove(At("A.DAT")));
  EXPECT_FALSE(fs().Remove(At("A.DAT"))) << "a file that is not there is no failure";
  EXPECT_EQ(fs().ListFolder(disk_->root()), (std::vector<std::string>{"B.DAT", "sub"}));
  // An empty folder gives an empty list while a missing one throws, so a caller can tell the two
  // apart.
  EXPECT_EQ(fs().ListFolder(At("sub")), std::vector<std::string>{});
  EXPECT_THROW(fs().ListFolder(At("none")), Condition);
  EXPECT_THROW(fs().OpenFile(At("none/X.DAT")), Condition);
}

// Besides the plain cases, the two ends of the rule: a file right under the root gives "/" and not
// an empty text, and a path without a slash gives the current folder, ".".
TEST(FolderOfTest, IsThePathUpToTheLastSlash) {
  EXPECT_EQ(FolderOf("C/PM$HISTY.DAT"), "C");
  EXPECT_EQ(FolderOf("A/B/PM$INDEX.DAT"), "A/B");
  EXPECT_EQ(FolderOf("/top"), "/");
  EXPECT_EQ(FolderOf("bare"), ".");
}

}  // namespace
}  // namespace zol
