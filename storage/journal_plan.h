// How a committed group of held writes goes on its files: each record once
// with its last bytes, and adjacent records of a file in one write.
#ifndef ZOL_STORAGE_JOURNAL_PLAN_H_
#define ZOL_STORAGE_JOURNAL_PLAN_H_

#include <string>
#include <vector>

#include "storage/journaled_file.h"

namespace zol {

// One write of an open group: a record's bytes, or the emptying of a file.
struct HeldWrite {
  JournaledFile* file;
  long record;  // 0 for a clear
  std::string bytes;
  bool clear;
};

// One step on the files: the emptying of a file, or records `first`,
// `first` + 1, ... of one file written with one call.
struct ApplyStep {
  JournaledFile* file;
  bool clear;
  long first;
  std::string records;
};

// Drops each write of a record that the same group writes again later: the
// files end up the same, written once a record. A batch of work orders
// rewrites the control record with every order.
void KeepLastWriteOfEachRecord(std::vector<HeldWrite>* writes);

// The steps that leave the files as the writes, made in order, would. Up to
// each clear the writes are of different records, so their order does not
// matter there: they go in order of file and place, so that a batch of
// orders takes a few large writes rather than thousands; a record written
// twice there keeps the order of its writes.
std::vector<ApplyStep> PlanRuns(std::vector<HeldWrite>&& writes);

}  // namespace zol

#endif  // ZOL_STORAGE_JOURNAL_PLAN_H_
