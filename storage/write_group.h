// A group of record writes that belong together (a part add: index, part,
// parent count; a work order: order, control record, part). Open a group
// before the first write and commit it after the last: a group commits
// whole, or not at all when the program stops before Commit, even when it
// is killed between two of the writes (the drive's redo journal, see
// storage/journal.h). Until Commit the files do not change and reads of the
// group's records return what the group wrote. A group destroyed without
// Commit writes nothing, and the in-memory index forgets its registrations.
// A group opened inside another joins it. Writes keep their order and their
// bytes.
#ifndef ZOL_STORAGE_WRITE_GROUP_H_
#define ZOL_STORAGE_WRITE_GROUP_H_

#include "storage/data_files.h"

namespace zol {

class WriteGroup {
 public:
  explicit WriteGroup(DataFiles& files);
  ~WriteGroup();
  WriteGroup(const WriteGroup&) = delete;
  WriteGroup& operator=(const WriteGroup&) = delete;

  // Makes every write of the group durable and writes them, in order.
  void Commit();

 private:
  DataFiles& files_;
  bool committed_ = false;
};

}  // namespace zol

#endif  // ZOL_STORAGE_WRITE_GROUP_H_
