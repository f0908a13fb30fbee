// Files that appear whole or not at all: each is written under a temporary
// name in its folder, a piece at a time, and only when every one is written
// and synced are they renamed to their own names.
#ifndef ZOL_EXPORT_OUTPUT_FILES_H_
#define ZOL_EXPORT_OUTPUT_FILES_H_

#include <memory>
#include <string>
#include <vector>

#include "export/csv_sink.h"
#include "storage/file_system.h"

namespace zol {

class WholeFiles {
 public:
  explicit WholeFiles(std::string folder, FileSystem& fs = PosixFileSystem())
      : folder_(std::move(folder)), fs_(fs) {}
  // The temporary files of a run that did not commit are removed.
  ~WholeFiles();
  WholeFiles(const WholeFiles&) = delete;
  WholeFiles& operator=(const WholeFiles&) = delete;

  // Makes the folder, and the folders above it, when missing, and removes
  // the temporary files of `names` that a stopped run left there (those of
  // a run still going are left alone). False with the reason, naming the
  // folder, when it cannot be made or is no folder.
  bool MakeReady(const std::vector<std::string>& names, std::string* why);

  // The sink of a new file of that name; a failure to create or write it
  // is kept for Commit.
  CsvSink& Open(const std::string& name);
  // Syncs and renames every file. False with the reason (the file's own
  // name and its folder, never the temporary name) when one could not be
  // written or its name is taken by a folder: the files of those names
  // already in the folder then stay as they were. (A rename that fails on
  // the way for another reason leaves the files before it renamed, each
  // whole.)
  bool Commit(std::string* why);

 private:
  struct File : CsvSink {
    std::string name;
    std::string target;
    std::string temporary;
    std::unique_ptr<RawFile> file;
    uint64_t written = 0;
    std::string error;  // the first failure
    void Write(const std::string& bytes) override;
  };
  std::string CannotWrite(const std::string& name, const std::string& reason) const;

  std::string folder_;
  FileSystem& fs_;
  std::vector<std::unique_ptr<File>> files_;
  bool committed_ = false;
};

}  // namespace zol

#endif  // ZOL_EXPORT_OUTPUT_FILES_H_
