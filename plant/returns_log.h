// The returns log PM$RETRN.DAT: the completed work orders recorded at the
// machine, one fixed-length ReturnRecord each (base/records.h), in the
// order received. A return is appended and synced whatever the drive's
// lock, since it changes none of the files the terminal's programs use; it
// is entered into the part and the history later, only by the holder of
// the drive's lock, and the mark that it was entered is written in the same
// group as the ticket's own writes, so a stop at any point enters each
// return once or not at all.
#ifndef ZOL_PLANT_RETURNS_LOG_H_
#define ZOL_PLANT_RETURNS_LOG_H_

#include <string>
#include <vector>

#include "base/records.h"
#include "storage/data_files.h"
#include "storage/file_system.h"

namespace zol {

// The returns of the log's bytes, whole records only: a record cut short
// was never confirmed (its append stopped before the sync) and is left out.
std::vector<ReturnRecord> DecodeReturns(const std::string& bytes);

// Appends a return to the log in `folder` and syncs it (and the folder,
// when the log is new) before it returns the record's number. The bytes of
// a record cut short at the end are written over.
long AppendReturn(FileSystem& fs, const std::string& folder, const ReturnRecord& record);

// A return's state in words: "waiting", "entered", or
// "not entered: order N is no longer open".
std::string ReturnStateText(const ReturnRecord& record);

// The order a return is for, still open on the part: the flag of its kind
// holds what it held when the return was recorded.
bool OrderStillOpen(const PartRecord& part, const ReturnRecord& record);

struct EnteredReturns {
  int entered = 0;
  int not_entered = 0;
  bool history_full = false;  // the rest wait until the history is archived
};

// Enters the waiting returns in the order received, each in a group of its
// own with its mark. The caller holds the drive's lock and has the parts,
// the index, the history and the returns log open. `now` is the UTC time
// written as the time of entering.
EnteredReturns EnterWaitingReturns(DataFiles& files, const std::string& now);

// The files EnterWaitingReturns needs open.
void OpenFilesForEntering(DataFiles& files);

}  // namespace zol

#endif  // ZOL_PLANT_RETURNS_LOG_H_
