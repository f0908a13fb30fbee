/*
 * Writes a set of files under temporary names and renames them once all are complete. MakeReady
 * prepares the folder, Open hands out one sink per file, and Commit syncs, closes and renames. A
 * failure in Open or Write is stored in the file's error and comes out only in Commit, so callers
 * need not check each write. Every Write must come before Commit, which closes the files.
 */
#include "export/output_files.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "base/condition.h"

namespace zol {
namespace {

// The system's own reason, "No space left on device".
std::string Reason(const Condition& failed) {
  return failed.system_error() != 0 ? std::strerror(failed.system_error()) : failed.what();
}

std::string TemporaryPrefix(const std::string& name) { return "." + name + ".tmp"; }

// The number of the run that left a temporary file of `name`, 0 when the
// entry is none.
long RunOfTemporary(const std::string& entry, const std::string& name) {
  std::string prefix = TemporaryPrefix(name);
  if (entry.size() <= prefix.size() || entry.compare(0, prefix.size(), prefix) != 0) return 0;
  long pid = 0;
  for (size_t i = prefix.size(); i < entry.size(); ++i) {
    char c = entry[i];
    // The limit is tested before the next digit is added, so the number stays at or below
    // 999999999 and fits a 32-bit pid_t. For PARTS.CSV, the entry ".PARTS.CSV.tmp42" gives 42.
    if (c < '0' || c > '9' || pid > 99999999) return 0;
    pid = pid * 10 + (c - '0');
  }
  return pid;
}

bool RunHasEnded(long pid) {
  // Signal 0 delivers nothing and only asks whether the process exists. Only ESRCH counts as
  // ended: a refusal such as EPERM means that another user's process still has the number.
  return pid != ::getpid() && ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
}

}  // namespace

std::string WholeFiles::CannotWrite(const std::string& name, const std::string& reason) const {
  return "cannot write " + name + " in the folder " + folder_ + ": " + reason;
}

void WholeFiles::File::Write(const std::string& bytes) {
  // After the first failure later pieces are dropped, which keeps the first reason. It also covers
  // a failed Open, where there is no file to write to.
  if (!error.empty()) return;
  try {
    file->WriteAt(written, bytes);
    written += bytes.size();
  } catch (const Condition& failed) {
    error = Reason(failed);
  }
}

bool WholeFiles::MakeReady(const std::vector<std::string>& names, std::string* why) {
  if (folder_.empty()) {
    *why = "no folder to write into (an empty name)";
    return false;
  }
  try {
    // Goes down the path one step at a time: "exports/1991/june" tries "exports", "exports/1991",
    // then the whole. The search starts at 1 so that the leading slash of an absolute path does
    // not give an empty step.
    for (size_t from = 1;;) {
      size_t slash = folder_.find('/', from);
      std::string step = folder_.substr(0, slash);
      if (fs_.TargetKindOf(step) == PathKind::kMissing) fs_.MakeFolder(step);
      if (slash == std::string::npos) break;
      from = slash + 1;
    }
  } catch (const Condition& failed) {
    *why = "cannot make the folder " + folder_ + ": " + Reason(failed);
    return false;
  }
  // The loop above makes only what is missing, so an ordinary file at the end of the path gets
  // this far and is refused here.
  if (fs_.TargetKindOf(folder_) != PathKind::kFolder) {
    *why = "cannot write into " + folder_ + ": it is no folder";
    return false;
  }
  try {
    for (const std::string& entry : fs_.ListFolder(folder_)) {
      for (const std::string& name : names) {
        long pid = RunOfTemporary(entry, name);
        if (pid > 0 && RunHasEnded(pid)) fs_.Remove(folder_ + "/" + entry);
      }
    }
  } catch (const Condition& failed) {
    *why = "cannot tidy the folder " + folder_ + ": " + Reason(failed);
    return false;
  }
  return true;
}

WholeFiles::~WholeFiles() {
  for (const auto& file : files_) {
    file->file.reset();
    if (committed_) continue;
    try {
      fs_.Remove(file->temporary);
    } catch (const Condition&) {
      // left behind under its temporary name, which no reader takes
    }
  }
}

CsvSink& WholeFiles::Open(const std::string& name) {
  auto file = std::make_unique<File>();
  file->name = name;
  file->target = folder_ + "/" + name;
  file->temporary = folder_ + "/" + TemporaryPrefix(name) + std::to_string(::getpid());
  try {
    fs_.Remove(file->temporary);  // one left by an earlier run of the same number
    file->file = fs_.CreateNew(file->temporary);
  } catch (const Condition& failed) {
    file->error = Reason(failed);
  }
  files_.push_back(std::move(file));
  // The list holds pointers, so this reference stays valid when later calls to Open make the list
  // grow.
  return *files_.back();
}

bool WholeFiles::Commit(std::string* why) {
  // All files are synced and closed before the first rename, so a full disk found here leaves
  // every target untouched.
  for (const auto& file : files_) {
    if (file->error.empty()) {
      try {
        file->file->Sync();
      } catch (const Condition& failed) {
        file->error = Reason(failed);
      }
    }
    file->file.reset();
    if (!file->error.empty()) {
      *why = CannotWrite(file->name, file->error);
      return false;
    }
  }
  // A target that is a folder would stop the renames half way: none is made.
  for (const auto& file : files_) {
    if (fs_.KindOf(file->target) == PathKind::kFolder) {
      *why = CannotWrite(file->name, "a folder has that name");
      return false;
    }
  }
  for (const auto& file : files_) {
    try {
      fs_.Rename(file->temporary, file->target);
    } catch (const Condition& failed) {
      *why = CannotWrite(file->name, Reason(failed));
      return false;
    }
  }
  // Set before the folder sync because the temporary names are already gone by then: a failed sync
  // returns false, but the destructor has nothing to remove.
  committed_ = true;
  try {
    fs_.SyncFolder(folder_);
  } catch (const Condition& failed) {
    *why = "the files are in place, but cannot sync the folder " + folder_ + ": " + Reason(failed);
    return false;
  }
  return true;
}

}  // namespace zol
