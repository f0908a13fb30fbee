/*
 * Only the first Commit calls SyncAll; destroying the group syncs nothing by itself.
 */
#include "common/write_group.h"

namespace zol {

WriteGroup::WriteGroup(DataFiles& files) : files_(files) {}

WriteGroup::~WriteGroup() = default;

void WriteGroup::Commit() {
  if (committed_) return;
  committed_ = true;
  files_.SyncAll();
}

}  // namespace zol
