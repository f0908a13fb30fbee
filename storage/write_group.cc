/*
 * Ties a group to a scope: BeginGroup on entry, then one CommitGroup or AbandonGroup.
 */
#include "storage/write_group.h"

namespace zol {

WriteGroup::WriteGroup(DataFiles& files) : files_(files) { files_.BeginGroup(); }

WriteGroup::~WriteGroup() {
  if (!committed_) files_.AbandonGroup();
}

void WriteGroup::Commit() {
  if (committed_) return;
  // Set first: if CommitGroup throws, the destructor does not abandon as well.
  committed_ = true;
  files_.CommitGroup();
}

}  // namespace zol
