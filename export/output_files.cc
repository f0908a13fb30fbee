#include "export/output_files.h"

#include <unistd.h>

#include <cstring>

#include "base/condition.h"

namespace zol {
namespace {

// "cannot write X: No space left on device": the system's own reason.
std::string Failure(const std::string& what, const Condition& failed) {
  return what + ": " + std::strerror(failed.system_error());
}

}  // namespace

void WholeFiles::File::Write(const std::string& bytes) {
  if (!error.empty()) return;
  try {
    file->WriteAt(written, bytes);
    written += bytes.size();
  } catch (const Condition& failed) {
    error = Failure("cannot write " + temporary, failed);
  }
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
  file->target = folder_ + "/" + name;
  file->temporary = folder_ + "/." + name + ".tmp" + std::to_string(::getpid());
  try {
    fs_.Remove(file->temporary);  // one left by an earlier run of the same number
    file->file = fs_.CreateNew(file->temporary);
  } catch (const Condition& failed) {
    file->error = Failure("cannot create " + file->temporary, failed);
  }
  files_.push_back(std::move(file));
  return *files_.back();
}

bool WholeFiles::Commit(std::string* why) {
  for (const auto& file : files_) {
    if (file->error.empty()) {
      try {
        file->file->Sync();
      } catch (const Condition& failed) {
        file->error = Failure("cannot write " + file->temporary, failed);
      }
    }
    file->file.reset();
    if (!file->error.empty()) {
      *why = file->error;
      return false;
    }
  }
  // A target that is a folder would stop the renames half way: none is made.
  for (const auto& file : files_) {
    if (fs_.KindOf(file->target) == PathKind::kFolder) {
      *why = "cannot write " + file->target + ": it is a folder";
      return false;
    }
  }
  for (const auto& file : files_) {
    try {
      fs_.Rename(file->temporary, file->target);
    } catch (const Condition& failed) {
      *why = Failure("cannot rename " + file->temporary + " to " + file->target, failed);
      return false;
    }
  }
  committed_ = true;
  try {
    fs_.SyncFolder(folder_);
  } catch (const Condition& failed) {
    *why = Failure("the files are in place, but cannot sync the folder " + folder_, failed);
    return false;
  }
  return true;
}

}  // namespace zol
